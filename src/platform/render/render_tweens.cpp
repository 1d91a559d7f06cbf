/*
 * Builds each tween from a getter and a setter that work directly on the component. The lambdas
 * hold a plain pointer, which does not keep the component alive.
 */
#include "platform/render/render_tweens.h"

#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace rw::Tweens {

Tween Color(Renderer& r, vec4 to, float duration) {
    Renderer* p = &r;
    return To([p] { return p->material.color; }, [p](vec4 c) { p->material.color = c; }, to, duration, p);
}

// Writes alpha alone and leaves red, green and blue to others; a Color tween on the same renderer
// writes alpha too.
Tween Fade(Renderer& r, float alpha, float duration) {
    Renderer* p = &r;
    return To([p] { return p->material.color.a; }, [p](float a) { p->material.color.a = a; }, alpha, duration, p);
}

Tween Color(SpriteRenderer& s, vec4 to, float duration) {
    SpriteRenderer* p = &s;
    return To([p] { return p->color; }, [p](vec4 c) { p->color = c; }, to, duration, p);
}

Tween Fade(SpriteRenderer& s, float alpha, float duration) {
    SpriteRenderer* p = &s;
    return To([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration, p);
}

// The setter clamps each step to 0..100. A wrong index reads as 0 and logs a warning on every
// write.
Tween BlendShape(SkinnedMeshRenderer& m, int index, float to, float duration) {
    SkinnedMeshRenderer* p = &m;
    return To([p, index] { return p->GetBlendShapeWeight(index); },
              [p, index](float w) { p->SetBlendShapeWeight(index, w); }, to, duration, p);
}

}  // namespace rw::Tweens
