// UI values driven by tweens, and their targets.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace rw {
namespace {

TEST(UITweensTest, DriveFillPositionSizeAndColourToTheirEnds) {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& o = engine.CreateObject("bar", &canvas.transform());
    RectTransform& rt = o.AddComponent<RectTransform>();
    Image& img = o.AddComponent<Image>();
    img.type = ImageType::Filled;
    img.SetFillAmount(0);

    // This tween gets 0.2 s while the other three get 0.5 s, so the two frames below have to end
    // well before 0.2 s for the checks between 0 and 1 to hold.
    Tweens::FillAmount(img, 1.4f, 0.2f);  // beyond 1: the image keeps it at 1
    Tweens::AnchorPosX(rt, -2000, 0.5f);
    Tweens::SizeDelta(rt, {300, 40}, 0.5f);
    Tweens::Fade(img, 0, 0.5f);
    engine.RunFrames(2);
    EXPECT_GT(img.fillAmount(), 0);
    EXPECT_LT(img.fillAmount(), 1);
    EXPECT_LT(rt.anchoredPosition().x, 0);
    engine.RunSeconds(0.6f);
    EXPECT_EQ(img.fillAmount(), 1);
    EXPECT_EQ(rt.anchoredPosition(), vec2(-2000, 0));
    // The anchored position counts from the anchor, which lies at (540, 960) on this canvas, so x
    // becomes 540 - 2000 = -1460.
    EXPECT_EQ(vec2(rt.transform().position()), vec2(540 - 2000, 960));
    EXPECT_EQ(rt.sizeDelta, vec2(300, 40));
    EXPECT_EQ(img.color.a, 0);

    // Killing by the image ends its tweens and no others.
    Tweens::Color(img, {1, 0, 0, 1}, 1);
    Tweens::AnchorPosY(rt, 300, 1);
    engine.RunSeconds(0.2f);
    // Kill returns how many tweens it ended: one, because the earlier fill and fade have finished
    // and the Y tween has rt as its target.
    EXPECT_EQ(Tweens::Kill(&img), 1);
    const vec4 frozen = img.color;
    engine.RunSeconds(1);
    EXPECT_EQ(img.color, frozen);
    // The Y tween has had 0.2 + 1 = 1.2 s by now, more than its 1 s.
    EXPECT_EQ(rt.anchoredPosition().y, 300);
}

}  // namespace
}  // namespace rw
