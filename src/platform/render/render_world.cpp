/*
 * Holds the lists of enabled render components and answers questions about them, such as camera
 * order and the sun. Components enter and leave through OnEnable and OnDisable, each passing its
 * own slot_ so that removal needs no search. EndFrame then updates attachments and trails from the
 * same lists.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"

namespace rw {

// Reads 0xRRGGBB and ignores the top eight bits; 0xff8000 gives about (1, 0.5, 0).
vec4 ColorFromHex(uint32_t rgb, float alpha) {
    return vec4(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha);
}

RenderWorld& GetRenderWorld() { return Engine::Current().System<RenderWorld>(); }

RenderWorld::RenderWorld(Engine& engine) : engine_(engine), bonePoses_(std::make_unique<BonePoses>()) {}
// Defined here because the header only forward-declares BonePoses, and unique_ptr needs the full
// type to delete it.
RenderWorld::~RenderWorld() = default;

glm::ivec2 RenderWorld::screenSize() const {
    // At least 1 x 1, so dividing by the height for an aspect ratio cannot divide by zero.
    return glm::max(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(1));
}

std::vector<Camera*> RenderWorld::SortedCameras() const {
    std::vector<Camera*> out = cameras_.items();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // List position cannot break the tie, because RenderList::Remove moves the last item into
        // the gap.
        return a->order_ < b->order_;
    });
    return out;
}

Light* RenderWorld::Sun() const {
    Light* best = nullptr;
    for (Light* l : lights_.items()) {
        if (l->type != LightType::Directional) continue;
        // Lowest id first, so the choice does not depend on the list's order.
        if (!best || l->Id().index < best->Id().index) best = l;
    }
    return best;
}

size_t RenderWorld::posedBodies() const { return bonePoses_->size(); }

float RenderWorld::time() const { return engine_.time().time; }

void RenderWorld::EndFrame() {
    // Emptied first so attachments do not follow last frame's skeletons. Trails come last, so one
    // on an attached object records where it is now.
    bonePoses_->Clear();
    for (BoneAttachment* a : attachments_.items()) a->Follow(*bonePoses_);
    const float now = engine_.time().time;
    for (TrailRenderer* t : trails_.items()) t->Record(now);
}

// ---------------------------------------------------------------- registration

void Light::OnEnable() { GetRenderWorld().lights().Add(this, slot_); }
// The list keeps the address of slot_, so a component must leave it before being destroyed.
// Repeated calls do no harm: Add ignores a slot already set, and Remove ignores -1.
void Light::OnDisable() { GetRenderWorld().lights().Remove(this, slot_); }
void MeshRenderer::OnEnable() { GetRenderWorld().meshes().Add(this, slot_); }
void MeshRenderer::OnDisable() { GetRenderWorld().meshes().Remove(this, slot_); }
void SpriteRenderer::OnEnable() { GetRenderWorld().sprites().Add(this, slot_); }
void SpriteRenderer::OnDisable() { GetRenderWorld().sprites().Remove(this, slot_); }
void SkinnedMeshRenderer::OnEnable() { GetRenderWorld().skinned().Add(this, slot_); }
void SkinnedMeshRenderer::OnDisable() { GetRenderWorld().skinned().Remove(this, slot_); }

}  // namespace rw
