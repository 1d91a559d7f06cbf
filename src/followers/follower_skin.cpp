/*
 * Dresses a man by switching on one randomly drawn entry of clothSkins and switching the others
 * off.
 */
#include "followers/follower_skin.h"

#include "platform/engine/scene_object.h"

#include "platform/system/random.h"

void FollowerSkin::Show(int index) {
    for (size_t i = 0; i < clothSkins.size(); ++i) {
        if (rw::SceneObject* cloth = clothSkins[i].cloth.Get()) cloth->SetActive(static_cast<int>(i) == index);
    }
}

int FollowerSkin::RandomCloth() {
    if (clothSkins.empty()) return -1;
    // The integer Range leaves out its upper bound, so 4 variants give an index from 0 to 3.
    const int index = rw::Random::Range(0, static_cast<int>(clothSkins.size()));
    Show(index);
    return index;
}

int FollowerSkin::SetSkinBlendShape() {
    if (clothSkins.empty()) return -1;
    const int index = rw::Random::Range(0, static_cast<int>(clothSkins.size()));
    const int weight = rw::Random::Range(0, 100);
    // A variant without a mesh is still shown, only without the blend weight.
    if (rw::SkinnedMeshRenderer* mesh = clothSkins[static_cast<size_t>(index)].skinMesh.Get()) {
        mesh->SetBlendShapeWeight(1, static_cast<float>(weight));
    }
    Show(index);
    return index;
}
