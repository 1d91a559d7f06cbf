// A burst of pictures on the interface: made when it plays, flying out and falling, fading,
// and gone at the end of its life.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_particles.h"
#include "support/world.h"

namespace rw {
namespace {

// Plays UIParticles on an object with a RectTransform and reads the burst from its children, one
// Image object for each living particle. A burst comes with the first frame, after Play(), or when
// the object is shown again. Its children go when their life ends or the object is switched off.
class UIParticlesTest : public test::WorldTest {};

TEST_F(UIParticlesTest, ABurstFliesOutFadesAndIsGoneAtTheEndOfItsLife) {
    SceneObject& object = engine.CreateObject("Burst");
    object.AddComponent<RectTransform>();
    auto& burst = object.AddComponent<UIParticles>();
    burst.count = 12;
    burst.lifetime = 1.0f;
    burst.gravity = -1000;
    burst.colors = {{1, 0.8f, 0.2f, 1}};
    EXPECT_EQ(burst.alive(), 0);
    engine.RunFrames(1);  // before its first frame it plays
    EXPECT_EQ(burst.alive(), 12);
    ASSERT_EQ(object.transform().childCount(), 12u);
    // Halfway through the one-second life, so alpha has dropped from 1; the 0.6 s further on makes
    // 1.1 s, past the end.
    engine.RunSeconds(0.5f);
    EXPECT_EQ(burst.alive(), 12);
    float far = 0, alpha = 1;
    for (Transform* child : object.transform().children()) {
        far = std::max(far, glm::length(vec2(child->sceneObject().GetComponent<RectTransform>()->anchoredPosition())));
        alpha = std::min(alpha, child->sceneObject().GetComponent<Image>()->color.a);
    }
    EXPECT_GT(far, 100.0f);
    EXPECT_LT(alpha, 0.6f);
    engine.RunSeconds(0.6f);
    EXPECT_EQ(burst.alive(), 0);
    EXPECT_EQ(object.transform().childCount(), 0u);
}

TEST_F(UIParticlesTest, PlayingAgainStartsAFreshBurstAndDisablingClearsIt) {
    SceneObject& object = engine.CreateObject("Burst");
    object.AddComponent<RectTransform>();
    auto& burst = object.AddComponent<UIParticles>();
    burst.count = 5;
    engine.RunSeconds(0.2f);
    // Five alive afterwards, not ten: the new burst does not pile up on the old.
    burst.Play();
    engine.RunFrames(1);
    EXPECT_EQ(burst.alive(), 5);
    EXPECT_EQ(object.transform().childCount(), 5u);
    object.SetActive(false);
    engine.RunFrames(1);
    EXPECT_EQ(burst.alive(), 0);
    EXPECT_EQ(object.transform().childCount(), 0u);
    object.SetActive(true);  // shown again: a new burst
    // No frame runs in between, so showing the object must make the burst at once.
    EXPECT_EQ(burst.alive(), 5);
}

}  // namespace
}  // namespace rw
