// The HUD: the level label, the weight bar from UpdateWeight, and the win, fail and revive hubs.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>

#include "core/event_dispatcher.h"
#include "flow/flow_level.h"

namespace {

TEST_F(FlowTest, LevelLabelShowsTheDisplayedLevel) {
    // Differs from scene 1, so the label can only come from the displayed level.
    LevelGame::LEVEL = 16;
    LoadLevel(1);
    EXPECT_EQ(ui().levelTxt->text, "LEVEL 16");
}

TEST_F(FlowTest, UpdateWeightWritesTheKilogramsAndFillsTheBarIn02Seconds) {
    LoadLevel(1);
    struct Case {
        int32_t weight;
        const char* text;
        float fill;
    };
    // The fill is the weight over 100, so 64 gives 0.64. A negative weight empties the bar but
    // keeps its sign in the text.
    const Case cases[] = {{25, "25kg", 0.25f}, {100, "100kg", 1}, {-3, "-3kg", 0}, {0, "0kg", 0}, {64, "64kg", 0.64f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        EventDispatcher::Push(EventID::UpdateWeight, c.weight);
        // The text changes within the push; only the fill takes time, hence the wait before the
        // next check.
        EXPECT_EQ(ui().weightTxt->text, c.text);
        Seconds(0.2f);
        EXPECT_NEAR(ui().weightAmount->fillAmount(), c.fill, 1e-4f);
    }
}

TEST_F(FlowTest, UpdateWeightThatIsNoIntegerRaisesAndLeavesTheBar) {
    LoadLevel(1);
    // A valid 40 first gives the bar a known state to be compared with after the bad values.
    EventDispatcher::Push(EventID::UpdateWeight, int32_t{40});
    Seconds(0.3f);
    // A float, a string and an empty payload: even a value that reads as 40 is refused when its
    // type is not an integer.
    for (const EventPayload& bad : {EventPayload(40.0f), EventPayload(std::string("40")), EventPayload()}) {
        try {
            EventDispatcher::Push(EventID::UpdateWeight, bad);
            // Reached only if Push returned normally. It records the failure without throwing, so
            // the other payloads are still tried.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Can not cast"), std::string::npos) << e.what();
            // Matched letter for letter. HUD is the name that BuildLevel gives the canvas object.
            EXPECT_NE(std::string(e.what()).find("to Int at update engergy: HUD, UIController"), std::string::npos)
                << e.what();
        }
    }
    Seconds(0.3f);
    EXPECT_EQ(ui().weightTxt->text, "40kg");
    EXPECT_NEAR(ui().weightAmount->fillAmount(), 0.4f, 1e-4f);
}

TEST_F(FlowTest, HudStopsListeningWhenItsSceneGoes) {
    LoadLevel(1);
    // The shop has no HUD, so a listener left behind would be called on a component that is gone.
    engine.scenes().LoadScene("Shop");
    engine.RunFrames(1);
    EXPECT_NO_THROW(EventDispatcher::Push(EventID::UpdateWeight, int32_t{30}));
}

TEST_F(FlowTest, NoThanksIsInvisibleForThreeSecondsAndFullyGrownAtFour) {
    LoadLevel(1);
    helper().ShowReviveHub();
    rw::Transform& noThanks = ui().reviveHub->noThanksBtn->transform();
    rw::Transform& body = ui().reviveHub->main->transform();
    EXPECT_TRUE(ui().reviveHub->isShown());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(body.localScale().x, 1);
    Seconds(2.45f);  // 2.95 s
    EXPECT_FLOAT_EQ(noThanks.localScale().x, 0);
    Seconds(0.2f);
    EXPECT_GT(noThanks.localScale().x, 0);
    Seconds(0.9f);  // 4.05 s
    EXPECT_FLOAT_EQ(noThanks.localScale().x, 1);
}

TEST_F(FlowTest, NoThanksStartsTheFailSequenceOnceTheHubHasShrunk) {
    LoadLevel(1);
    helper().ShowReviveHub();
    Seconds(4.1f);
    // True means that the player gives up and the fail sequence follows; false is the close used
    // by a revive.
    ui().CloseReviveHub(true);
    // The checks at 0.45 s and 0.55 s sit on either side of the half-second shrink, so the fail
    // popup must wait for its end.
    Seconds(0.45f);
    EXPECT_TRUE(runner().failPopups.empty());
    EXPECT_TRUE(ui().reviveHub->isShown());
    Seconds(0.1f);
    ASSERT_EQ(runner().failPopups.size(), 1u);
    EXPECT_EQ(runner().failPopups[0], std::make_pair(1.0f, true));
    EXPECT_FALSE(ui().reviveHub->isShown());
    // Back to 0, so the next opening can hold the button back again.
    EXPECT_FLOAT_EQ(ui().reviveHub->noThanksBtn->transform().localScale().x, 0);
}

TEST_F(FlowTest, SecondCloseWhileTheHubShrinksIsIgnored) {
    struct Case {
        const char* name;
        bool first, second;
        size_t fails;
    };
    const Case cases[] = {
        {"no-thanks tapped twice", true, true, 1},
        {"revive, then no-thanks", false, true, 0},
        {"no-thanks, then a revive", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel(1);
        helper().ShowReviveHub();
        // Past the four seconds, so the button is fully grown and nothing but the close is moving.
        Seconds(4.1f);
        ui().CloseReviveHub(c.first);
        // Still within the half-second shrink, so the second close meets a hub that is already
        // closing.
        Seconds(0.2f);
        ui().CloseReviveHub(c.second);
        Seconds(1.0f);
        // The first close decides: a revive followed by no-thanks gives 0 fails, and the reverse
        // order gives 1.
        EXPECT_EQ(runner().failPopups.size(), c.fails);
        EXPECT_FALSE(ui().reviveHub->isShown());
        // The hub opens again as new.
        helper().ShowReviveHub();
        Seconds(0.6f);
        EXPECT_TRUE(ui().reviveHub->isShown());
        EXPECT_FLOAT_EQ(ui().reviveHub->main->transform().localScale().x, 1);
        // A mark left set would make the reopened hub ignore its next close.
        EXPECT_FALSE(ui().reviveHub->isClosing());
    }
}

TEST_F(FlowTest, NoThanksWaitingToGrowIsStoppedByAnEarlyClose) {
    LoadLevel(1);
    helper().ShowReviveHub();
    Seconds(1);
    ui().CloseReviveHub(false);  // a revive within the first 3 s
    // Five seconds since the opening, past the time when the button would be fully grown, so a
    // delayed growth left running would show.
    Seconds(4);
    EXPECT_FLOAT_EQ(ui().reviveHub->noThanksBtn->transform().localScale().x, 0);
}

TEST_F(FlowTest, WinAndFailHubsPopInAndOut) {
    LoadLevel(1);
    helper().ShowWinHub();
    EXPECT_TRUE(ui().winHub->isShown());
    EXPECT_TRUE(ui().winHub->nextLevelBtn->activeSelf());
    Seconds(1);
    EXPECT_FLOAT_EQ(ui().winHub->main->transform().localScale().x, 1);
    ui().winHub->Close();
    // Again 0.45 s and then 0.55 s, around the end of the half-second shrink.
    Seconds(0.45f);
    EXPECT_TRUE(ui().winHub->isShown());
    Seconds(0.1f);
    EXPECT_FALSE(ui().winHub->isShown());
    EXPECT_FLOAT_EQ(ui().winHub->main->transform().localScale().x, 0);

    helper().ShowFailHub(0);
    // Even a delay of 0 goes through the delayed calls, so code that opens this hub must not
    // expect it to be shown at once.
    EXPECT_FALSE(ui().failHub->isShown()) << "opens on the next frame's delayed calls";
    engine.RunFrames(1);
    EXPECT_TRUE(ui().failHub->isShown());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ui().failHub->main->transform().localScale().x, 1);
}

TEST_F(FlowTest, ReviveHubHidesTapToPlayAndTheJumpGuideFollowsItsSwitch) {
    LoadLevel(1);
    // Turned on first, so that its hiding below is the work of the revive hub.
    ui().SetEnableTapToPlayBtn(true);
    helper().ShowReviveHub();
    EXPECT_FALSE(ui().tapToPlayBtn->activeSelf());
    ui().SetJumpGuide(true);
    EXPECT_TRUE(ui().jumpGuide->activeSelf());
    ui().SetJumpGuide(false);
    EXPECT_FALSE(ui().jumpGuide->activeSelf());
    EXPECT_FALSE(ui().OpenKeySystem()) << "no key cards in this level";
}

}  // namespace
