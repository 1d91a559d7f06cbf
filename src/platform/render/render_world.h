#pragma once
// RenderWorld: the lists of everything a backend draws, kept up to date by the components
// themselves (registered while enabled and active), so a frame walks only what is visible.
// Headless runs keep the lists and draw nothing.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/render/light.h"

namespace rw {

class BoneAttachment;
class BonePoses;
class Camera;
class Light;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;

// An unordered list with O(1) add and remove; each member keeps its own slot.
template <class T>
class RenderList {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(T* item, int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size()) || items_[slot] != item) { slot = -1; return; }
        const int last = static_cast<int>(items_.size()) - 1;
        items_[slot] = items_[last];
        slots_[slot] = slots_[last];
        *slots_[slot] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

class RenderWorld : public EngineSystem {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;

    // The output surface in pixels: the input system's Screen (the backend sets it).
    glm::ivec2 screenSize() const;

    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    RenderList<MeshRenderer>& meshes() { return meshes_; }
    RenderList<SkinnedMeshRenderer>& skinned() { return skinned_; }
    RenderList<SpriteRenderer>& sprites() { return sprites_; }
    RenderList<ParticleSystem>& particles() { return particles_; }
    RenderList<TrailRenderer>& trails() { return trails_; }
    RenderList<Camera>& cameras() { return cameras_; }
    RenderList<Light>& lights() { return lights_; }
    RenderList<BoneAttachment>& attachments() { return attachments_; }

    // Cameras by depth, lowest first (drawn first); ties keep registration order.
    std::vector<Camera*> SortedCameras() const;
    // The first enabled directional light, if any: the sun.
    Light* Sun() const;

    float time() const;  // game time the effects are sampled at

    // Attachment points follow their joints, then trails record their path, once a frame.
    void EndFrame() override;
    // Bodies whose skeleton the last frame posed on the CPU (for attachments).
    size_t posedBodies() const;

private:
    Engine& engine_;
    RenderSettings settings_;
    RenderList<MeshRenderer> meshes_;
    RenderList<SkinnedMeshRenderer> skinned_;
    RenderList<SpriteRenderer> sprites_;
    RenderList<ParticleSystem> particles_;
    RenderList<TrailRenderer> trails_;
    RenderList<Camera> cameras_;
    RenderList<Light> lights_;
    RenderList<BoneAttachment> attachments_;
    std::unique_ptr<BonePoses> bonePoses_;
};

// The running engine's render world (created on first use).
RenderWorld& GetRenderWorld();

}  // namespace rw
