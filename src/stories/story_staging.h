#pragma once
// The small steps the staged stories share: the level's player and camera, her animation, the
// camera's turn by a yaw, and playing a named state on an extra's animator.
#include <string_view>

#include "core/player_types.h"
#include "platform/engine/animation.h"
#include "platform/engine/ref.h"

class PlayerController;
class CameraFollow;

namespace staging {

PlayerController* Player();
CameraFollow* Camera();
void SetPlayerAnimation(PlayerController* player, AnimState state);
// The camera's RotateTo with its yaw raised by degrees.
void RotateCameraBy(float degrees, float duration);
// A state the animator lacks plays nothing (the animator warns) and the story goes on.
void PlayState(const rw::Ref<rw::Animator>& animator, std::string_view state);
// Which stories can be set up before she arrives (an ugly list needs it); false for LoveChairStory.
bool StorySupportsSetup(std::string_view storyName);

}  // namespace staging
