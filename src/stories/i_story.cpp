/*
 * Common steps for the stories: reporting a play, placing the stage, finding the player and camera
 * through GameHelper, and turning or animating them. The lookups return null when there is no
 * helper, and the steps that use a player or camera accept that, so stories can chain them without
 * checks of their own.
 */
#include "stories/i_story.h"

#include "core/game_helper.h"
#include "platform/engine/scene_object.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "stories/end_screen_story_controller.h"

void IStory::NotePlayed() {
    GameHelper* helper = GameHelper::Instance();
    if (EndScreenStoryController* stories = helper ? helper->GetEndStoriesController() : nullptr) {
        stories->NoteStoryPlayed(StoryName());
    }
    // Its routines need the story's object shown.
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
}

void IStory::PlaceOnRank(rw::vec3 landing, rw::vec3 heading) {
    rw::SceneObject* at = arrival.Get();
    if (!at) return;
    heading.y = 0;
    // A nearly vertical heading has no horizontal direction left to normalize, so the present
    // rotation stays.
    if (glm::dot(heading, heading) > 1e-8f) transform().SetRotation(rw::LookRotation(glm::normalize(heading)));
    // The rotation has to come first because it swings arrival, which sits under this object; the
    // shift then closes the remaining gap. With the object at x 10, arrival at 12 and landing at
    // 20, it moves by 8 to 18.
    transform().SetPosition(transform().position() + landing - at->transform().position());
}

PlayerController* IStory::LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}

CameraFollow* IStory::LevelCamera() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->CameraFollower() : nullptr;
}

void IStory::Animate(PlayerController* player, AnimState state) {
    if (PlayerAnimation* anim = player ? player->Animation() : nullptr) anim->SetAnimation(state);
}

void IStory::TurnToward(PlayerController* player, rw::vec3 point) {
    if (!player) return;
    rw::vec3 dir = point - player->transform().position();
    dir.y = 0;
    if (glm::dot(dir, dir) < 1e-8f) return;
    player->transform().SetRotation(rw::LookRotation(dir));
}

void IStory::RotateCameraBy(float degrees, float duration) {
    CameraFollow* cam = LevelCamera();
    if (!cam) return;
    // Pitch and roll are passed as 0; a yaw of 20 with degrees 30 gives 50.
    cam->RotateTo({0, cam->transform().localEulerAngles().y + degrees, 0}, duration);
}

rw::vec3 IStory::PositionOf(const rw::Ref<rw::SceneObject>& point, PlayerController* fallback) {
    if (rw::SceneObject* p = point.Get()) return p->transform().position();
    return fallback ? fallback->transform().position() : rw::vec3(0);
}
