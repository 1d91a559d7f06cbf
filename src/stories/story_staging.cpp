#include "stories/story_staging.h"

#include "core/game_helper.h"
#include "platform/engine/transform.h"
#include "player/camera_follow.h"
#include "player/player_animation.h"
#include "player/player_controller.h"

namespace staging {

PlayerController* Player() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}

CameraFollow* Camera() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->CameraFollower() : nullptr;
}

void SetPlayerAnimation(PlayerController* player, AnimState state) {
    if (PlayerAnimation* animation = player ? player->Animation() : nullptr) animation->SetAnimation(state);
}

void RotateCameraBy(float degrees, float duration) {
    CameraFollow* camera = Camera();
    if (!camera) return;
    camera->RotateTo({0, camera->transform().eulerAngles().y + degrees, 0}, duration);
}

void PlayState(const rw::Ref<rw::Animator>& animator, std::string_view state) {
    if (rw::Animator* a = animator.Get()) a->Play(state);
}

bool StorySupportsSetup(std::string_view storyName) { return storyName != "LoveChairStory"; }

}  // namespace staging
