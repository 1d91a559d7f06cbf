#pragma once
// The sun and the sky: one directional light and the scene-wide look (ambient, fog, sky gradient).
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

enum class LightType { Directional, Point };

// A light shines along its transform's forward.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    vec4 color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int slot_ = -1;
};

// Scene-wide look. Defaults: bright, soft, a pale sky over turquoise water.
struct RenderSettings {
    vec4 ambientLight{0.50f, 0.49f, 0.56f, 1};
    // Used when no Light is enabled: from the front left, high.
    vec3 sunDirection{0.45f, -0.75f, 0.5f};
    vec4 sunColor{1.0f, 0.96f, 0.88f, 1};
    bool fog = true;
    vec4 fogColor{0.86f, 0.90f, 0.98f, 1};
    float fogStartDistance = 60;
    float fogEndDistance = 220;
    // Sky gradient, top of the screen to the horizon to below it.
    vec4 skyTop{0.56f, 0.76f, 0.98f, 1};
    vec4 skyHorizon{0.90f, 0.92f, 0.99f, 1};
    vec4 skyBottom{0.60f, 0.86f, 0.90f, 1};
    bool clouds = true;          // a few soft round clouds in the sky
    float shadowStrength = 0.35f;  // darkness of the round blob shadows
};

}  // namespace rw
