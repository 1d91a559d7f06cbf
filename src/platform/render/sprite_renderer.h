#pragma once
// A named sprite drawn in the world, usually turned to face the camera.
#include <string>

#include "platform/render/mesh_renderer.h"

namespace rw {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;      // a sprite name of the atlas (data/sprites/<name>.png replaces it)
    vec4 color{1, 1, 1, 1};
    vec2 size{1, 1};         // world units, before the transform's scale
    bool billboard = true;   // face the camera; otherwise lies in the object's xy plane
    bool flipX = false;
    bool preserveAspect = false;  // the picture fits inside size keeping its shape (a text title)

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int slot_ = -1;
};

}  // namespace rw
