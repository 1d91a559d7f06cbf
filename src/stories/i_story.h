#pragma once
// IStory: the base of every end-screen story. DoStory plays it from its first step and ends with
// the player's ShowWinPopup; SetupStory prepares its scene objects before she arrives (ugly road).
#include <string>

#include "core/player_types.h"
#include "followers/follower_line.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class PlayerController;
class CameraFollow;

class IStory : public rw::Component, public IEndLineStory {
public:
    void DoStory() override = 0;
    void SetupStory() override = 0;
    // The class name ("FatBeautyStory"), for the report.
    virtual std::string StoryName() const = 0;
    // Turns the story's object to the heading (about the vertical) and moves it so that `arrival` is
    // at `landing`.
    void PlaceOnRank(rw::vec3 landing, rw::vec3 heading) override;

    // Scene data: where she stands when the story begins on the rank road, under the story's object;
    // none for a story that stays where it was built.
    rw::Ref<rw::SceneObject> arrival;

protected:
    // Tells the level's story controller that this story plays, and shows the story's object if
    // it is hidden (DoStory calls it first).
    void NotePlayed();

    // The staging every story uses.
    static PlayerController* LevelPlayer();
    static CameraFollow* LevelCamera();
    static void Animate(PlayerController* player, AnimState state);
    // She looks along the horizontal direction to point.
    static void TurnToward(PlayerController* player, rw::vec3 point);
    // The camera's RotateTo with its yaw raised by degrees.
    static void RotateCameraBy(float degrees, float duration);
    // The point's world position; without one, where the fallback stands.
    static rw::vec3 PositionOf(const rw::Ref<rw::SceneObject>& point, PlayerController* fallback);
};
