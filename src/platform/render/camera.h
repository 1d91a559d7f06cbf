#pragma once
// A camera: where the world is seen from. Looks along its transform's +z (left-handed, +y up).
// Screen points are in pixels from the bottom-left corner of the output, z in world units in
// front of the camera.
#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;          // cameras draw in rising depth
    int cullingMask = ~0;     // layers drawn (bit n = layer n)
    // Non-zero: draws into a texture of that id (shown by a RawImage) instead of the screen.
    int targetTexture = 0;
    glm::ivec2 targetTextureSize{512, 512};

    // The first enabled camera tagged "MainCamera"; none: the first enabled camera.
    static Camera* main();

    glm::ivec2 pixelSize() const;  // target texture size, or the screen size
    float aspect() const;
    mat4 worldToCameraMatrix() const;  // view: ignores the transform's scale
    mat4 projectionMatrix() const;     // maps view z in [near, far] to clip -w..w

    vec3 WorldToScreenPoint(vec3 world) const;
    vec3 ScreenToWorldPoint(vec3 screen) const;
    vec3 WorldToViewportPoint(vec3 world) const;  // x, y in 0..1

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int slot_ = -1;
    uint64_t order_ = 0;  // registration order, for ties in depth
};

}  // namespace rw
