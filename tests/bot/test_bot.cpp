// The bot's decisions on small scenes: which buttons it presses and when, and where it steers.
#include <gtest/gtest.h>

#include "bot/bot.h"
#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/prefabs/pickup_prefab.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/ui_parts.h"
#include "support/world.h"

namespace {

class BotTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        engine.System<rw::Input>().SetScreenSize(1080, 1920);
        helper = &engine.CreateObject("Level").AddComponent<GameHelper>();
    }
    // Frames as the run loop makes them: the bot first.
    void Frames(Bot& bot, int n) {
        // The bot decides on the state the previous frame left, and the engine then runs one frame
        // with what it did.
        for (int i = 0; i < n; ++i) {
            bot.Frame();
            engine.RunFrames(1);
        }
    }
    // The click handler keeps a reference to the counter, so the caller's variable has to outlive
    // every frame in which the button can be clicked.
    rw::Button& Button(rw::SceneObject& canvas, const char* name, rw::vec2 at, int& clicks) {
        return ui::MakeButton(name, canvas.transform(), at, {400, 160}, name, [&clicks] { ++clicks; });
    }
    GameHelper* helper = nullptr;
};

TEST_F(BotTest, PressesAButtonOnlyWhileItShowsAndAfterAReactionDelay) {
    auto& canvas = ui::MakeCanvas("HUD", 0);
    int play = 0, shop = 0;
    rw::Button& playBtn = Button(canvas, "PlayBtn", {0, -300}, play);
    Button(canvas, "ShopBtn", {0, 300}, shop);  // on screen, but nothing a bot needs
    playBtn.sceneObject().SetActive(false);
    Bot bot(engine);
    // Two seconds at 60 frames a second with the button hidden. This time must not count towards
    // the reaction delay, or the press would come as soon as the button shows.
    Frames(bot, 120);
    EXPECT_EQ(play, 0);

    playBtn.sceneObject().SetActive(true);
    Frames(bot, 15);  // a quarter of a second: too soon for a person
    EXPECT_EQ(play, 0);
    // 45 frames, or 0.75 seconds, after the button appeared the bot has pressed it exactly once.
    Frames(bot, 30);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(bot.lastPress(), "PlayBtn");
    EXPECT_EQ(shop, 0);
}

// Runs the same hub under both settings: by default the bot declines, and with takeRevive it
// accepts. Each case expects one press on one button and none on the other.
TEST_F(BotTest, DeclinesARevive) {
    struct Case {
        bool takeRevive;
        int revives, declines;
    };
    for (const Case c : {Case{false, 0, 1}, Case{true, 1, 0}}) {
        SCOPED_TRACE(c.takeRevive ? "taking revives" : "by default");
        auto& canvas = ui::MakeCanvas("ReviveHub", 0);
        int revive = 0, noThanks = 0;
        rw::Button& accept = Button(canvas, "ReviveBtn", {0, -200}, revive);
        rw::Button& decline = Button(canvas, "NoThanksBtn", {0, -450}, noThanks);
        // Either button closes the hub.
        rw::SceneObject* hub = &canvas;
        // With the hub inactive neither button can be pressed again, which keeps the counts at 1
        // and 0 over the remaining frames.
        for (rw::Button* b : {&accept, &decline}) b->onClick.Connect(b, [hub] { hub->SetActive(false); });
        // Its way out shows late: until then the bot waits rather than reviving.
        decline.sceneObject().SetActive(false);
        Bot bot(engine, BotConfig{.takeRevive = c.takeRevive});
        // For these 60 frames only ReviveBtn shows. A default bot that pressed whatever it could
        // find would raise revive to 1 here and fail the check below.
        Frames(bot, 60);
        decline.sceneObject().SetActive(true);
        Frames(bot, 60);
        EXPECT_EQ(revive, c.revives);
        EXPECT_EQ(noThanks, c.declines);
        // The next case builds a canvas with the same names, and these handlers refer to this
        // round's counters, so the old hub goes first and a frame runs after it.
        engine.Destroy(canvas);
        engine.RunFrames(1);
    }
}

TEST_F(BotTest, SteersOntoLipstickWithAHeldFinger) {
    ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
    rw::LoadAnimationContent(RUNWAY_DATA_DIR);
    rw::SceneObject& road = engine.CreateObject("Road");
    road.SetLayer(rw::LayerMask::NameToLayer("Road"));
    road.transform().SetPosition({0, -0.5f, 50});
    road.AddComponent<rw::BoxCollider>().SetSize({8, 1, 120});
    PlayerController& player = MakePlayer({.position = {0, 0, 0}});
    // A lipstick on the right lane, mud straight ahead.
    MakePickup({.kind = PickupKind::Lipstick}, nullptr).transform().SetPosition({2.5f, 0.5f, 30});
    MakePickup({.kind = PickupKind::Mud}, nullptr).transform().SetPosition({0, 0, 30});
    engine.RunFrames(5);
    player.SetPlayerState(PlayerState::Walking);
    player.EnableFallingEvent();

    Bot bot(engine);
    Frames(bot, 60);
    ASSERT_TRUE(bot.steeringTo());
    EXPECT_GT(*bot.steeringTo(), 1.5f);
    Frames(bot, 90);
    EXPECT_EQ(GameControllerState::lipStick, 1);
    EXPECT_EQ(GameControllerState::mud, 0);
    // On the lane itself, not at the edge of the lipstick's reach (0.95).
    EXPECT_NEAR(player.transform().position().x, 2.5f, 0.5f);
}

}  // namespace
