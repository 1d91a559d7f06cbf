// Hit order, canvas scaling and pointer delivery of the UI system, driven through Input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/world.h"

namespace rw {
namespace {

class UITest : public test::WorldTest {
protected:
    void SetUp() override { input().SetScreenSize(1080, 1920); }

    Input& input() { return engine.System<Input>(); }
    UISystem& ui() { return engine.System<UISystem>(); }

    Canvas& MakeCanvas(const std::string& name, int order = 0) {
        SceneObject& o = engine.CreateObject(name);
        Canvas& c = o.AddComponent<Canvas>();
        c.sortingOrder = order;
        return c;
    }

    // A centred element of the given size and anchored position.
    Image& MakeImage(const std::string& name, Transform& parent, vec2 pos, vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return o.AddComponent<Image>();
    }

    void Tap(vec2 p) {
        input().QueuePointerDown(p.x, p.y);
        engine.RunFrames(1);
        input().QueuePointerUp(p.x, p.y);
        engine.RunFrames(1);
    }

    void PressKey(Key k) {
        input().QueueKey(k, true);
        engine.RunFrames(1);
        input().QueueKey(k, false);
        engine.RunFrames(1);
    }

    std::string HitName(vec2 p) {
        Graphic* g = ui().Raycast(p);
        return g ? g->name() : "none";
    }
};

TEST_F(UITest, TopmostElementIsHit) {
    // Screen 1080x1920 at scale 1: canvas units are pixels, the centre is (540, 960).
    Canvas& low = MakeCanvas("low", 0);
    Canvas& high = MakeCanvas("high", 5);
    Image& back = MakeImage("back", low.transform(), {0, 0}, {600, 600});
    Image& front = MakeImage("front", low.transform(), {100, 0}, {200, 200});
    Image& child = MakeImage("child", back.transform(), {-200, 0}, {100, 100});
    Image& overlay = MakeImage("overlay", high.transform(), {0, 300}, {200, 200});
    Image& ghost = MakeImage("ghost", high.transform(), {-200, -200}, {300, 300});
    ghost.raycastTarget = false;
    Image& hidden = MakeImage("hidden", high.transform(), {200, -200}, {100, 100});
    hidden.sceneObject().SetActive(false);
    (void)front; (void)child; (void)overlay;

    struct Case { vec2 point; const char* expect; };
    const Case cases[] = {
        {{490, 960}, "back"},          // only the back panel
        {{640, 960}, "front"},         // a later sibling is over an earlier one
        {{340, 960}, "child"},         // a child is over its parent
        {{540, 1260}, "overlay"},      // a higher sortingOrder wins even though created later
        {{540, 1160}, "overlay"},      // overlap of back and overlay: the higher canvas
        {{340, 760}, "back"},          // raycastTarget off lets the press through
        {{740, 760}, "back"},          // an inactive element is not hit
        {{100, 100}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(c.point), c.expect) << c.point.x << "," << c.point.y;

    // Lowering the overlay canvas below puts the back panel on top in the overlap.
    high.sortingOrder = -1;
    EXPECT_EQ(HitName({540, 1160}), "back");
    // Moving a sibling first in the hierarchy puts it under the other.
    high.sortingOrder = 5;
    front.transform().SetSiblingIndex(0);
    EXPECT_EQ(HitName({640, 960}), "back");
}

TEST_F(UITest, CanvasScalesReferenceLayoutToWindow) {
    Canvas& canvas = MakeCanvas("canvas");
    SceneObject& o = engine.CreateObject("bar", &canvas.transform());
    RectTransform& bar = o.AddComponent<RectTransform>();
    // A bar across the top: stretched in x with 40 units of margin, 100 high, 50 below the top.
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {-80, 100};
    bar.SetAnchoredPosition({0, -50});

    struct Case { int w, h; float scale; Rect expect; };
    const Case cases[] = {
        {1080, 1920, 1.0f, {40, 1770, 1000, 100}},
        {540, 960, 0.5f, {20, 885, 500, 50}},
        // Wider than the reference: the height decides and the canvas grows sideways.
        {1920, 1080, 0.5625f, {22.5f, 995.625f, 1875, 56.25f}},
        // Taller: the width decides.
        {720, 1920, 0.6667f, {26.67f, 1820.0f, 666.67f, 66.67f}},
    };
    for (const Case& c : cases) {
        input().SetScreenSize(c.w, c.h);
        engine.RunFrames(1);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h;
        Rect r = bar.screenRect();
        EXPECT_NEAR(r.x, c.expect.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expect.y, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.expect.width, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.expect.height, 0.05f) << c.w << "x" << c.h;
        EXPECT_EQ(bar.anchoredPosition(), vec2(0, -50));
    }
}

TEST_F(UITest, AnchoredPositionFollowsTransformAndBack) {
    Canvas& canvas = MakeCanvas("canvas");
    Image& img = MakeImage("img", canvas.transform(), {0, 0}, {100, 100});
    RectTransform& rt = *img.rectTransform();
    rt.anchorMin = rt.anchorMax = {0, 0};  // bottom-left corner of the canvas
    rt.SetAnchoredPosition({100, 200});
    EXPECT_EQ(vec2(rt.transform().position()), vec2(100, 200));
    // Moved by its transform (as a tween of the world position would): the anchored position follows.
    rt.transform().SetPosition({300, 400, 0});
    EXPECT_NEAR(rt.anchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 400, 1e-3f);
    // A scaled-down element is hit only inside its smaller rectangle.
    rt.transform().SetLocalScale(vec3(0.5f));
    EXPECT_TRUE(rt.ContainsScreenPoint({320, 420}));
    EXPECT_FALSE(rt.ContainsScreenPoint({340, 440}));
    rt.transform().SetLocalScale(vec3(0, 1, 1));  // a card turned edge-on
    EXPECT_FALSE(rt.ContainsScreenPoint({300, 400}));
}

struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down " + name()); }
    void OnPointerUp(PointerEventData& d) override { log->push_back("up " + name() + " dx " + std::to_string(int(d.delta.x))); }
    void OnDrag(PointerEventData& d) override { log->push_back("drag " + name() + " " + std::to_string(int(d.delta.x))); }
};

TEST_F(UITest, ButtonClickRunsListenersAndClaimsThePointer) {
    Canvas& canvas = MakeCanvas("canvas");
    Image& img = MakeImage("button", canvas.transform(), {0, 0}, {300, 150});
    Button& button = img.sceneObject().AddComponent<Button>();
    int clicks = 0;
    ScopedConnection counting = button.onClick.ConnectScoped([&] { ++clicks; });

    input().QueuePointerDown(540, 960);
    engine.RunFrames(1);
    EXPECT_TRUE(input().pointerClaimed());
    EXPECT_FALSE(input().mouseButtonDown(0));  // the world does not see the press
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(img.tint(), button.colors.pressedColor);
    input().QueuePointerUp(540, 960);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());

    // Released elsewhere: no click. Not interactable: no click, disabled look.
    input().QueuePointerDown(540, 960);
    engine.RunFrames(1);
    input().QueuePointerUp(100, 100);
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    EXPECT_EQ(img.tint(), button.colors.disabledColor);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    button.onClick.DisconnectAll();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // A press on empty screen reaches the world.
    input().QueuePointerDown(100, 100);
    engine.RunFrames(1);
    EXPECT_FALSE(input().pointerClaimed());
    EXPECT_TRUE(input().mouseButtonDown(0));
    EXPECT_FALSE(ui().IsPointerOverUI());
    input().QueuePointerUp(100, 100);
    engine.RunFrames(1);
}

TEST_F(UITest, AnUpHandlerMayDestroyTheElementUnderThePointerAtOnce) {
    struct DropsLabel : Component, IPointerUpHandler {
        void OnPointerUp(PointerEventData&) override {
            if (!transform().children().empty()) {
                Engine::Current().DestroyImmediate(transform().children()[0]->sceneObject());
            }
        }
    };
    Canvas& canvas = MakeCanvas("canvas");
    Image& back = MakeImage("button", canvas.transform(), {0, 0}, {300, 150});
    Button& button = back.sceneObject().AddComponent<Button>();
    back.sceneObject().AddComponent<DropsLabel>();
    MakeImage("label", back.transform(), {0, 0}, {300, 150});  // the hit, above its button
    int clicks = 0;
    ScopedConnection counting = button.onClick.ConnectScoped([&] { ++clicks; });
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);  // released over nothing that is still there
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, PressDragAndReleaseGoToTheHandlerAboveThePressedElement) {
    std::vector<std::string> log;
    Canvas& canvas = MakeCanvas("canvas");
    Image& panel = MakeImage("panel", canvas.transform(), {0, 0}, {800, 800});
    panel.sceneObject().AddComponent<Recorder>().log = &log;
    Image& label = MakeImage("label", panel.transform(), {0, 0}, {200, 100});  // no handler of its own
    (void)label;

    input().QueuePointerDown(540, 960);
    engine.RunFrames(1);
    input().QueuePointerMove(560, 960);
    engine.RunFrames(1);
    input().QueuePointerMove(600, 960);
    engine.RunFrames(1);
    engine.RunFrames(1);
    input().QueuePointerUp(600, 960);  // the up frame itself does not move: dx is the last movement
    engine.RunFrames(1);
    input().QueuePointerDown(540, 960);
    engine.RunFrames(1);
    input().QueuePointerUp(1000, 100);  // released outside: the up still goes to the panel
    engine.RunFrames(1);
    const std::vector<std::string> expect = {"down panel", "drag panel 20", "drag panel 40", "up panel dx 40",
                                             "down panel", "up panel dx 460"};
    EXPECT_EQ(log, expect);
}

TEST_F(UITest, InputFieldTakesTypingUntilEnter) {
    Canvas& canvas = MakeCanvas("canvas");
    Image& box = MakeImage("field", canvas.transform(), {0, 0}, {600, 120});
    Image& textImg = MakeImage("text", box.transform(), {0, 0}, {600, 120});
    textImg.SetEnabled(false);
    Text& label = textImg.sceneObject().AddComponent<Text>();
    InputField& field = box.sceneObject().AddComponent<InputField>();
    field.textComponent = &label;
    field.characterLimit = 5;
    std::vector<std::string> changes, ends;
    ScopedConnection changing =
        field.onValueChanged.ConnectScoped([&](const std::string& s) { changes.push_back(s); });
    ScopedConnection ending = field.onEndEdit.ConnectScoped([&](const std::string& s) { ends.push_back(s); });

    Tap({540, 960});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(input().textInputActive()) << "letters typed into the field must not steer";
    input().QueueText("h\xC3\xA9llo!");  // "héllo!": six characters, seven bytes
    engine.RunFrames(1);
    EXPECT_EQ(field.text(), "h\xC3\xA9llo");
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(field.text(), "h\xC3\xA9l");
    PressKey(Key::Enter);
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(input().textInputActive());
    EXPECT_EQ(label.text, "h\xC3\xA9l");
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9llo", "h\xC3\xA9ll", "h\xC3\xA9l"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9l"}));

    // A press elsewhere ends an edit too.
    Tap({540, 960});
    EXPECT_TRUE(field.isFocused());
    Tap({100, 100});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
}  // namespace rw
