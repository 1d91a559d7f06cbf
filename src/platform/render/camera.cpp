/*
 * Converts between world, view, viewport and screen space for a camera, and picks the main one.
 * The view matrix comes from the transform and the projection from the lens fields and the output
 * size. The point conversions build on these two, so they follow the current values on each call
 * with nothing cached. Enabling and disabling adds the camera to the render world's list and takes
 * it out.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"

namespace rw {
namespace {
uint64_t gCameraOrder = 0;
}

void Camera::OnEnable() {
    // Each enable takes a new, higher number, so a camera switched off and on again moves behind
    // the others of equal depth in this order.
    order_ = ++gCameraOrder;
    GetRenderWorld().cameras().Add(this, slot_);
}

void Camera::OnDisable() { GetRenderWorld().cameras().Remove(this, slot_); }

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    RenderWorld* world = engine->FindSystem<RenderWorld>();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : world->SortedCameras()) {
        // Cameras that draw into a texture are passed over even when tagged, so they cannot become
        // the main camera.
        if (c->targetTexture != 0) continue;
        if (c->sceneObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

glm::ivec2 Camera::pixelSize() const {
    if (targetTexture != 0) return glm::max(targetTextureSize, glm::ivec2(1));
    // At least one pixel per side, so that aspect() and ScreenToWorldPoint never divide by zero
    // when the screen reports no size.
    return glm::max(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(1));
}

float Camera::aspect() const {
    glm::ivec2 s = pixelSize();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    mat4 world = glm::translate(mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

vec3 Camera::WorldToViewportPoint(vec3 world) const {
    vec4 view = worldToCameraMatrix() * vec4(world, 1);
    vec4 clip = projectionMatrix() * view;
    // clip.w equals the view depth here, so a point in the camera's own plane would divide by
    // zero. Points behind the camera still get x and y, and the caller can tell them by a negative
    // z.
    if (std::abs(clip.w) < 1e-6f) clip.w = 1e-6f;
    vec2 ndc = vec2(clip) / clip.w;
    return vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
    vec3 v = WorldToViewportPoint(world);
    glm::ivec2 s = pixelSize();
    return vec3(v.x * static_cast<float>(s.x), v.y * static_cast<float>(s.y), v.z);
}

vec3 Camera::ScreenToWorldPoint(vec3 screen) const {
    glm::ivec2 s = pixelSize();
    vec2 ndc(screen.x / static_cast<float>(s.x) * 2 - 1, screen.y / static_cast<float>(s.y) * 2 - 1);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Undoes the projection by hand: at depth z half the visible height is z * tanHalf. With a
    // field of view of 60 and z = 10 that is about 5.77, so the top edge of the screen lands 5.77
    // above the view axis.
    vec3 view(ndc.x * screen.z * tanHalf * aspect(), ndc.y * screen.z * tanHalf, screen.z);
    return vec3(glm::inverse(worldToCameraMatrix()) * vec4(view, 1));
}

}  // namespace rw
