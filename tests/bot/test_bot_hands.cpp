// The bot's finger presses buttons a person could press, through the input queue only.
#include <gtest/gtest.h>

#include "bot/bot_hands.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/ui_parts.h"
#include "support/world.h"

namespace {

class BotHandsTest : public rw::test::WorldTest {
protected:
    void SetUp() override { input().SetScreenSize(1080, 1920); }
    rw::Input& input() { return engine.System<rw::Input>(); }

    // Runs one frame as the bot's run loop does.
    void Frame() {
        hands.BeginFrame();
        engine.RunFrames(1);
    }

    // Built from the base fixture's engine, which exists before this member does. SetUp runs
    // later, so the screen size is not yet set at this point.
    BotHands hands{engine.System<rw::Input>()};
};

TEST_F(BotHandsTest, ATapOnAButtonFoundOnScreenClicksItOnce) {
    auto& canvas = ui::MakeCanvas("Canvas", 0);
    int clicks = 0;
    ui::MakeButton("PlayButton", canvas.transform(), {0, -400}, {400, 160}, "PLAY", [&] { ++clicks; });
    engine.RunFrames(1);

    const auto at = ButtonOnScreen(engine, "PlayButton");
    ASSERT_TRUE(at);
    // The offset {0, -400} is measured from the middle of the 1080 by 1920 screen, at (540, 960).
    // The button is therefore at x 540 and y 560, with y growing upwards.
    EXPECT_NEAR(at->x, 540, 1);
    EXPECT_NEAR(at->y, 960 - 400, 1);
    hands.Tap(*at);
    hands.Tap(*at);  // busy: the finger is still down
    // Three frames are enough for the finger to go down and come up again, and the second Tap must
    // not add a click after that.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(hands.held());
}

// Each case starts with a button that is found and then changes one thing, so the failed lookup
// can only come from that change.
TEST_F(BotHandsTest, AButtonAPersonCouldNotPressIsNotFound) {
    struct Case {
        const char* name;
        void (*hide)(rw::SceneObject& button, rw::SceneObject& canvas);
    };
    const Case cases[] = {
        {"inactive", [](rw::SceneObject& b, rw::SceneObject&) { b.SetActive(false); }},
        {"not interactable", [](rw::SceneObject& b, rw::SceneObject&) { b.GetComponent<rw::Button>()->SetInteractable(false); }},
        {"off screen",
         [](rw::SceneObject& b, rw::SceneObject&) { b.GetComponent<rw::RectTransform>()->SetAnchoredPosition({2000, 0}); }},
        {"covered",
         [](rw::SceneObject&, rw::SceneObject& canvas) {
             // The cover is a later sibling of the button and fills the whole screen, so it lies
             // over the button although the button itself is unchanged.
             ui::MakeRect("Cover", canvas.transform(), {0, 0}, {1080, 1920}).AddComponent<rw::Image>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& canvas = ui::MakeCanvas(std::string("Canvas ") + c.name, 0);
        auto& button = ui::MakeButton("Hidden", canvas.transform(), {0, 0}, {300, 120}, "X", [] {});
        engine.RunFrames(1);
        ASSERT_TRUE(ButtonOnScreen(engine, "Hidden"));
        c.hide(button.sceneObject(), canvas);
        engine.RunFrames(1);
        EXPECT_FALSE(ButtonOnScreen(engine, "Hidden"));
        // Every case calls its button "Hidden", so the old canvas has to be gone before the next
        // lookup by that name.
        engine.Destroy(canvas);
        engine.RunFrames(1);
    }
}

TEST_F(BotHandsTest, HoldingSlidesTheFingerAndTheWorldSeesADrag) {
    hands.Hold({540, 500});
    Frame();
    EXPECT_TRUE(input().mouseButton(0));
    // A second Hold without a Release moves the finger while it stays down, which is what makes
    // the movement a drag from 540 to 700.
    hands.Hold({700, 500});
    Frame();
    EXPECT_FLOAT_EQ(input().mousePositionNow().x, 700);
    // The release shows in the input once the next frame has run.
    hands.Release();
    Frame();
    EXPECT_FALSE(input().mouseButton(0));
}

}  // namespace
