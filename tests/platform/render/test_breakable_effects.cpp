// Effects built from primitives: text shown in the world, pieces that burst apart and fade,
// crack lines on a surface.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/breakable_pieces.h"
#include "platform/render/crack_decal.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_sprite.h"
#include "platform/render/text_style.h"
#include "platform/render/world_text.h"
#include "support/world.h"

namespace rw {
namespace {

// Runs each effect in the fixture's engine and checks its visible result: the sprite a renderer
// holds, where pieces stand, how far they have faded. Text passes from WorldText to a
// SpriteRenderer's sprite, which TextSprites::Shared() maps back to the text and style it shows.
// BreakablePieces has its bodies as soon as Build returns, but motion and fading need frames to
// run. TextStyles::Shared() is reached outside the engine, so the test that adds a style clears
// the store.
class EffectsTest : public test::WorldTest {};

TEST_F(EffectsTest, WorldTextShowsEachTextAsOneSharedSpriteInItsStyle) {
    SceneObject& a = engine.CreateObject("a");
    auto& spriteA = a.AddComponent<SpriteRenderer>();
    // With no target set, the text lands on the SpriteRenderer of its own object.
    auto& textA = a.AddComponent<WorldText>();
    textA.style.fontSize = 140;
    SceneObject& b = engine.CreateObject("b");
    auto& spriteB = engine.CreateObject("label").AddComponent<SpriteRenderer>();
    auto& textB = b.AddComponent<WorldText>();
    textB.target = &spriteB;  // a renderer on another object
    textB.style.fontSize = 140;

    textA.SetText("10");
    textB.SetText("10");
    EXPECT_EQ(spriteA.sprite, spriteB.sprite);
    const TextSprite* ten = TextSprites::Shared().Find(spriteA.sprite);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->text, "10");
    EXPECT_EQ(ten->style.fontSize, 140);
    // Copied as a number, so the later check compares with this drawing and not with whatever the
    // entry holds by then.
    const uint64_t drawn = ten->revision;

    textA.SetText("8");
    EXPECT_NE(spriteA.sprite, spriteB.sprite);
    EXPECT_EQ(TextSprites::Shared().Find(spriteA.sprite)->text, "8");
    // Back to a number shown before: the same picture, not drawn again.
    textA.SetText("10");
    EXPECT_EQ(TextSprites::Shared().Find(spriteA.sprite)->revision, drawn);
    EXPECT_EQ(textA.text(), "10");
}

TEST_F(EffectsTest, WorldTextTakesANamedStyleOverItsOwn) {
    TextStyle named;
    named.fontSize = 33;
    TextStyles::Shared().Add("wallNumber", named);
    auto& sprite = engine.CreateObject("w").AddComponent<SpriteRenderer>();
    auto& text = sprite.sceneObject().AddComponent<WorldText>();
    text.styleName = "wallNumber";
    text.style.fontSize = 99;
    text.SetText("4");
    EXPECT_EQ(TextSprites::Shared().Find(sprite.sprite)->style.fontSize, 33);
    TextStyles::Shared().Clear();
}

TEST_F(EffectsTest, PiecesFillTheBoxAndRestUntilTheyBreak) {
    // Size over cuts is 3/3, 2/2 and 1/1, so the 3 * 2 * 1 = 6 pieces are unit cubes, and without
    // a gap they fill the box exactly.
    BreakablePieces& pieces = BreakablePieces::Build({.size = {3, 2, 1}, .cuts = {3, 2, 1}, .gap = 0});
    ASSERT_EQ(pieces.pieces().size(), 6u);
    // Starts inverted so that the first piece sets both corners. In x the centres are -1, 0 and 1,
    // which half a unit either side widens to -1.5 and 1.5.
    vec3 lo(1e9f), hi(-1e9f);
    for (auto& body : pieces.pieces()) {
        EXPECT_TRUE(body->isKinematic);
        const vec3 p = body->transform().position(), s = body->transform().lossyScale();
        EXPECT_EQ(s, vec3(1, 1, 1));
        lo = glm::min(lo, p - s * 0.5f);
        hi = glm::max(hi, p + s * 0.5f);
    }
    EXPECT_EQ(lo, vec3(-1.5f, -1, -0.5f));
    EXPECT_EQ(hi, vec3(1.5f, 1, 0.5f));
    engine.RunFrames(30);
    for (auto& body : pieces.pieces()) EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(pieces.broken());
}

TEST_F(EffectsTest, BrokenPiecesFlyOutFallAndFadeAway) {
    BreakablePieces& pieces = BreakablePieces::Build({.size = {2, 2, 2}, .cuts = {2, 2, 2}});
    pieces.fadeDelay = 0.5f;
    pieces.fadeTime = 0.5f;
    std::vector<vec3> before;
    for (auto& body : pieces.pieces()) before.push_back(body->transform().position());
    pieces.Break(vec3(0, -1, 0));
    pieces.Break(vec3(0, -1, 0));  // once only
    // At 1/60 s a frame this is 0.2 s, before the fade. The next 0.6 s reaches 0.8 s, inside the
    // fade from 0.5 to 1.0 s, and the last 0.5 s passes its end.
    engine.RunFrames(12);
    for (size_t i = 0; i < before.size(); ++i) {
        Rigidbody& body = *pieces.pieces()[i];
        EXPECT_FALSE(body.isKinematic);
        // Away from the point across the ground, never pushed into it.
        const vec3 moved = body.transform().position() - before[i];
        // The burst point has x and z of 0, so a piece's starting x and z already point away from
        // it. Two cuts an axis leave no piece at the centre, where the product would be 0.
        EXPECT_GT(glm::dot(vec2(moved.x, moved.z), vec2(before[i].x, before[i].z)), 0) << i;
    }
    engine.RunSeconds(0.6f);
    auto* mesh = pieces.pieces()[0]->sceneObject().GetComponent<MeshRenderer>();
    EXPECT_LT(mesh->material.color.a, 1);
    engine.RunSeconds(0.5f);
    for (auto& body : pieces.pieces()) EXPECT_FALSE(body->sceneObject().activeSelf());
}

TEST_F(EffectsTest, AnEffectThatBreaksOnStartBurstsWhenFirstShown) {
    BreakablePieces& pieces = BreakablePieces::Build({.cuts = {2, 1, 1}});
    pieces.breakOnStart = true;
    // Hidden before any frame has run, so the start that sets off the burst is still to come.
    pieces.sceneObject().SetActive(false);
    engine.RunFrames(5);
    EXPECT_FALSE(pieces.broken());
    pieces.sceneObject().SetActive(true);
    engine.RunFrames(2);
    EXPECT_TRUE(pieces.broken());
}

TEST_F(EffectsTest, ACracksStrokesStayWithinItsRadiusAndASeedDrawsTheSameCrack) {
    auto strokes = [&](uint32_t seed) {
        SceneObject& crack = MakeCrackDecal({.rays = 6, .radius = 1.5f, .seed = seed});
        std::vector<vec3> ends;
        for (Transform* s : crack.transform().children()) {
            const float half = s->localScale().z * 0.5f;
            // A stroke's length is its z scale, so its ends lie half of that either way along its
            // turned z axis.
            const vec3 along = s->localRotation() * vec3(0, 0, half);
            ends.push_back(s->localPosition() + along);
            ends.push_back(s->localPosition() - along);
            EXPECT_NEAR(s->localPosition().y, 0.02f, 1e-6f);  // just above the surface
        }
        return ends;
    };
    const std::vector<vec3> a = strokes(5);
    EXPECT_GE(a.size(), 2u * 12);  // two strokes a ray at least
    for (const vec3& e : a) EXPECT_LE(std::hypot(e.x, e.z), 1.5f + 1e-4f);
    // Compared exactly and in order, so one seed must give the same strokes in the same child
    // order.
    EXPECT_EQ(strokes(5), a);
    EXPECT_NE(strokes(6), a);
}

}  // namespace
}  // namespace rw
