/*
 * Runs the shop scene: copies stored skin state over the scene's products, builds a row per
 * product and shows one rank's page at a time. Rows call back into the static methods, which look
 * skins up by rank and productId, change the DBController's shop data in place and pass it to its
 * setter. The static currentShopItems holds the open page's rows, letting ReLoadShopUI refresh
 * them without an instance. LoadData must precede InitShopUI, since opening the first page
 * previews the selectedSkin it loads.
 */
#include "progression/shop_controller.h"

#include "core/db_controller.h"
#include "core/game_config.h"
#include "core/game_controller_state.h"
#include "core/level_game.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progression/shop_item.h"
#include "services/ad/applovin_max_controller.h"
#include "services/firebase_remote_config_controller.h"
#include "services/firebase_tracking.h"

void ShopController::Start() {
    if (skin && playerPosition) skin->SetPosition(playerPosition->position());
    LoadData();
    InitShopUI();
    Invoke("ShowAd", 0.5f, [this] { ShowAd(); });
}

void ShopController::LoadData() {
    DBController* db = DBController::Instance();
    for (size_t r = 0; r < shopCategories.size(); ++r) {
        ShopCategory& category = shopCategories[r];
        // Stored values replace the scene's defaults; a rank or product unknown to the store keeps
        // what the scene gave it.
        if (db && r < db->ShopData().ranks.size()) category.selectedSkin = db->ShopData().ranks[r].selectedSkin;
        for (SkinProduct& product : category.skinProducts) {
            if (const Skin* stored = FindSkinFromData(static_cast<int>(r), product.skinData.productId)) {
                product.skinData = *stored;
            }
        }
    }
}

void ShopController::InitShopUI() {
    for (size_t r = 0; r < shopCategories.size(); ++r) {
        ShopCategory& category = shopCategories[r];
        const int rank = static_cast<int>(r);
        if (rw::Button* tab = category.categoryUI.categoryButton.Get()) {
            tab->onClick.Connect(this, [this, rank] { OpenCategory(rank); });
        }
        category.shopItems.clear();
        for (const SkinProduct& product : category.skinProducts) {
            if (!itemTemplate || !category.shopItemsContent) break;
            rw::SceneObject& object = itemTemplate.Instantiate(category.shopItemsContent.Get());
            ShopItem* item = object.GetComponent<ShopItem>();
            if (!item) continue;
            item->Init(rank, product);
            // Starts each row's skin hidden, so the stand shows just the one OpenCategory picks.
            item->ReviewSkin(false);
            category.shopItems.emplace_back(item);
        }
    }
    OpenCategory(0);
    if (!shopCategories.empty()) currentShopItems = shopCategories[0].shopItems;
}

void ShopController::ShowAd() {
    ++GameControllerState::openShopTime;
    const FirebaseRemoteConfigController* remote = FirebaseRemoteConfigController::Instance();
    const int64_t n = remote ? remote->ShopTimeToShowInter() : 0;
    // Without remote config n is 0, which yields eventValue 0: no event and no advert.
    const InterStep step = ShopInterStep(GameControllerState::openShopTime, n);
    if (step.eventValue <= 0) return;
    FirebaseTracking::TrackingShopButton(std::to_string(step.eventValue));
    if (!step.showInterstitial) return;
    if (auto* ads = Velk::Ad::ApplovinMaxController::Instance()) ads->ShowInterstitial();
}

ShopController::InterStep ShopController::ShopInterStep(int64_t openings, int64_t n) {
    // Rejecting n below 1 also keeps the modulo from dividing by zero. With n = 3, openings 1, 2,
    // 3, 4 give 1, 2, 3, 1, and the third asks for the interstitial.
    if (n < 1) return {};
    const int64_t a = openings % n;
    return a != 0 ? InterStep{a, false} : InterStep{n, true};
}

void ShopController::OpenCategory(int category) {
    if (category < 0 || category >= static_cast<int>(shopCategories.size())) return;
    // Uses the old list before it is replaced, so the page being left takes its preview off the
    // stand. Rows destroyed with an earlier scene resolve to null and are skipped.
    for (const auto& ref : currentShopItems) {
        if (ShopItem* row = ref.Get()) row->ReviewSkin(false);
    }
    currentShopItems = shopCategories[static_cast<size_t>(category)].shopItems;
    openCategory = category;
    for (size_t i = 0; i < shopCategories.size(); ++i) {
        const CategoryUI& ui = shopCategories[i].categoryUI;
        const bool open = static_cast<int>(i) == category;
        if (rw::Image* image = ui.categoryImage.Get()) {
            image->sprite = open ? ui.active : ui.inactive;
            image->color = open ? ui.activeColor : ui.inactiveColor;
        }
        if (ui.categoryObject) ui.categoryObject->SetActive(open);
    }
    ReviewSkin(shopCategories[static_cast<size_t>(category)].selectedSkin, category);
    ReLoadShopUI();
}

// Shows the matching row's skin and hides the rank's others; an id with no match hides them all.
void ShopController::ReviewSkin(int id, int rank) {
    if (rank < 0 || rank >= static_cast<int>(shopCategories.size())) return;
    for (const auto& ref : shopCategories[static_cast<size_t>(rank)].shopItems) {
        if (ShopItem* row = ref.Get()) row->ReviewSkin(row->SkinId() == id);
    }
}

void ShopController::BackBtn() {
    rw::Engine::Current().scenes().LoadScene(LevelGame::SceneName(GameControllerState::currentLevel));
}

// The pointer leads into the DBController's own data, so writes through it alter the stored skin.
// Null means no controller, a rank out of range or no such productId.
Skin* ShopController::FindSkinFromData(int rank, int id) {
    DBController* db = DBController::Instance();
    if (!db || rank < 0 || rank >= static_cast<int>(db->ShopData().ranks.size())) return nullptr;
    for (Skin& s : db->ShopData().ranks[static_cast<size_t>(rank)].skins) {
        if (s.productId == id) return &s;
    }
    return nullptr;
}

void ShopController::SelectSkin(int rank, int id) {
    // The preview changes even when the skin turns out not to be stored.
    if (ShopController* shop = Instance()) shop->ReviewSkin(id, rank);
    if (!FindSkinFromData(rank, id)) {
        rw::Log::Info("[SelectSkin]: Skin not found");
        return;
    }
    // No null check on db: a found skin already implies a controller.
    DBController* db = DBController::Instance();
    db->ShopData().ranks[static_cast<size_t>(rank)].selectedSkin = id;
    db->ShopData(db->ShopData());
}

void ShopController::WatchAdsForSkin(int rank, int id) {
    Skin* stored = FindSkinFromData(rank, id);
    FirebaseTracking::TrackingRewardAdUnlockSkin();
    if (!stored) {
        rw::Log::Info("[WatchAdsForSkin]: Skin not found");
        return;
    }
    // Works on a copy, which SaveSkinInfo looks up again by productId and writes back whole.
    Skin updated = *stored;
    updated.adsWatched += 1;
    SaveSkinInfo(rank, updated);
    // The same threshold by which ShopItem::ReLoadUI treats the skin as owned.
    if (updated.adsWatched >= GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET) {
        FirebaseTracking::TrackingUnlockSkin(std::to_string(rank), std::to_string(id), "shop");
    }
}

void ShopController::SaveSkinInfo(int rank, const Skin& skinInfo) {
    Skin* stored = FindSkinFromData(rank, skinInfo.productId);
    if (!stored) {
        rw::Log::Info("[SaveSkinInfo]: Skin not found in shopData");
        return;
    }
    *stored = skinInfo;
    DBController* db = DBController::Instance();
    db->ShopData(db->ShopData());
}

void ShopController::ReLoadShopUI() {
    for (const auto& ref : currentShopItems) {
        if (ShopItem* row = ref.Get()) row->ReLoadUI();
    }
}
