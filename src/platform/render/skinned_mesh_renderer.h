#pragma once
// A procedural character model posed by the Animator on the same object or a parent.
// Blend shapes: index 0 fills the body out (fat), index 1 slims it (thin); weights 0..100.
#include <array>
#include <string>

#include "platform/render/mesh_renderer.h"

namespace rw {

// Body models the backend can build. Bodies: "Woman", "Man". Parts worn on the head
// (separate objects, so outfits can swap them): "HairLong", "HairBun", "HairPonytail", "HairShort".
// "Curtain": a stage curtain whose blend shape 0 opens it.
namespace Models {
inline constexpr const char* kWoman = "Woman";
inline constexpr const char* kMan = "Man";
inline constexpr const char* kHairLong = "HairLong";
inline constexpr const char* kHairBun = "HairBun";
inline constexpr const char* kHairPonytail = "HairPonytail";
inline constexpr const char* kHairShort = "HairShort";
inline constexpr const char* kCurtain = "Curtain";
}  // namespace Models

// The cut of an outfit; colours and pattern make the variants.
enum class OutfitStyle {
    Tracksuit,  // long sleeves, long trousers
    Casual,     // t-shirt and jeans
    Sporty,     // crop top and shorts
    Smart,      // blouse and knee skirt
    Party,      // short dress
    Glamour,    // sleeveless long dress with a slit
    Gown,       // floor-length gala gown
    Suit,       // men: jacket and trousers
};

enum class OutfitPattern { None, Stripes, Dots, Sparkle };

struct HumanoidLook {
    OutfitStyle style = OutfitStyle::Tracksuit;
    OutfitPattern pattern = OutfitPattern::None;
    vec4 skin{0.98f, 0.80f, 0.68f, 1};
    vec4 top{0.62f, 0.62f, 0.66f, 1};
    vec4 bottom{0.55f, 0.55f, 0.60f, 1};
    vec4 shoes{0.95f, 0.95f, 0.97f, 1};
    vec4 accent{1.0f, 0.85f, 0.30f, 1};  // pattern, belt, sparkle
};

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr int kBlendShapeCount = 2;

    SkinnedMeshRenderer();

    std::string model = Models::kWoman;
    HumanoidLook look;  // bodies; hair and curtain use material.color

    // Weights are kept within 0..100; an index without a shape logs a warning.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    int blendShapeCount() const { return kBlendShapeCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::array<float, kBlendShapeCount> weights_{};
    int slot_ = -1;
};

}  // namespace rw
