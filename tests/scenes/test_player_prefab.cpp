// The player's template on a small test level: a flat road of a few boxes on the road layer,
// a burger, a gap at the end. She really runs, steers, eats, jumps and falls.
#include <gtest/gtest.h>

#include <string>

#include <cmath>

#include "core/game_config.h"
#include "core/rotate_extension.h"
#include "core/game_helper.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "player/player_jump.h"
#include "scenes/content_tables.h"
#include "scenes/prefabs/marker_prefab.h"
#include "scenes/prefabs/player_prefab.h"
#include "track/env_dead_zone.h"
#include "track/road_up_down_collider.h"
#include "track/stop_line.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace {

// A pickup as the track builds them: a trigger that feeds whatever eats.
class TestBurger : public rw::Component {
public:
    void OnTriggerEnter(rw::Collider& other) override {
        if (auto* eater = other.sceneObject().GetComponent<IEatFood>()) {
            // The last number is the weight she puts on: starting from 25, one burger brings her
            // to 45, as the running test expects. Switching the object off afterwards means it
            // feeds her once.
            eater->DoEat({FoodType::FastFood, 10, 20});
            sceneObject().SetActive(false);
        }
    }
};

// Takes the place of the level's real hubs and counts revive offers; the win and fail hubs are
// accepted and ignored.
class CountingHubs : public rw::Component, public ILevelHubs {
public:
    void OpenWinHub() override {}
    void OpenFailHub() override {}
    void OpenReviveHub() override { ++revives; }
    int revives = 0;
};

class PlayerPrefabTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        // The content is loaded before the player is made. A failed load is asserted, so the test
        // stops here instead of running with empty tables.
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
        // The helper has to exist before the player and the camera, since the wiring test expects
        // both to have registered with it by the end of the set-up.
        helper = &engine.CreateObject("Level").AddComponent<GameHelper>();
        // Three road boxes, 6 wide, overlapping a little (a single ground ray would drop
        // through a seam), from z -5 to 115; then water.
        for (int i = 0; i < 3; ++i) Road({0, -0.5f, 15.0f + 40 * i}, {6, 1, 40.2f});
        player = &MakePlayer({.position = {0, 0, 0}});
        camera = &MakeLevelCamera(*player);
        // A few frames pass so that each test begins with a player that has started and stands
        // idle.
        engine.RunFrames(5);
    }
    // A centre at y -0.5 with height 1 puts the surface at y 0, where she stands. The centres at z
    // 15, 55 and 95 with length 40.2 give spans such as -5.1 to 35.1 and 34.9 to 75.1, which share
    // 0.2 units.
    void Road(rw::vec3 center, rw::vec3 size) {
        rw::SceneObject& road = engine.CreateObject("Road");
        road.SetLayer(rw::LayerMask::NameToLayer("Road"));
        road.transform().SetPosition(center);
        road.AddComponent<rw::BoxCollider>().SetSize(size);
    }
    // Starts the run without any screen or button: she is set walking first, then falling is
    // enabled, which the tests that run off the road depend on.
    void Tap() {
        player->SetPlayerState(PlayerState::Walking);
        player->EnableFallingEvent();
    }
    rw::vec3 P() const { return player->transform().position(); }
    rw::Input& Input() { return engine.System<rw::Input>(); }
    GameHelper* helper = nullptr;
    PlayerController* player = nullptr;
    CameraFollow* camera = nullptr;
};

TEST_F(PlayerPrefabTest, TheTemplateIsWiredIntoTheLevel) {
    EXPECT_EQ(helper->Player(), player);
    // The interface pointers are compared with the player converted to the same interface, because
    // with several base classes each base may sit at its own address.
    EXPECT_EQ(helper->playerInfo.Get(), static_cast<IPlayerInfo*>(player));
    EXPECT_EQ(helper->CameraFollower(), camera);
    EXPECT_EQ(helper->flowPlayer.Get(), static_cast<ILevelFlowPlayer*>(player));
    EXPECT_EQ(helper->levelCamera.Get(), static_cast<ILevelCamera*>(camera));
    EXPECT_NE(player->sceneObject().GetComponent<ILevelRunner>(), nullptr);
    EXPECT_NE(player->sceneObject().GetComponent<IRoadUpDownMovement>(), nullptr);
    EXPECT_EQ(player->info.weight, 25);
    EXPECT_EQ(player->State(), PlayerState::Idle);
    ASSERT_EQ(player->Skin()->skinsByRank.size(), 7u);
    for (const Rank& r : player->Skin()->skinsByRank) EXPECT_EQ(r.skins.size(), 5u);
    // One outfit is on: rank 0's stored choice, shaped for 25 kg.
    int on = 0;
    for (const Rank& r : player->Skin()->skinsByRank) {
        for (const auto& s : r.skins) on += s->sceneObject().activeSelf() ? 1 : 0;
    }
    // Of the 35 outfits, seven ranks of five, exactly one may be active; a second would be drawn
    // over the first.
    EXPECT_EQ(on, 1);
    EXPECT_FLOAT_EQ(player->Skin()->WornSkin()->skinMesh->GetBlendShapeWeight(1), 75);
    EXPECT_EQ(player->Animation()->animator()->currentState(), "Idle");
    // The outfits climb: no two ranks share a cut.
    EXPECT_NE(player->Skin()->skinsByRank[0].skins[0]->skinMesh->look.style,
              player->Skin()->skinsByRank[6].skins[0]->skinMesh->look.style);
}

TEST_F(PlayerPrefabTest, SheRunsSteersEatsAndFallsOffTheEnd) {
    Tap();
    engine.RunSeconds(1);
    // After one second the distance equals the speed; half a unit is left for getting under way.
    EXPECT_NEAR(P().z, GameConfig::RUN_SPEED, 0.5f);
    EXPECT_EQ(player->Animation()->animator()->currentState(), "RunExpandHands");

    // A burger on the right: steer onto it.
    rw::SceneObject& burger = engine.CreateObject("Burger");
    burger.transform().SetPosition({2, 0.5f, P().z + 20});
    // The box is 0.8 wide around x 2, so it reaches from 1.6 to 2.4 and she has to steer to meet
    // it. As a trigger it reports the contact without stopping her.
    auto& trigger = burger.AddComponent<rw::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetSize({0.8f, 1, 0.8f});
    burger.AddComponent<TestBurger>();
    const float w = static_cast<float>(Input().screenWidth()), h = static_cast<float>(Input().screenHeight());
    Input().QueuePointerDown(w / 2, h / 3);
    engine.RunFrames(1);
    // The distance is a share of the screen width, so it means two units at whatever resolution
    // the test runs; a drag over the full width would be WORLD_SPACE_MAX units.
    Input().QueuePointerMove(w / 2 + w * 2 / GameConfig::WORLD_SPACE_MAX, h / 3);  // two units right
    // The largest lean over twenty frames is kept, because she straightens up again before the
    // later checks. The absolute value makes the direction irrelevant.
    float lean = 0;
    for (int i = 0; i < 20; ++i) {
        engine.RunFrames(1);
        const float z = player->transform().Find("Body")->localEulerAngles().z;
        lean = std::max(lean, std::fabs(RotateExtension::SignedAngle(z)));
    }
    EXPECT_GT(lean, 1);  // she leans into the turn
    engine.RunSeconds(1.3f);
    EXPECT_NEAR(P().x, 2, 0.05f);
    rw::Transform& body = *player->transform().Find("Body");
    EXPECT_NEAR(body.position().x, 2, 0.05f);  // the body hangs on, upright again
    EXPECT_NEAR(body.position().z, P().z, 0.05f);
    EXPECT_LT(std::fabs(RotateExtension::SignedAngle(body.localEulerAngles().z)), 2);
    EXPECT_FALSE(burger.activeSelf());
    EXPECT_EQ(player->info.weight, 45);
    EXPECT_GT(player->Skin()->WornSkin()->skinMesh->GetBlendShapeWeight(0), 0);
    Input().QueuePointerUp(w, h / 3);

    // The camera keeps up behind her.
    EXPECT_NEAR(camera->transform().position().x, P().x, 0.3f);
    EXPECT_NEAR(camera->transform().position().z, P().z, 2.5f);

    // Off the end of the road she drops.
    for (int i = 0; i < 600 && player->State() != PlayerState::Falling; ++i) engine.RunFrames(1);
    EXPECT_EQ(player->State(), PlayerState::Falling);
    // The road ends near z 115, so a fall that begins before 110 would mean she dropped through
    // it, for instance where two boxes meet near 35 or 75.
    EXPECT_GT(P().z, 110);
    engine.RunSeconds(0.5f);
    EXPECT_LT(P().y, -3);
}

TEST_F(PlayerPrefabTest, SheJumpsAGapAndRunsOn) {
    Tap();
    engine.RunSeconds(0.5f);
    PlayerJump* jump = player->GetComponent<PlayerJump>();
    ASSERT_NE(jump, nullptr);
    bool landed = false;
    const rw::vec3 from = P();
    player->DoAnimationJump(false);
    player->StopAndJump(true);
    // The arguments are the start, the end 12 units ahead, a middle point 4 units up, the duration
    // and what to do on landing. The callback holds landed by reference, which works because the
    // test runs past the 0.8 seconds before it returns.
    jump->CurveMove(from, from + rw::vec3{0, 0, 12}, from + rw::vec3{0, 4, 6}, 0.8f, [&] {
        landed = true;
        // Landing undoes what the take-off set: the jumping flag is cleared first, then she walks
        // again. Without this she would not be expected to run on.
        player->Movement()->IsJumping(false);
        player->SetPlayerState(PlayerState::Walking);
    });
    // Half of the 0.8 seconds has passed, so she should be near the top of the curve.
    engine.RunSeconds(0.4f);
    EXPECT_GT(P().y, 1.5f);
    EXPECT_EQ(player->Animation()->animator()->currentState(), "Jump");
    EXPECT_NE(player->State(), PlayerState::Falling);
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(P().y, 0, 0.25f);  // the last step of the curve is taken just past its end
    // Her position is taken after the landing, so the distance checked next comes from running and
    // not from the jump.
    const float z = P().z;
    engine.RunSeconds(0.5f);
    EXPECT_GT(P().z, z + 5);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

TEST_F(PlayerPrefabTest, TheDeadZoneEndsHerFallAndOffersARevive) {
    auto& hubs = helper->sceneObject().AddComponent<CountingHubs>();
    // The hubs must be set before the run, since the revive offer goes through this pointer when
    // she dies.
    helper->hubs = &hubs;
    rw::SceneObject& water = engine.CreateObject("Water");
    // The water lies below the road and beyond its end, so she reaches the zone only by falling
    // off.
    water.transform().SetPosition({0, -12, 140});
    MakeDeadZone({40, 4, 60}, &water.transform());
    Tap();
    // The frame limit turns a player who never dies into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 900 && player->State() != PlayerState::Dead; ++i) engine.RunFrames(1);
    EXPECT_EQ(player->State(), PlayerState::Dead);
    EXPECT_EQ(hubs.revives, 1);
    EXPECT_FALSE(camera->target);  // the camera let her go
    const rw::vec3 at = P();
    engine.RunSeconds(1);
    // The comparison is exact on purpose: even a tiny movement after death fails it.
    EXPECT_EQ(P(), at);  // no more drift once dead
}

TEST_F(PlayerPrefabTest, ASlopeTriggerTakesHerDownItsPathAndTheCameraDives) {
    rw::SceneObject& slope = engine.CreateObject("Slope");
    slope.transform().SetPosition({0, 0.5f, 30});
    RoadUpDownCollider& trigger = MakeSlopeTrigger(6, &slope.transform());
    trigger.dir = RoadDir::Down;
    // The points are added in the order she travels: 1 unit down at z 45, then 3 units down at z
    // 75.
    for (rw::vec3 p : {rw::vec3{0, -1, 45}, rw::vec3{0, -3, 75}}) {
        rw::SceneObject& point = MakePoint("PathPoint", nullptr);
        point.transform().SetPosition(p);
        trigger.path.push_back(&point);
    }
    // The surface is at -3.5 + 0.5 = -3, the height of the last path point, and the box spans z 70
    // to 130. The path therefore ends at z 75 with ground under her, and she does not start to
    // fall when it lets her go.
    Road({0, -3.5f, 100}, {6, 1, 60});  // the lower road
    Tap();
    for (int i = 0; i < 300 && !player->Movement()->IsFollowingPath(); ++i) engine.RunFrames(1);
    // Without this assertion a trigger that never fired would let the next loop end at once and
    // give misleading failures.
    ASSERT_TRUE(player->Movement()->IsFollowingPath());
    rw::SceneObject* cam = rw::Camera::main() ? &rw::Camera::main()->sceneObject() : nullptr;
    ASSERT_NE(cam, nullptr);
    // The steepest tilt is recorded along the whole path, as the camera may already be levelling
    // out at its end. The limits of 26 here and 25 afterwards keep the dive apart from the default
    // view.
    float steepest = 0;
    for (int i = 0; i < 300 && player->Movement()->IsFollowingPath(); ++i) {
        engine.RunFrames(1);
        steepest = std::max(steepest, cam->transform().localEulerAngles().x);
    }
    EXPECT_GT(steepest, 26);  // diving with the road
    EXPECT_NEAR(P().y, -3, 0.1f);
    EXPECT_NE(player->State(), PlayerState::Falling);
    engine.RunSeconds(1.2f);
    EXPECT_LT(cam->transform().localEulerAngles().x, 25);  // back to the default view
    EXPECT_NE(player->State(), PlayerState::Falling);
}

TEST_F(PlayerPrefabTest, TheStopLineStopsHer) {
    rw::SceneObject& line = engine.CreateObject("StopLine");
    line.transform().SetPosition({0, 0.5f, 40});
    MakeStopLine(6, &line.transform());
    Tap();
    // The jump test expects over 5 units in half a second, so four seconds would carry her past z
    // 40 if nothing stopped her.
    engine.RunSeconds(4);
    EXPECT_EQ(player->State(), PlayerState::Endline);
    EXPECT_NEAR(P().z, 40, 1.5f);
}

TEST_F(PlayerPrefabTest, LipstickDressesHerUpRankByRank) {
    for (int rank = 1; rank <= 6; ++rank) {
        // Five points make one rank, so the six rounds use 30 points in total and the points must
        // not be lost between ranks.
        for (int i = 0; i < 5; ++i) player->DoBeauty({1});
        EXPECT_EQ(player->Skin()->clothIndex, rank);
        EXPECT_TRUE(player->Skin()->WornSkin()->sceneObject().activeSelf());
        // The outfit of the rank just left has to be off, otherwise two would be worn at once.
        EXPECT_FALSE(player->Skin()->skinsByRank[static_cast<size_t>(rank - 1)].skins[0]->sceneObject().activeSelf());
    }
}

TEST_F(PlayerPrefabTest, EveryStateOfHerTableHasAClip) {
    PlayerAnimation* animation = player->Animation();
    // The clip is looked up through its state, and its name is printed on failure so that the
    // faulty row of the table can be found.
    for (const AnimInfo& info : animation->anims) {
        EXPECT_GT(animation->GetAnimationDuration(info.state), 0) << info.clipName;
    }
}

}  // namespace
