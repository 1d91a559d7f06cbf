/*
 * Presents one skin as a shop row and forwards its buttons to ShopController. Init copies the
 * product's pictures and identity, while ownership and the worn skin are read from the stored data
 * at each ReLoadUI, so a reload is needed after either changes. Previewing toggles the skin's
 * object on the stand and stores nothing.
 */
#include "progression/shop_item.h"

#include "core/db_controller.h"
#include "core/game_config.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/shop_controller.h"
#include "services/ad/applovin_max_controller.h"

std::string ShopItem::CountText(int watched, int needed) {
    return std::to_string(watched) + "/" + std::to_string(needed);
}

void ShopItem::Init(int _rank, const SkinProduct& product) {
    rank = _rank;
    skinId = product.skinData.productId;
    lockedThumnail = product.lockedThumbnail;
    normalThumnail = product.thumbnail;
    tint = product.thumbnailTint;
    playerAvatar = product.skinOnScene;
    ReLoadUI();
}

void ShopItem::ReLoadUI() {
    const Skin* s = ShopController::FindSkinFromData(rank, skinId);
    // A skin missing from the store leaves the row as it was.
    if (!s) return;
    const int needed = GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET;
    if (rw::Text* text = adsCount.Get()) text->text = CountText(s->adsWatched, needed);
    if (rw::Image* image = thumbnail.Get()) {
        image->sprite = normalThumnail;
        image->color = tint;
    }
    DBController* db = DBController::Instance();
    const int worn = db && rank < static_cast<int>(db->ShopData().ranks.size())
                         ? db->ShopData().ranks[static_cast<size_t>(rank)].selectedSkin
                         : 0;
    const bool owned = s->adsWatched >= needed;
    // The three states exclude each other: the advert button until owned, then the select button,
    // or the worn mark when this skin is selected.
    if (watchAdsBtn) watchAdsBtn->sceneObject().SetActive(!owned);
    if (selectBtn) selectBtn->sceneObject().SetActive(owned && worn != skinId);
    if (selectedLock) selectedLock->SetActive(owned && worn == skinId);
}

void ShopItem::ReviewSkin(bool status) {
    if (rw::SceneObject* avatar = playerAvatar.Get()) avatar->SetActive(status);
}

void ShopItem::SelectSkinReview() {
    if (ShopController* shop = ShopController::Instance()) shop->ReviewSkin(skinId, rank);
}

void ShopItem::OnWatchAds() {
    SelectSkinReview();
    rw::Log::Info("Watch ads for skin [" + std::to_string(skinId) + "] - rank [" + std::to_string(rank) + "]");
    auto* ads = Velk::Ad::ApplovinMaxController::Instance();
    if (!ads) return;
    // The reward may arrive after the row is gone, so the callback holds a Ref and checks it.
    rw::Ref<ShopItem> self = this;
    ads->ShowRewardedAd([self] {
        ShopItem* row = self.Get();
        if (!row) return;
        ShopController::WatchAdsForSkin(row->rank, row->skinId);
        row->ReLoadUI();
    });
}

void ShopItem::OnSelect() {
    ShopController::SelectSkin(rank, skinId);
    // Reloads the whole page, since the row worn before must get its select button back.
    ShopController::ReLoadShopUI();
}
