#include "platform/render/trail_renderer.h"

#include "platform/engine/scene_object.h"
#include "platform/render/render_world.h"

namespace rw {

void TrailRenderer::OnEnable() { GetRenderWorld().trails().Add(this, slot_); }

void TrailRenderer::OnDisable() {
    GetRenderWorld().trails().Remove(this, slot_);
    // A trail shown again starts afresh rather than bridging the jump.
    points_.clear();
}

void TrailRenderer::Record(float now) {
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    const vec3 p = transform().position();
    if (!points_.empty() && glm::length(p - points_.back().position) < minVertexDistance) {
        points_.back().time = now;  // the head stays fresh while standing still
        if (points_.size() > 1) return;
    }
    points_.push_back({p, now});
}

}  // namespace rw
