// The level flow template pressed as a player presses it: every button through the pointer, at
// its place on the screen.
#include <gtest/gtest.h>

#include "flow/flow_level.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "scenes/prefabs/level_flow_prefab.h"

namespace {

// Presses are simulated by turning an object's current screen rectangle into a point and sending a
// pointer down and up there, so a button that is covered, moved or shrunk behaves as it would for
// a finger. The level itself is small: a helper, a stub runner and the template under test.
class LevelFlowPrefabTest : public FlowTest {
protected:
    void BuildLevel() override {
        // The helper comes first because the runner joins it and the template is built with a
        // pointer to it.
        GameHelper& gameHelper = rw::SceneObject::Create("GameHelper").AddComponent<GameHelper>();
        rw::SceneObject& player = rw::SceneObject::Create("Player");
        player.transform().SetPosition(playerStart);
        player.AddComponent<StubRunner>().Join(gameHelper);
        BuildLevelFlow({}, &gameHelper);
    }

    rw::Input& input() { return engine.System<rw::Input>(); }

    // The centre is read at the time of the call, so a press during or after an animation goes to
    // where the object is now, not where it was laid out.
    rw::vec2 Where(rw::SceneObject& object) {
        return object.GetComponent<rw::RectTransform>()->screenRect().center();
    }
    // Down and up are queued in separate frames, so the press is seen held for a frame before it
    // is released.
    void TapAt(rw::vec2 p) {
        input().QueuePointerDown(p.x, p.y);
        engine.RunFrames(1);
        input().QueuePointerUp(p.x, p.y);
        engine.RunFrames(1);
    }
    void Press(rw::SceneObject& object) { TapAt(Where(object)); }
    void Press(rw::Component& component) { Press(component.sceneObject()); }
    // A finger drawn across the screen by dx, then lifted.
    void Drag(rw::vec2 from, float dx) {
        input().QueuePointerDown(from.x, from.y);
        engine.RunFrames(1);
        // The path is cut into four equal moves with a frame for each: from x 800 with dx -200 the
        // finger passes 750, 700, 650 and 600, and is lifted at 600.
        for (int i = 1; i <= 4; ++i) {
            input().QueuePointerMove(from.x + dx * i / 4, from.y);
            engine.RunFrames(1);
        }
        input().QueuePointerUp(from.x + dx, from.y);
        engine.RunFrames(1);
    }
    // Level 1 on its start screen, the play button and the logo in place.
    void StartLevel() {
        LoadLevel(1);
        Seconds(0.6f);
    }
};

TEST_F(LevelFlowPrefabTest, PlayThenTapStartsTheRun) {
    StartLevel();
    EXPECT_EQ(ui().levelTxt->text, "LEVEL 1");
    EXPECT_TRUE(helper().hubs) << "the template sets the level context's hubs";
    Press(*ui().playBtnTran);
    Seconds(0.6f);
    ASSERT_TRUE(ui().tapToPlayBtn->activeSelf());
    EXPECT_EQ(runner().state, PlayerState::Idle);
    TapAt({540, 1300});
    EXPECT_EQ(runner().state, PlayerState::Walking);
    EXPECT_TRUE(ui().weightBar->activeSelf());
    EXPECT_FALSE(ui().tapToPlayBtn->activeSelf());
}

TEST_F(LevelFlowPrefabTest, StartScreenButtonsWork) {
    StartLevel();
    Press(*ui().upgradeBtn);
    EXPECT_EQ(ads->rewardedShows.size(), 1u);

    Press(*ui().tutorialBtn);
    Seconds(0.6f);
    TutorialPanel& panel = *ui().tutorialGuide;
    ASSERT_TRUE(panel.isOpen());
    EXPECT_FALSE(panel.okBtn->activeSelf()) << "first show";
    for (int page = 1; page <= 2; ++page) {
        // A drag to the left turns to the next page, and the wait lets the turn finish before the
        // page number is read.
        Drag({800, 960}, -200);
        Seconds(0.6f);
        EXPECT_EQ(panel.currentGuide, page);
    }
    // The OK button has to be there once page 2, the last one dragged to, has been reached. It is
    // asserted because the test presses it below.
    ASSERT_TRUE(panel.okBtn->activeSelf());
    Drag({300, 960}, 200);
    Seconds(0.6f);
    EXPECT_EQ(panel.currentGuide, 1);
    Press(*panel.okBtn);
    Seconds(0.6f);
    EXPECT_FALSE(panel.isOpen());

    Press(*ui().shopBtn);
    engine.RunFrames(1);
    EXPECT_EQ(loaded.back(), "Shop");
}

TEST_F(LevelFlowPrefabTest, ShrunkStartButtonsTakeNoPress) {
    StartLevel();
    Press(*ui().playBtnTran);
    Seconds(0.6f);
    // Where the shop button was is now the tap-to-play screen.
    const rw::vec2 shop = Where(ui().shopBtn->sceneObject());
    // A rectangle shrunk to nothing does not contain even its own centre, which is why the tap
    // there reaches the screen behind it.
    EXPECT_FALSE(ui().shopBtn->GetComponent<rw::RectTransform>()->ContainsScreenPoint(shop));
    TapAt(shop);
    EXPECT_EQ(runner().state, PlayerState::Walking);
    EXPECT_EQ(loaded.back(), "MapLevel1");
}

TEST_F(LevelFlowPrefabTest, ReviveAndNoThanksByPointer) {
    StartLevel();
    helper().ShowReviveHub();
    Seconds(1);
    ReviveHub& hub = *ui().reviveHub;
    Press(*hub.noThanksBtn);  // not grown yet: nothing there
    Seconds(1);
    EXPECT_TRUE(runner().failPopups.empty());
    EXPECT_TRUE(hub.isShown());

    Press(*hub.reviveBtn);
    // The show is asserted before the reward is given, and the revive is expected to follow from
    // the reward, not from the press.
    ASSERT_EQ(ads->rewardedShows.size(), 1u);
    EarnReward();
    EXPECT_EQ(runner().revivedAt.size(), 1u);
    Seconds(0.6f);
    EXPECT_FALSE(hub.isShown());

    helper().ShowReviveHub();
    // This wait is longer than the first one because the no-thanks button grows late: one second
    // after showing it still took no press.
    Seconds(4.1f);
    Press(*hub.noThanksBtn);
    Press(*hub.noThanksBtn);  // twice while it shrinks
    Seconds(0.6f);
    // Two presses must still give a single fail popup.
    EXPECT_EQ(runner().failPopups.size(), 1u);
    EXPECT_FALSE(hub.isShown());
}

TEST_F(LevelFlowPrefabTest, NextLevelAndReplayByPointer) {
    StartLevel();
    helper().ShowWinHub();
    Seconds(1.1f);
    Press(*ui().winHub->nextLevelBtn);
    engine.RunFrames(1);
    EXPECT_EQ(loaded.back(), "MapLevel2");
    EXPECT_EQ(LevelGame::LEVEL, 2);

    Seconds(0.6f);
    helper().CallFailHub();
    Seconds(0.6f);
    Press(*ui().failHub->replayBtn);
    engine.RunFrames(1);
    EXPECT_EQ(loaded.back(), "MapLevel2");
    // The three loads are the start of level 1, the next level and the replay. The replay loads
    // level 2 again and leaves the level number alone.
    EXPECT_EQ(loaded.size(), 3u);
    EXPECT_EQ(LevelGame::LEVEL, 2);
}

TEST_F(LevelFlowPrefabTest, DuringTheRunTheHudLeavesTheScreenToTheFinger) {
    StartLevel();
    Press(*ui().playBtnTran);
    Seconds(0.6f);
    TapAt({540, 1300});
    ASSERT_EQ(runner().state, PlayerState::Walking);
    // The jump guide is switched on so that the sweep below covers it too.
    ui().SetJumpGuide(true);
    Seconds(0.5f);
    auto& uiSystem = engine.System<rw::UISystem>();
    // The grid has 16 rows, y 40 to 1840, and 9 columns, x 40 to 1040, so 144 points are tested. A
    // graphic smaller than the spacing could fall between them.
    for (float y = 40; y < 1920; y += 120) {
        for (float x = 40; x < 1080; x += 125) {
            rw::Graphic* hit = uiSystem.Raycast({x, y});
            // The message is built only when the check fails, and then hit is not null, so reading
            // its name is fine.
            EXPECT_EQ(hit, nullptr) << x << ", " << y << ": " << hit->name();
        }
    }
}

TEST_F(LevelFlowPrefabTest, HubsBlockPressesBehindThem) {
    StartLevel();
    helper().ShowFailHub(0);
    Seconds(0.6f);
    Press(*ui().shopBtn);  // under the fail hub's shade
    engine.RunFrames(1);
    EXPECT_EQ(loaded.back(), "MapLevel1");
}

}  // namespace
