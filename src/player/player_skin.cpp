/*
 * Switches the player's outfit by rank and shapes the worn mesh by her weight. Variant combines a
 * rank with the skin selected for it in the shop data; ChooseCloth uses it to hide the old object
 * and show the new one, then records the rank in clothIndex. SetSkinBlendShape changes only the
 * mesh worn at the time of the call.
 */
#include "player/player_skin.h"

#include <algorithm>
#include <string>

#include "core/db_controller.h"
#include "platform/engine/log.h"
#include "player/skin_helper.h"

namespace {

// The shop's worn skin of a rank; 0 without a store or a record of that rank.
int SelectedSkin(int rank) {
    DBController* db = DBController::Instance();
    if (!db || rank < 0) return 0;
    const auto& ranks = db->ShopData().ranks;
    return rank < static_cast<int>(ranks.size()) ? ranks[static_cast<size_t>(rank)].selectedSkin : 0;
}

}  // namespace

// Weight 40 is neutral for both shapes: 70 gives 50 here and 0 in ThinWeight, 30 gives 0 here and
// 50 there. Full values come at 100 and 20.
float PlayerSkin::FatWeight(float weight) { return std::clamp((weight - 40.0f) / 60.0f * 100.0f, 0.0f, 100.0f); }
float PlayerSkin::ThinWeight(float weight) { return std::clamp((40.0f - weight) / 20.0f * 100.0f, 0.0f, 100.0f); }

SkinObject* PlayerSkin::Variant(int rank) const {
    if (rank < 0 || rank >= static_cast<int>(skinsByRank.size())) return nullptr;
    const auto& skins = skinsByRank[static_cast<size_t>(rank)].skins;
    const int s = SelectedSkin(rank);
    if (s < 0 || s >= static_cast<int>(skins.size())) return nullptr;
    return skins[static_cast<size_t>(s)].Get();
}

void PlayerSkin::Start() {
    if (!skinsByRank.empty() && !skinsByRank[0].skins.empty()) {
        // The selected skin may be a different one, so the first is hidden here; ChooseCloth shows
        // it again if it is the selected one.
        if (SkinObject* first = skinsByRank[0].skins[0].Get()) first->sceneObject().SetActive(false);
    }
    ChooseCloth(0);
}

void PlayerSkin::SetSkinBlendShape(float weight) {
    SkinObject* worn = WornSkin();
    rw::SkinnedMeshRenderer* mesh = worn ? worn->skinMesh.Get() : nullptr;
    if (!mesh) return;
    mesh->SetBlendShapeWeight(0, FatWeight(weight));
    mesh->SetBlendShapeWeight(1, ThinWeight(weight));
}

void PlayerSkin::ChooseCloth(int _clothIndex) {
    if (_clothIndex < 0 || _clothIndex > static_cast<int>(skinsByRank.size()) - 1) return;
    // Hiding comes before showing, so choosing the same rank again leaves its skin visible.
    if (SkinObject* old = Variant(clothIndex)) old->sceneObject().SetActive(false);
    if (SkinObject* now = Variant(_clothIndex)) now->sceneObject().SetActive(true);
    clothIndex = _clothIndex;
    rw::Log::Info("Skin count: " + std::to_string(skinsByRank[static_cast<size_t>(clothIndex)].skins.size()));
}

void PlayerSkin::QuickGetRef() {
    if (SkinHelper* helper = GetComponent<SkinHelper>()) skinsByRank = helper->skinByRank;
}
