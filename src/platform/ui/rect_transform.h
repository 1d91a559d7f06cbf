#pragma once
// RectTransform: the layout of a UI element inside its parent's rectangle.
//
// Anchors (fractions of the parent's rectangle) give a reference area; sizeDelta is added to its
// size; anchoredPosition places the pivot relative to the anchors' reference point. The
// element's transform keeps the result in localPosition (so rotation, scale and the parent chain
// are the transform's), and moving the transform moves anchoredPosition with it.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    vec2 min() const { return {x, y}; }
    vec2 max() const { return {x + width, y + height}; }
    vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    vec2 size() const { return {width, height}; }
    bool Contains(vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 sizeDelta{100, 100};

    vec2 anchoredPosition() const;
    void SetAnchoredPosition(vec2 position);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    // Fills the parent (anchors 0..1, no size delta, centred).
    void Stretch();

    // The rectangle in the element's own space, relative to its pivot.
    Rect rect() const;
    // Corners in world space (screen pixels on a root canvas): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(vec3 corners[4]) const;
    // The screen-aligned bounds of the corners.
    Rect screenRect() const;
    // Whether a screen point falls inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(vec2 screenPoint) const;

    // Writes the layout into the transform (done by the UI system each frame it needs it).
    void ApplyLayout();

    RectTransform* parentRect() const;

private:
    vec2 AnchorReference() const;  // the anchors' reference point in the parent's space
    vec2 ParentSize() const;
    void Sync() const;             // adopts a transform moved from outside

    mutable vec2 anchored_{0, 0};
    mutable vec2 written_{0, 0};   // the localPosition.xy last written, to notice outside moves
    mutable bool hasWritten_ = false;
};

}  // namespace rw
