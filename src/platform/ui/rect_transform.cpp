/*
 * Computes rectangles from anchors, pivot and sizeDelta, walking up through the parents, and
 * writes the resulting pivot position into the transform. The transform may also be moved
 * directly: Sync compares it with the last written position and converts a move back into an
 * anchored position. A canvas without a parent rectangle is instead centred on the screen and
 * scaled. Hit tests and corners use the transform's world matrix, so they depend on ApplyLayout
 * having run.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace rw {
namespace {

// A canvas with no rectangle above it takes the whole screen.
Canvas* ScreenRootCanvas(const RectTransform& rt) {
    if (rt.parentRect()) return nullptr;
    return rt.GetComponent<Canvas>();
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->sceneObject().GetComponent<RectTransform>() : nullptr;
}

vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->rect().size() : vec2(0);
}

Rect RectTransform::rect() const {
    vec2 size;
    vec2 piv = pivot;
    if (Canvas* c = ScreenRootCanvas(*this)) {
        size = c->canvasSize();
        piv = vec2(0.5f);
    } else {
        // With a parent 1080 wide, anchors 0 to 1 and a sizeDelta of -40 give 1040; equal anchors
        // leave sizeDelta alone as the size.
        size = ParentSize() * (anchorMax - anchorMin) + sizeDelta;
    }
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return vec2(0);
    Rect pr = p->rect();
    vec2 aMin = pr.min() + anchorMin * pr.size();
    vec2 aMax = pr.min() + anchorMax * pr.size();
    // The pivot picks the point between the anchors: in a parent spanning -500 to 500, anchors 0
    // and 0.5 lie at -500 and 0, and pivot 0.25 gives -375.
    return aMin + (aMax - aMin) * pivot;
}

void RectTransform::Sync() const {
    vec2 lp = vec2(transform().localPosition());
    if (!hasWritten_) {
        // Untouched, the anchored position is zero; a transform placed by hand keeps its place.
        anchored_ = lp == vec2(0) ? vec2(0) : lp - AnchorReference();
        written_ = lp;
        hasWritten_ = true;
        return;
    }
    if (lp != written_) {
        anchored_ = lp - AnchorReference();
        written_ = lp;
    }
}

vec2 RectTransform::anchoredPosition() const {
    if (ScreenRootCanvas(*this)) return vec2(0);
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(vec2 position) {
    anchored_ = position;
    hasWritten_ = true;
    written_ = vec2(std::nanf(""));  // forces the write below
    ApplyLayout();
}

void RectTransform::Stretch() {
    anchorMin = vec2(0);
    anchorMax = vec2(1);
    pivot = vec2(0.5f);
    sizeDelta = vec2(0);
    SetAnchoredPosition(vec2(0));
}

void RectTransform::ApplyLayout() {
    Transform& t = transform();
    if (Canvas* c = ScreenRootCanvas(*this)) {
        const float s = c->scaleFactor();
        const vec3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0);
        // Under a parent the world position must be set, since a local one would be shifted by the
        // parent.
        if (t.parent()) {
            if (t.position() != centre) t.SetPosition(centre);
        } else if (t.localPosition() != centre) {
            t.SetLocalPosition(centre);
        }
        if (t.localScale() != vec3(s, s, 1)) t.SetLocalScale(vec3(s, s, 1));
        return;
    }
    // NaN differs from every position, so Sync would take it for an outside move and replace the
    // new anchored_ with one derived from the old localPosition.
    if (!std::isnan(written_.x)) Sync();  // NaN: SetAnchoredPosition just set the value
    const vec2 lp = AnchorReference() + anchored_;
    const vec3 cur = t.localPosition();
    // Layout owns x and y only; z keeps whatever the transform had.
    if (vec2(cur) != lp) t.SetLocalPosition(vec3(lp, cur.z));
    written_ = lp;
    hasWritten_ = true;
}

void RectTransform::GetWorldCorners(vec3 corners[4]) const {
    Rect r = rect();
    const mat4& m = transform().localToWorld();
    corners[0] = vec3(m * vec4(r.xMin(), r.yMin(), 0, 1));
    corners[1] = vec3(m * vec4(r.xMin(), r.yMax(), 0, 1));
    corners[2] = vec3(m * vec4(r.xMax(), r.yMax(), 0, 1));
    corners[3] = vec3(m * vec4(r.xMax(), r.yMin(), 0, 1));
}

Rect RectTransform::screenRect() const {
    vec3 c[4];
    GetWorldCorners(c);
    vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, vec2(c[i]));
        hi = glm::max(hi, vec2(c[i]));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(vec2 p) const {
    // Solve in the plane of the element: a card flipped to zero width is hit nowhere.
    const mat4& m = transform().localToWorld();
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-8f) return false;
    const vec2 q = p - vec2(m[3][0], m[3][1]);
    // Inverts the 2x2 part of the matrix. With scale 2 and origin (100, 100), the point (120, 100)
    // gives q (20, 0), det 4 and local (10, 0).
    const vec2 local((d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det);
    return rect().Contains(local);
}

}  // namespace rw
