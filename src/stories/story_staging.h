#pragma once
// Small steps the staged stories share beyond IStory's: playing a named state on an extra's
// animator, and which stories can be set up before she arrives.
#include <string_view>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"

namespace staging {

// A state the animator lacks plays nothing (the animator warns) and the story goes on.
void PlayState(const rw::Ref<rw::Animator>& animator, std::string_view state);
// Whether a story of that name can be set up, as an ugly list needs; false for LoveChairStory.
bool StorySupportsSetup(std::string_view storyName);

}  // namespace staging
