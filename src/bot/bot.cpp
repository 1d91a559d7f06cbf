#include "bot/bot.h"

#include <algorithm>
#include <cmath>

#include "core/game_config.h"
#include "core/game_helper.h"
#include "flow/tutorial_panel.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/input/input.h"
#include "platform/services/local_review.h"
#include "platform/services/review_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "track/beauty_item.h"
#include "track/food_item.h"
#include "track/glass_platform.h"
#include "track/heavy_wall.h"
#include "track/hole_object.h"
#include "track/jump_mattress.h"
#include "track/obstacle_slot.h"
#include "track/slip_item.h"

namespace {

// The buttons the bot presses, first the one that matters most when several show.
constexpr const char* kOkBtn = "OkBtn";
constexpr const char* kReviveBtn = "ReviveBtn";
constexpr const char* kNoThanksBtn = "NoThanksBtn";
// SelectBtn stops the story wheel: tapped once it shows, as a person would.
constexpr const char* kPressOrder[] = {"NextLevelBtn", "ReplayBtn", "PlayBtn", "TapToPlayBtn", "SelectBtn"};
constexpr const char* kLookedFor[] = {kOkBtn,      kReviveBtn, kNoThanksBtn,   "NextLevelBtn",
                                      "ReplayBtn", "PlayBtn",  "TapToPlayBtn", "SelectBtn"};

// Obstacles this far ahead set the weight she eats for: past a mattress series or a bed, which
// leave her weight as it is, to the next one that asks for a weight.
constexpr float kObstacleSight = 250;
// The swipe that turns a tutorial page: frames of sliding, pixels a frame.
constexpr int kSwipeFrames = 6;
constexpr float kSwipeStep = 60;

bool Steerable(PlayerState state) {
    switch (state) {
        case PlayerState::Walking:
        case PlayerState::Slip:
        case PlayerState::Jumping:
        case PlayerState::MovingOnGlass:
        case PlayerState::PushingWall:
        case PlayerState::EnterHorizontalBar: return true;
        default: return false;
    }
}

bool Shown(const rw::Component* c) { return c && c->sceneObject().activeInHierarchy(); }

}  // namespace

Bot::Bot(rw::Engine& engine, BotConfig config)
    : engine_(engine), config_(config), hands_(engine.System<rw::Input>()) {}

float Bot::ReactionDelay() const {
    // A steady spread across the band, the same in every run.
    const float f = std::fmod(static_cast<float>(presses_) * 0.618034f, 1.0f);
    return config_.reactionMin + (config_.reactionMax - config_.reactionMin) * f;
}

void Bot::LookAtScene() {
    food_.clear();
    lipstick_.clear();
    mud_.clear();
    slots_.clear();
    walls_.clear();
    glass_.clear();
    holes_.clear();
    secondFloors_.clear();
    tutorial_ = nullptr;
    watched_.clear();
    buttons_.clear();
    for (const auto& object : engine_.objects()) {
        for (const char* name : kLookedFor) {
            if (object->name() == name) buttons_[name].emplace_back(object.get());
        }
        if (auto* f = object->GetComponent<FoodItem>()) food_.emplace_back(f);
        if (auto* b = object->GetComponent<BeautyItem>()) lipstick_.emplace_back(b);
        if (auto* m = object->GetComponent<SlipItem>()) mud_.emplace_back(m);
        if (auto* s = object->GetComponent<ObstacleSlot>()) slots_.emplace_back(s);
        if (auto* w = object->GetComponent<HeavyWall>()) walls_.emplace_back(w);
        if (auto* g = object->GetComponent<GlassPlatfom>()) glass_.emplace_back(g);
        if (auto* h = object->GetComponent<HoleObject>()) holes_.emplace_back(h);
        if (auto* f = object->GetComponent<SecondFloorMattress>()) secondFloors_.emplace_back(f);
        if (auto* t = object->GetComponent<TutorialPanel>()) tutorial_ = t;
    }
    mattressAndBed_.LookAtScene(engine_);
    LookAtPanels();
}

std::optional<rw::vec2> Bot::Showing(const std::string& name) {
    const auto it = buttons_.find(name);
    if (it == buttons_.end()) return std::nullopt;
    for (const auto& ref : it->second) {
        rw::SceneObject* object = ref.Get();
        if (!object || !object->activeInHierarchy()) continue;
        // Where everything on screen is now: once a frame, and only when a button may show.
        if (!laidOut_) {
            engine_.System<rw::UISystem>().Layout();
            laidOut_ = true;
        }
        if (auto at = ButtonOnScreen(engine_, *object)) return at;
    }
    return std::nullopt;
}

void Bot::Frame() {
    hands_.BeginFrame();
    GameHelper* helper = GameHelper::Instance();
    if (!looked_ || scene_.Get() != helper) {
        scene_ = helper;
        looked_ = true;
        LookAtScene();
        hands_.Release();
    }
    laidOut_ = false;
    const float now = engine_.time().unscaledTime;
    if (!helper) {
        ShopFrame(now);
        return;
    }
    if (AnswerReview(now) || Swipe(now) || PressPanels(now) || PressButtons(now)) {
        steeringTo_.reset();
        return;
    }
    if (mattressAndBed_.Tap(engine_, hands_, now)) {
        steeringTo_.reset();
        return;
    }
    PlayerController* player = helper->Player();
    if (player && Steerable(player->State())) {
        Steer(*player);
    } else {
        hands_.Release();
        steeringTo_.reset();
    }
}

// The store's rating prompt after a win: a person who only wants to play on says "Not now".
bool Bot::AnswerReview(float now) {
    const auto* review = engine_.FindSystem<rw::LocalReviewManager>();
    const rw::ReviewDialog* dialog = review ? review->dialog() : nullptr;
    rw::Button* notNow = dialog ? dialog->notNowButton() : nullptr;
    if (!notNow) return false;
    if (!laidOut_) {
        engine_.System<rw::UISystem>().Layout();
        laidOut_ = true;
    }
    const auto at = ButtonOnScreen(engine_, notNow->sceneObject());
    return at && TapWhenReady("NotNow", *at, now);
}

bool Bot::Swipe(float now) {
    if (swipeFrames_ > 0) {
        if (--swipeFrames_ == 0) {
            hands_.Release();
            ++swipes_;
        } else {
            hands_.Hold(hands_.position() - rw::vec2(kSwipeStep, 0));
        }
        return true;
    }
    TutorialPanel* panel = tutorial_.Get();
    if (!panel || !panel->isOpen()) {
        tutorialSince_ = -1;
        return false;
    }
    if (Showing(kOkBtn)) return false;  // the last page: OK is pressed like a button
    if (tutorialSince_ < 0) tutorialSince_ = now;
    if (hands_.held() || now - tutorialSince_ < ReactionDelay()) {
        hands_.Release();
        return true;
    }
    // Right to left across the page: the next one.
    const auto& input = engine_.System<rw::Input>();
    hands_.Hold({input.screenWidth() * 0.7f, input.screenHeight() * 0.55f});
    swipeFrames_ = kSwipeFrames;
    tutorialSince_ = now;
    ++presses_;
    return true;
}

bool Bot::PressButtons(float now) {
    // A person glances at the screen a few times a second, not every frame; between glances
    // the last one holds.
    if (now < nextLook_) return buttonsShowing_;
    nextLook_ = now + kLookEvery;
    buttonsShowing_ = LookForButtons(now);
    return buttonsShowing_;
}

bool Bot::LookForButtons(float now) {
    std::vector<const char*> wanted{kOkBtn, config_.takeRevive ? kReviveBtn : kNoThanksBtn};
    wanted.insert(wanted.end(), std::begin(kPressOrder), std::end(kPressOrder));
    bool any = false;
    for (const char* name : wanted) {
        Watched& w = watched_[name];
        const auto at = Showing(name);
        if (!at) {
            w.seenSince = -1;
            continue;
        }
        any = true;
        if (w.seenSince < 0) w.seenSince = now;
        if (now - w.seenSince < ReactionDelay()) continue;
        if (hands_.held()) {
            hands_.Release();  // lift the steering finger first
            return true;
        }
        hands_.Tap(*at);
        lastPress_ = name;
        w.seenSince = -1;
        ++presses_;
        return true;
    }
    // The revive hub shows without its way out for a while: wait for it with the finger up.
    if (!any && Showing(kReviveBtn)) any = true;
    if (any) hands_.Release();
    return any;
}

BotSight Bot::Sight(PlayerController& player) const {
    BotSight sight;
    const rw::vec3 her = player.transform().position();
    sight.x = her.x;
    sight.z = her.z;
    sight.weight = player.GetPlayerInfo().weight;
    sight.beauty = player.GetPlayerInfo().beauty;
    sight.targetBeauty = config_.targetBeauty;
    if (PlayerMovement* movement = player.Movement()) {
        if (movement->ClampRoadX() > 0) sight.roadHalfWidth = movement->ClampRoadX();
        if (movement->Speed() > 0) sight.forwardSpeed = movement->Speed();
    }
    // The movement closes HORIZONTAL_SPEED x step of the way to the finger's place every step.
    const float dt = engine_.time().fixedDeltaTime;
    const float share = std::clamp(GameConfig::HORIZONTAL_SPEED * dt, 0.01f, 0.99f);
    sight.sideRate = -std::log(1.0f - share) / dt;

    const EatingBands bands = BandsAhead(ObstaclesAhead(her.z), config_.endWeight);
    sight.must = bands.must;
    sight.wanted = bands.want;
    if (const int side = sight.weight < bands.must.min ? 1 : (sight.weight > bands.must.max ? -1 : 0)) {
        // The food between her and that obstacle: a glance down the track.
        std::vector<SeenThing> later;
        for (const auto& ref : food_) {
            const FoodItem* f = ref.Get();
            if (!Shown(f) || f->foodInfo.type == FoodType::Key) continue;
            const rw::vec3 p = f->transform().position();
            later.push_back({f->foodInfo.type == FoodType::FastFood ? SightKind::FastFood : SightKind::HealthFood, p.x,
                             p.z, f->foodInfo.calo});
        }
        sight.supply = FoodSupply(later, her.z - 1.5f, bands.at, side);
    }

    const float far = her.z + config_.plan.lookAhead;
    auto see = [&](const rw::Component* c, SightKind kind, int amount) {
        if (!Shown(c)) return;
        const rw::vec3 p = c->transform().position();
        if (p.z <= her.z - 1.5f || p.z > far) return;  // just passed still counts: it may touch her
        sight.ahead.push_back({kind, p.x, p.z, amount});
    };
    for (const auto& ref : food_) {
        const FoodItem* f = ref.Get();
        if (!f) continue;
        switch (f->foodInfo.type) {
            case FoodType::FastFood: see(f, SightKind::FastFood, f->foodInfo.calo); break;
            case FoodType::HealthFood: see(f, SightKind::HealthFood, f->foodInfo.calo); break;
            case FoodType::Key: see(f, SightKind::Key, 0); break;
        }
    }
    for (const auto& ref : lipstick_) {
        if (const BeautyItem* b = ref.Get()) see(b, SightKind::Lipstick, b->beauty.beauty);
    }
    for (const auto& ref : mud_) see(ref.Get(), SightKind::Mud, 0);
    return sight;
}

std::vector<SeenObstacle> Bot::ObstaclesAhead(float herZ) const {
    // Every room she has not left yet, with the limits read off what stands in it.
    auto inRoom = [](const rw::Component* c, const ObstacleSlot& slot) {
        const float z = c->transform().position().z;
        const float from = slot.transform().position().z;
        return z >= from - 1 && z <= from + slot.length + 1;
    };
    std::vector<SeenObstacle> ahead;
    for (const auto& ref : slots_) {
        const ObstacleSlot* slot = ref.Get();
        if (!Shown(slot)) continue;
        const float z = slot->transform().position().z;
        if (z + slot->length < herZ || z - herZ > kObstacleSight) continue;
        int limit = -1;
        std::vector<int> numbers;
        int step = 0;
        if (slot->kind == "GlassPlatform") {
            for (const auto& g : glass_) {
                if (g && inRoom(g.Get(), *slot)) limit = g->weightToStartBreaking;
            }
        } else if (slot->kind == "Hole") {
            for (const auto& h : holes_) {
                if (h && inRoom(h.Get(), *slot)) limit = h->maxWeightToPass;
            }
        } else if (slot->kind == "SecondFloor") {
            for (const auto& f : secondFloors_) {
                if (f && inRoom(f.Get(), *slot)) limit = f->minWeightToPass;
            }
        } else if (slot->kind == "HeavyWall") {
            bool broken = false;
            for (const auto& ref2 : walls_) {
                const HeavyWall* w = ref2.Get();
                if (!w || !inRoom(w, *slot)) continue;
                if (w->IsSpent()) broken = true;
                numbers.push_back(w->weight);
                step = w->decreasedWeight;
            }
            if (broken) continue;  // she is through the group
        }
        ahead.push_back(ObstacleOfKind(slot->kind, z, slot->length, limit, numbers, step));
    }
    std::sort(ahead.begin(), ahead.end(), [](const SeenObstacle& a, const SeenObstacle& b) { return a.z < b.z; });
    return ahead;
}

std::optional<float> Bot::WallToPush(PlayerController& player) const {
    // Walls close ahead, read off their faces; the nearest row of them is the group she meets.
    constexpr float kWallSight = 14;  // past the last row of food before them
    const rw::vec3 her = player.transform().position();
    float nearest = kWallSight;
    for (const auto& ref : walls_) {
        const HeavyWall* w = ref.Get();
        if (!Shown(w) || w->IsSpent()) continue;
        const float dz = w->transform().position().z - her.z;
        if (dz > 0 && dz < nearest) nearest = dz;
    }
    if (nearest >= kWallSight) return std::nullopt;
    std::vector<SeenWall> group;
    for (const auto& ref : walls_) {
        const HeavyWall* w = ref.Get();
        if (!Shown(w) || w->IsSpent()) continue;
        const float dz = w->transform().position().z - her.z;
        if (dz > 0 && std::abs(dz - nearest) < 1.0f) {
            group.push_back({w->transform().position().x, w->weight, WeightRules::WallCost(w->weight, w->decreasedWeight)});
        }
    }
    // What the obstacle after the walls wants her to leave them with.
    std::vector<SeenObstacle> after;
    for (SeenObstacle& o : ObstaclesAhead(her.z)) {
        if (o.z > her.z + nearest + 1) after.push_back(std::move(o));
    }
    const EatingBands next = BandsAhead(after, config_.endWeight);
    return ChooseWall(group, player.GetPlayerInfo().weight, next.want);
}

void Bot::Steer(PlayerController& player) {
    const BotSight sight = Sight(player);
    const std::optional<float> wall = WallToPush(player);
    const float target = wall ? *wall : mattressAndBed_.AirTarget(player).value_or(PlanX(sight, config_.plan));
    steeringTo_ = target;
    if (liftFrames_ > 0) {
        --liftFrames_;
        return;
    }
    const auto& input = engine_.System<rw::Input>();
    const float width = static_cast<float>(input.screenWidth());
    const float y = input.screenHeight() * 0.3f;
    if (!hands_.held()) {
        // Down near the centre; from then on the finger's movement is her sideways movement.
        downX_ = sight.x;
        downScreenX_ = width * 0.5f;
        hands_.Hold({downScreenX_, y});
        return;
    }
    // The movement puts her at (x at the press) + WORLD_SPACE_MAX x (finger movement / width).
    const float fingerX = downScreenX_ + (target - downX_) * width / GameConfig::WORLD_SPACE_MAX;
    const float margin = config_.fingerMargin * width;
    if (fingerX < margin || fingerX > width - margin) {
        // Near the edge: lift and put the finger down again near the centre, unless it has only
        // just come from there.
        if (std::abs(hands_.position().x - downScreenX_) > 0.2f * width) {
            hands_.Release();
            liftFrames_ = 1;
            return;
        }
    }
    hands_.Hold({std::clamp(fingerX, margin, width - margin), y});
}
