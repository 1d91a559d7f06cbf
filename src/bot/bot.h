#pragma once
// Bot: the autopilot behind --bot. Once a frame, before the engine's step, it looks at the scene
// as a person looks at the screen (the pickups and obstacles ahead, her place and weight, the
// buttons showing) and moves its finger: buttons are pressed where they are on screen, a little
// after they appear, and she is steered by holding the finger down and sliding it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bot/bot_hands.h"
#include "bot/bot_mattress_bed.h"
#include "bot/bot_plan.h"
#include "platform/engine/ref.h"

namespace rw {
class Engine;
class SceneObject;
}  // namespace rw
class BeautyItem;
class FoodItem;
class GameHelper;
class GlassPlatfom;
class HeavyWall;
class HoleObject;
class SecondFloorMattress;
class ObstacleSlot;
class PlayerController;
class SlipItem;
class TutorialPanel;

struct BotConfig {
    float reactionMin = 0.3f;   // seconds from a button appearing to the press
    float reactionMax = 0.5f;
    bool takeRevive = false;    // the revive hub: REVIVE, or (by default) "No, thanks"
    float fingerMargin = 0.1f;  // part of the screen width at each edge the finger keeps out of
    // The beauty to end the track with (0..39): lipstick is taken or skipped and mud stepped on
    // to land on it. None: as much lipstick as it can reach.
    std::optional<int> targetBeauty{};
    // The weight to end the track with (a body type for a story), sought wherever no obstacle lies
    // ahead. None: a moderate weight.
    std::optional<WeightBand> endWeight{};
    BotPlanConfig plan{};
    bool visitShop = false;        // --bot-shop: after each win, the shop: wear an owned skin, come back
    bool watchCardAdvert = false;  // the card panel's advert for two more keys, once a panel, when out of keys
};

class Bot {
public:
    explicit Bot(rw::Engine& engine, BotConfig config = {});

    void Frame();

    // What it did last (tests and logs): the button it pressed, the place it steers to.
    const std::string& lastPress() const { return lastPress_; }
    std::optional<float> steeringTo() const { return steeringTo_; }
    int swipes() const { return swipes_; }
    int taps() const { return mattressAndBed_.taps(); }  // at the bed

private:
    struct Watched {
        float seenSince = -1;  // unscaled time the button was first seen on screen; -1: not showing
    };

    void LookAtScene();
    bool PressButtons(float now);
    bool LookForButtons(float now);
    bool Swipe(float now);
    void Steer(PlayerController& player);
    BotSight Sight(PlayerController& player) const;
    // The obstacles whose rooms she has not left, nearest first, as she reads them.
    std::vector<SeenObstacle> ObstaclesAhead(float herZ) const;
    // The wall ahead she should push, when a wall group is close.
    std::optional<float> WallToPush(PlayerController& player) const;
    float ReactionDelay() const;
    std::optional<rw::vec2> Showing(const std::string& name);
    // The panels between levels (bot_panels.cpp): the key cards, the cloth reward, the shop.
    void LookAtPanels();
    bool PressPanels(float now);
    bool AnswerReview(float now);
    bool ShopFrame(float now);
    bool TapWhenReady(const std::string& name, rw::vec2 at, float now);

    rw::Engine& engine_;
    BotConfig config_;
    BotHands hands_;
    BotMattressAndBed mattressAndBed_;

    // What is in the current scene, gathered once when a level scene appears.
    rw::Ref<GameHelper> scene_;
    bool looked_ = false;
    bool laidOut_ = false;  // the interface was laid out in this frame
    float nextLook_ = 0;    // unscaled time of the next glance at the buttons
    bool buttonsShowing_ = false;
    static constexpr float kLookEvery = 0.1f;
    std::vector<rw::Ref<FoodItem>> food_;
    std::vector<rw::Ref<BeautyItem>> lipstick_;
    std::vector<rw::Ref<SlipItem>> mud_;
    std::vector<rw::Ref<ObstacleSlot>> slots_;
    std::vector<rw::Ref<HeavyWall>> walls_;
    std::vector<rw::Ref<GlassPlatfom>> glass_;
    std::vector<rw::Ref<HoleObject>> holes_;
    std::vector<rw::Ref<SecondFloorMattress>> secondFloors_;
    rw::Ref<TutorialPanel> tutorial_;
    std::map<std::string, std::vector<rw::Ref<rw::SceneObject>>> buttons_;  // by object name

    std::map<std::string, Watched> watched_;
    int presses_ = 0;
    float tutorialSince_ = -1;
    int swipeFrames_ = 0;  // frames left of a swipe in progress
    int swipes_ = 0;
    float downX_ = 0;      // her x when the steering finger went down
    float downScreenX_ = 0;
    int liftFrames_ = 0;   // frames the finger stays up after a lift near an edge
    // The panels between levels.
    std::vector<rw::Ref<rw::SceneObject>> cards_;
    bool cardAdvertWatched_ = false;
    int shopVisitedAt_ = 0;  // the displayed level of the last shop visit
    bool inShop_ = false;
    int shopTab_ = 0;
    bool shopWore_ = false;
    std::string lastPress_;
    std::optional<float> steeringTo_;
};
