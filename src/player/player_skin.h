#pragma once
// PlayerSkin: the body shape from the weight (two blend shapes) and the outfit of the beauty
// rank, in the variant chosen in the shop.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/render/skinned_mesh_renderer.h"

// One outfit variant. skinMesh has blend shape 0 (fat body) and 1 (thin body).
class SkinObject : public rw::Component {
public:
    rw::Ref<rw::SceneObject> hair;
    rw::Ref<rw::SkinnedMeshRenderer> skinMesh;
};

// The variants of one outfit rank, indexed by the shop's selectedSkin of that rank.
struct Rank {
    std::vector<rw::Ref<SkinObject>> skins;
};

class PlayerSkin : public rw::Component {
public:
    // Scene data: index = beauty rank; no more ranks than the stored skin record holds.
    std::vector<Rank> skinsByRank;
    int clothIndex = 0;

    void Start() override;

    // Blend weights of a body weight: fat = clamp((w - 40) / 60 x 100), thin = clamp((40 - w) / 20 x 100).
    static float FatWeight(float weight);
    static float ThinWeight(float weight);

    void SetSkinBlendShape(float weight);
    // A rank outside the table is ignored.
    void ChooseCloth(int _clothIndex);
    void SetClothSkins(const std::vector<Rank>& skins) { skinsByRank = skins; }
    void QuickGetRef();

    // The variant worn now; nullptr when the table or the stored record lacks it.
    SkinObject* WornSkin() const { return Variant(clothIndex); }

private:
    SkinObject* Variant(int rank) const;
};
