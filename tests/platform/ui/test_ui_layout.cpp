// A scrolling list as the shop's pages use it: rows stacked by a vertical layout group, a mask
// that hides and ignores what lies outside the viewport, and dragging that scrolls within range.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "support/world.h"

namespace rw {
namespace {

class UILayoutTest : public test::WorldTest {
protected:
    void SetUp() override {
        engine.System<Input>().SetScreenSize(1080, 1920);
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        viewport = &Element("Viewport", canvas->transform(), {0, 0}, {600, 400});
        viewport->AddComponent<Image>().color = {1, 1, 1, 0};
        content = &Element("Content", viewport->transform(), {0, 0}, {600, 0});
        auto& layout = content->AddComponent<VerticalLayoutGroup>();
        layout.spacing = 20;
        layout.fitHeight = true;
        for (int i = 0; i < 5; ++i) Element("Row" + std::to_string(i), content->transform(), {0, 0}, {500, 100}).AddComponent<Image>();
    }
    SceneObject& Element(const std::string& name, Transform& parent, vec2 at, vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(at);
        return o;
    }
    float RowY(int i) {
        return content->transform().GetChild(static_cast<size_t>(i))->sceneObject().GetComponent<RectTransform>()->anchoredPosition().y;
    }
    std::string Hit(vec2 p) {
        engine.System<UISystem>().Layout();
        Graphic* g = engine.System<UISystem>().Raycast(p);
        return g ? g->sceneObject().name() : "none";
    }
    SceneObject* canvas = nullptr;
    SceneObject* viewport = nullptr;
    SceneObject* content = nullptr;
};

TEST_F(UILayoutTest, RowsStackFromTheTopWithTheirSpacing) {
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->sizeDelta.y, 5 * 100 + 4 * 20);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(RowY(i), 290 - 50 - 120.0f * static_cast<float>(i)) << i;
    // An inactive row leaves no gap.
    content->transform().GetChild(1)->sceneObject().SetActive(false);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(RowY(2), 230 - 50 - 120);  // the content shrank to four rows
}

TEST_F(UILayoutTest, TheMaskHidesWhatLiesOutsideTheViewportFromThePointer) {
    engine.RunFrames(1);
    auto& scroll = viewport->AddComponent<ScrollRect>();
    scroll.content = content->GetComponent<RectTransform>();
    scroll.ScrollBy(0);
    engine.RunFrames(1);
    const vec2 centre{540, 960};
    // The content's top at the viewport's top: row 4's centre lies 330 below the centre, past
    // the viewport's bottom edge at 200.
    const vec2 row4 = centre + vec2(0, -330);
    EXPECT_EQ(Hit(row4), "Row4");
    viewport->AddComponent<RectMask>();
    EXPECT_EQ(Hit(row4), "none");
    EXPECT_EQ(Hit(centre + vec2(0, 150)), "Row0");
}

TEST_F(UILayoutTest, DraggingScrollsWithinTheContentsRange) {
    engine.RunFrames(1);
    auto& scroll = viewport->AddComponent<ScrollRect>();
    scroll.content = content->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(scroll.Range(), 580 - 400);
    PointerEventData drag;
    drag.delta = {0, 100};
    scroll.OnDrag(drag);
    EXPECT_NEAR(scroll.Offset(), 100, 1e-3);
    drag.delta = {0, 500};
    scroll.OnDrag(drag);
    EXPECT_NEAR(scroll.Offset(), 180, 1e-3);  // no gap at the bottom
    drag.delta = {0, -1000};
    scroll.OnDrag(drag);
    EXPECT_NEAR(scroll.Offset(), 0, 1e-3);  // nor at the top
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().y, 200 - 290, 1e-3);
}

}  // namespace
}  // namespace rw
