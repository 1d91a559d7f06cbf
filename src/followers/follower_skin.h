#pragma once
// FollowerSkin: which of his clothing variants a man wears.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/render/skinned_mesh_renderer.h"

struct FollowerClothSkin {
    std::string name;                             // a label
    rw::Ref<rw::SceneObject> cloth;               // one clothing variant
    rw::Ref<rw::SkinnedMeshRenderer> skinMesh;    // its mesh, with blend shapes
};

class FollowerSkin : public rw::Component {
public:
    std::vector<FollowerClothSkin> clothSkins;  // scene data

    // Shows one variant picked uniformly, hiding the others; returns its index (-1: none).
    int RandomCloth();
    // As RandomCloth, and blend shape 1 of the picked variant's mesh at a random weight 0..99.
    int SetSkinBlendShape();

private:
    void Show(int index);
};
