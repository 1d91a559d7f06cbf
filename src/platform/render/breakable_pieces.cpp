/*
 * Builds a grid of separate box objects and later turns them over to physics. Build keeps a body
 * reference and a mesh reference for each piece, both held by the component on the root. Break
 * uses the bodies to set velocities, then starts a routine that uses the meshes to fade and switch
 * off the pieces. A break happens once per component, and nothing here resets it.
 */
#include "platform/render/breakable_pieces.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/render/render_tweens.h"

namespace rw {
namespace {

// A small fixed sequence, so a seed bursts the same way in every run.
float Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays in 0..1 and never reaches 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

BreakablePieces& BreakablePieces::Build(const BreakablePiecesDef& def, Transform* parent) {
    SceneObject& root = SceneObject::Create("BreakablePieces", parent);
    const glm::ivec3 cuts = glm::max(def.cuts, glm::ivec3(1));
    const vec3 piece = def.size / vec3(cuts);
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<MeshRenderer>> meshes;
    for (int ix = 0; ix < cuts.x; ++ix) {
        for (int iy = 0; iy < cuts.y; ++iy) {
            for (int iz = 0; iz < cuts.z; ++iz) {
                SceneObject& p = SceneObject::Create("Piece", &root.transform());
                // Cell centres: size 3 with 3 cuts gives -1, 0 and 1.
                p.transform().SetLocalPosition(-def.size * 0.5f + piece * (vec3(ix, iy, iz) + 0.5f));
                p.transform().SetLocalScale(glm::max(piece * (1 - def.gap), vec3(0.01f)));
                auto& mesh = p.AddComponent<MeshRenderer>();
                mesh.material.color = def.color;
                mesh.material.transparent = def.transparent;
                auto& body = p.AddComponent<Rigidbody>();
                body.isKinematic = true;
                bodies.emplace_back(&body);
                meshes.emplace_back(&mesh);
            }
        }
    }
    auto& pieces = root.AddComponent<BreakablePieces>();
    pieces.pieces_ = std::move(bodies);
    pieces.meshes_ = std::move(meshes);
    pieces.seed_ = def.seed;
    return pieces;
}

void BreakablePieces::Break() { Break(transform().position()); }

void BreakablePieces::Start() {
    if (breakOnStart && !broken_) Break();
}

void BreakablePieces::Break(vec3 from) {
    if (broken_) return;
    // Set before the throw, so a second call neither relaunches the pieces nor starts another
    // fade.
    broken_ = true;
    uint32_t state = seed_;
    for (auto& ref : pieces_) {
        Rigidbody* body = ref.Get();
        if (!body) continue;
        vec3 away = body->transform().position() - from;
        // Pieces below the break point go sideways instead of down.
        away.y = std::max(away.y, 0.0f);
        const float length = glm::length(away);
        // A piece at the point, or straight below it, has no direction left to normalise, so it
        // gets a random horizontal one.
        away = length > 1e-4f ? away / length : vec3(Next(state) - 0.5f, 0, Next(state) - 0.5f);
        body->isKinematic = false;
        body->useGravity = true;
        // The factor runs from 0.6 to 1.4: burstSpeed 4 gives 2.4 to 5.6 for a unit direction.
        body->velocity = away * burstSpeed * (0.6f + 0.8f * Next(state)) + vec3(0, upSpeed * Next(state), 0);
        body->angularVelocity = vec3(Next(state) - 0.5f, Next(state) - 0.5f, Next(state) - 0.5f) * 2.0f * spin;
    }
    StartRoutine(FadeRoutine());
}

Routine BreakablePieces::FadeRoutine() {
    co_await WaitForSeconds(fadeDelay);
    for (auto& ref : meshes_) {
        if (MeshRenderer* mesh = ref.Get()) {
            mesh->material.transparent = true;
            Tweens::Fade(*mesh, 0, fadeTime);
        }
    }
    co_await WaitForSeconds(fadeTime);
    for (auto& ref : meshes_) {
        // References are looked up again because a piece may have gone during the waits.
        if (MeshRenderer* mesh = ref.Get()) mesh->sceneObject().SetActive(false);
    }
}

}  // namespace rw
