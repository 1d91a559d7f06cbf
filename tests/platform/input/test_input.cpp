/*
 * Feeds queued key, pointer and text events to the input system and checks, frame by frame, what a
 * game would read back. Events take effect when a frame runs, so each check follows the frame that
 * applies its event. The pointer has two views: input.pointer() is the raw state, while the static
 * Input calls give the world's view, from which a claimed press is hidden. Steering keys work
 * through a virtual pointer that shares both views with the mouse.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace rw {
namespace {

struct InputTest : test::WorldTest {
    void SetUp() override { Log::SetEnabled(false); }   // pointer lines would drown the output

    Input& input = engine.System<Input>();

    void Frame() { engine.RunFrames(1); }
    bool WorldDown() const { return Input::GetMouseButtonDown(0); }
    bool WorldHeld() const { return Input::GetMouseButton(0); }
    bool WorldUp() const { return Input::GetMouseButtonUp(0); }
};

// One frame is 1/60 s headless; at 0.5 screen widths per second on 1080 px that is 9 px.
constexpr float kStep = 0.5f * 1080.0f / 60.0f;

struct SteerCase {
    const char* name;
    std::vector<Key> keys;
    int heldFrames;   // frames after the down frame
    float expectedX;
};

// The press starts at the screen centre and the down frame does not move it; each held frame then
// adds one 9 px step. D for 20 frames ends at 540 + 180 = 720, while 100 frames would cover 900 px
// and stop at the edge after 540.
TEST_F(InputTest, SteeringKeysDragTheVirtualPointer) {
    const SteerCase cases[] = {
        {"right arrow", {Key::Right}, 10, 540 + 10 * kStep},
        {"left arrow", {Key::Left}, 10, 540 - 10 * kStep},
        {"D", {Key::D}, 20, 540 + 20 * kStep},
        {"A", {Key::A}, 5, 540 - 5 * kStep},
        {"both directions cancel", {Key::Left, Key::Right}, 10, 540},
        {"two keys one way move once", {Key::Right, Key::D}, 10, 540 + 10 * kStep},
        {"stops at the right edge", {Key::Right}, 100, 1080},
        {"stops at the left edge", {Key::A}, 100, 0},
        {"space taps without moving", {Key::Space}, 10, 540},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Key k : c.keys) input.QueueKey(k, true);
        Frame();
        EXPECT_TRUE(WorldDown());
        EXPECT_TRUE(WorldHeld());
        EXPECT_TRUE(input.pointer().fromKeyboard);
        EXPECT_EQ(Input::mousePosition(), vec3(540, 960, 0));   // the screen centre
        engine.RunFrames(c.heldFrames);
        EXPECT_FALSE(WorldDown());
        EXPECT_TRUE(WorldHeld());
        EXPECT_NEAR(Input::mousePosition().x, c.expectedX, 0.01f);
        EXPECT_EQ(Input::mousePosition().y, 960);

        for (Key k : c.keys) input.QueueKey(k, false);
        Frame();
        EXPECT_TRUE(WorldUp());
        EXPECT_FALSE(WorldHeld());
        EXPECT_NEAR(Input::mousePosition().x, c.expectedX, 0.01f);   // released where it was
        // Shows that the up lasts one frame, and leaves the pointer idle so the next case starts
        // with a fresh press at the centre.
        Frame();
        EXPECT_FALSE(WorldUp());
    }
}

// Opposite keys cancel for the first five frames, so x is still 540 when Left goes up. Right alone
// then moves it in four frames, the releasing one included: 540 + 36 = 576.
TEST_F(InputTest, ReleasingOneOfTwoSteeringKeysKeepsTheDrag) {
    input.QueueKey(Key::Right, true);
    input.QueueKey(Key::Left, true);
    engine.RunFrames(5);
    input.QueueKey(Key::Left, false);
    engine.RunFrames(4);
    EXPECT_TRUE(WorldHeld());
    EXPECT_FALSE(WorldUp());
    EXPECT_NEAR(Input::mousePosition().x, 540 + 4 * kStep, 0.01f);
}

TEST_F(InputTest, KeyboardSteeringFollowsTheScreenWidth) {
    Screen::SetSize(720, 1280);
    input.QueueKey(Key::Right, true);
    // One down frame and ten moves: at width 720 the centre is 360 and a step is 6 px, so x ends
    // at 420.
    engine.RunFrames(11);
    EXPECT_NEAR(Input::mousePosition().x, 360 + 10 * 0.5f * 720 / 60.0f, 0.01f);
}

TEST_F(InputTest, DownAndUpInOneFrameAreBothSeen) {
    // Two full clicks queued before one frame: nothing is lost, one change per frame.
    input.QueuePointerDown(100, 200);
    input.QueuePointerUp(110, 200);
    input.QueuePointerDown(300, 400);
    input.QueuePointerUp(300, 400);
    struct Expect { bool down, held, up; float x; };
    const Expect frames[] = {
        {true, true, false, 100}, {false, false, true, 110}, {true, true, false, 300},
        {false, false, true, 300}, {false, false, false, 300},
    };
    // The first up waits for the second frame and brings its position with it: x is 100 on the
    // down and 110 on the up. The fifth frame has nothing left to apply and keeps 300.
    for (const auto& f : frames) {
        Frame();
        SCOPED_TRACE(Time::frameCount());
        EXPECT_EQ(WorldDown(), f.down);
        EXPECT_EQ(WorldHeld(), f.held);
        EXPECT_EQ(WorldUp(), f.up);
        EXPECT_EQ(Input::mousePosition().x, f.x);
    }
}

TEST_F(InputTest, MovesInOneFrameGiveTheFramesDelta) {
    input.QueuePointerDown(100, 100);
    input.QueuePointerMove(120, 100);
    Frame();
    EXPECT_EQ(input.pointer().delta, vec2(20, 0));   // from the press, not from the old hover
    input.QueuePointerMove(130, 90);
    input.QueuePointerMove(150, 80);
    Frame();
    EXPECT_EQ(input.pointer().delta, vec2(30, -20));
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, vec2(150, 80));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The lifted touch still counts in its up frame, so that Ended can be read; one frame later
    // the count is 0 and index 0 throws.
    input.QueuePointerUp(150, 80);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// A stand-in for the UI: claims every press that lands in its rectangle (left half of the screen).
struct FakeUi : EngineSystem {
    explicit FakeUi(Engine& engine) : input(engine.System<Input>()) {}
    // Has to run after Input has updated the pointer for the same frame; a claim made any later
    // would let the world see the down.
    void BeginFrame() override {
        // Testing down rather than held means that a drag coming in from the right half is not
        // claimed.
        if (input.pointer().down && input.pointer().position.x < 540) input.ClaimPointer();
        if (input.pointer().held) sawHeld = true;
    }
    Input& input;
    bool sawHeld = false;
};

TEST_F(InputTest, AClaimedPressIsHiddenFromTheWorldUntilReleased) {
    auto& ui = engine.System<FakeUi>();
    input.QueuePointerDown(100, 100);
    Frame();
    EXPECT_TRUE(input.pointerClaimed());
    EXPECT_TRUE(input.pointer().down);
    EXPECT_FALSE(WorldDown());
    EXPECT_FALSE(WorldHeld());
    EXPECT_EQ(Input::touchCount(), 0);
    input.QueuePointerMove(900, 100);   // dragging off the element keeps the claim
    Frame();
    EXPECT_FALSE(WorldHeld());
    EXPECT_TRUE(ui.sawHeld);
    // The claim still stands in the up frame, which hides the up from the world too; it ends one
    // frame later.
    input.QueuePointerUp(900, 100);
    Frame();
    EXPECT_TRUE(input.pointer().up);
    EXPECT_FALSE(WorldUp());
    Frame();
    EXPECT_FALSE(input.pointerClaimed());

    // The next press lands outside the element: the world has it.
    input.QueuePointerDown(800, 100);
    Frame();
    EXPECT_FALSE(input.pointerClaimed());
    EXPECT_TRUE(WorldDown());
    input.QueuePointerUp(800, 100);
    Frame();
    EXPECT_TRUE(WorldUp());
}

TEST_F(InputTest, ALateClaimEndsTheWorldsPressWithAnUp) {
    input.QueuePointerDown(800, 100);
    Frame();
    EXPECT_TRUE(WorldDown());
    Frame();
    // The claim shows at once, with no frame in between: the world gets its up here, so a drag it
    // has begun is not left open.
    input.ClaimPointer();
    EXPECT_TRUE(WorldUp());
    EXPECT_FALSE(WorldHeld());
    Frame();
    EXPECT_FALSE(WorldUp());
    EXPECT_FALSE(WorldHeld());
    input.QueuePointerUp(800, 100);
    Frame();
    EXPECT_FALSE(WorldUp());   // already closed for the world
    Frame();
    EXPECT_FALSE(input.pointerClaimed());
}

TEST_F(InputTest, ClaimWithoutAPressDoesNothing) {
    Frame();
    input.ClaimPointer();
    EXPECT_FALSE(input.pointerClaimed());
}

TEST_F(InputTest, ThePointerHasOneOwnerAtATime) {
    input.QueuePointerDown(100, 100);
    Frame();
    input.QueueKey(Key::Right, true);   // the mouse holds it: keys do not steal it
    engine.RunFrames(5);
    EXPECT_FALSE(input.pointer().fromKeyboard);
    EXPECT_EQ(Input::mousePosition().x, 100);
    EXPECT_TRUE(Input::GetKey(Key::Right));
    input.QueuePointerUp(100, 100);
    Frame();
    EXPECT_TRUE(WorldUp());
    Frame();   // the held key now presses the virtual pointer
    EXPECT_TRUE(WorldDown());
    EXPECT_TRUE(input.pointer().fromKeyboard);
    input.QueuePointerDown(10, 10);   // and the mouse waits its turn
    input.QueuePointerMove(20, 20);
    Frame();
    // x is 549, one step from the centre, and not the 10 or 20 of the queued mouse events.
    EXPECT_NEAR(Input::mousePosition().x, 540 + kStep, 0.01f);
    input.QueueKey(Key::Right, false);
    Frame();
    EXPECT_TRUE(WorldUp());
}

// Press and release arrive together but are spread over two frames: the first reports down and
// held, the second up and no longer held. Code that polls once per frame still sees the tap.
TEST_F(InputTest, KeysChangeOncePerFrame) {
    input.QueueKey(Key::Escape, true);
    input.QueueKey(Key::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputTest, TextIsPrintableAndLastsOneFrame) {
    input.QueueText("h\xC3\xA9");
    // Backspace and newline are dropped, and the rest joins the text already queued for this
    // frame.
    input.QueueText("\b\n!");
    Frame();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9!");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

// Outside a text field A would drag the virtual pointer and Space would tap it. With text input
// active the keys still read as held but press nothing.
TEST_F(InputTest, TypingIntoAFieldDoesNotSteer) {
    input.SetTextInputActive(true);
    input.QueueKey(Key::A, true);
    input.QueueKey(Key::Space, true);
    engine.RunFrames(3);
    EXPECT_TRUE(Input::GetKey(Key::A));
    EXPECT_FALSE(WorldHeld());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.QueueKey(Key::Right, true);
    input.QueueKey(Key::Escape, true);
    engine.RunFrames(3);
    input.QueueReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_TRUE(WorldUp());

    input.QueuePointerDown(5, 5);
    Frame();
    // The mouse is let go as well, at its last position, since the call carries none.
    input.QueueReleaseAll();
    Frame();
    EXPECT_TRUE(WorldUp());
    EXPECT_EQ(Input::mousePosition(), vec3(5, 5, 0));
}

TEST(InputLog, PressesAndReleasesAreLogLines) {
    Engine engine;
    Input& input = engine.System<Input>();
    test::LogCapture log;
    input.QueuePointerDown(10.4f, 20.6f);
    input.QueuePointerMove(30, 20);
    engine.RunFrames(1);
    input.ClaimPointer();
    input.QueuePointerUp(30, 20);
    engine.RunFrames(1);
    // Coordinates are rounded to whole pixels, 10.4 to 10 and 20.6 to 21. The move writes no line
    // of its own but shows in the position of the claim.
    EXPECT_EQ(log.all(), (std::vector<std::string>{"pointer down 10 21", "pointer claimed 30 20", "pointer up 30 20"}));
}

TEST(Screen, HeadlessSizeAndBackendResize) {
    Engine engine;
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::width(), 800);
    // FlipY measures from the opposite edge, so 0 maps to the full height, now 600 and no longer
    // 1920.
    EXPECT_EQ(engine.System<Input>().FlipY(0), 600);
}

}  // namespace
}  // namespace rw
