#pragma once
// Tweens of rendering values, targeting the component (so Tweens::Kill(&renderer) ends them).
#include "platform/engine/tween.h"

namespace rw {

class Renderer;
class SpriteRenderer;
class SkinnedMeshRenderer;

namespace Tweens {

// The material colour of a mesh, skinned mesh or sprite renderer's material.
Tween Color(Renderer& renderer, vec4 to, float duration);
Tween Fade(Renderer& renderer, float alpha, float duration);
// A sprite renderer's own colour.
Tween Color(SpriteRenderer& sprite, vec4 to, float duration);
Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
// One blend-shape weight (0..100).
Tween BlendShape(SkinnedMeshRenderer& mesh, int index, float to, float duration);

}  // namespace Tweens
}  // namespace rw
