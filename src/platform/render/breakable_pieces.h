#pragma once
// BreakablePieces: a box cut into a grid of pieces that burst apart under physics and fade away:
// shattered glass, a burst wall, a snapped beam. Build makes the pieces as children, resting in
// place (kinematic); Break throws them out from a point and fades them after fadeDelay.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace rw {

struct BreakablePiecesDef {
    vec3 size{1, 1, 1};        // the whole box, world units, centred on the object
    glm::ivec3 cuts{3, 3, 1};       // pieces along x, y and z (each at least 1)
    vec4 color{1, 1, 1, 1};
    bool transparent = false;
    float gap = 0.02f;         // part of each piece trimmed away, so the cuts show
    uint32_t seed = 1;         // spread of the burst; the same seed bursts the same way
};

class BreakablePieces : public Component {
public:
    float burstSpeed = 4;       // m/s away from the break point
    float upSpeed = 2;          // m/s added upwards
    float spin = 6;             // rad/s at most, per axis
    float fadeDelay = 1.2f;     // seconds after the break
    float fadeTime = 0.6f;
    bool breakOnStart = false;  // an effect that bursts as soon as it is shown

    // Builds the pieces under parent; the component sits on the new object.
    static BreakablePieces& Build(const BreakablePiecesDef& def, Transform* parent = nullptr);

    // Throws the pieces out from a world point (the centre when it is the object's own place).
    void Break(vec3 from);
    void Break();
    bool broken() const { return broken_; }
    const std::vector<Ref<Rigidbody>>& pieces() const { return pieces_; }

    void Start() override;

private:
    Routine FadeRoutine();
    std::vector<Ref<Rigidbody>> pieces_;
    std::vector<Ref<MeshRenderer>> meshes_;
    uint32_t seed_ = 1;
    bool broken_ = false;
};

}  // namespace rw
