#pragma once
// Crack lines on a flat surface: a star of thin strokes from a point, some with a branch, lying
// just above the surface (the object's xz plane). Drawn as thin boxes, so any renderer shows them.
#include <cstdint>

#include "platform/engine/math.h"

namespace rw {

class SceneObject;
class Transform;

struct CrackDecalDef {
    int rays = 7;             // strokes from the centre
    float radius = 1.2f;      // longest stroke, world units
    float width = 0.05f;
    vec4 color{1, 1, 1, 0.9f};
    uint32_t seed = 1;        // the same seed draws the same crack
};

// The crack's object, under parent at its origin; strokes are its children, every one within
// radius of the centre.
SceneObject& MakeCrackDecal(const CrackDecalDef& def, Transform* parent = nullptr);

}  // namespace rw
