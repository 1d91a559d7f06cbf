/*
 * Credits a won level towards the next unowned skin and animates the gain. Open picks the skin,
 * Init shows the progress stored so far, and DoIncreasePercent saves the new step, then runs fill
 * and counter up together. Close is refused until that routine sets isCanClose, then scales the
 * panel away and hands control back through the stored callback. chooseClothIndex ties the steps
 * together: Entry turns it into card data, and StoredSkin follows that card to the saved skin.
 */
#include "progression/level_reward_controller.h"

#include <cmath>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "services/firebase_tracking.h"

namespace {

// Points into the DBController's own shop data, so SaveToData changes the stored skin through it.
// Null without a controller or when either index is out of range.
Skin* StoredSkin(const CardDataAsset& e) {
    DBController* db = DBController::Instance();
    if (!db) return nullptr;
    auto& ranks = db->ShopData().ranks;
    if (e.beautyLevelId < 0 || e.beautyLevelId >= static_cast<int>(ranks.size())) return nullptr;
    auto& skins = ranks[static_cast<size_t>(e.beautyLevelId)].skins;
    if (e.skinOfLevel < 0 || e.skinOfLevel >= static_cast<int>(skins.size())) return nullptr;
    return &skins[static_cast<size_t>(e.skinOfLevel)];
}

}  // namespace

std::string LevelRewardController::PercentText(float percent) {
    return std::to_string(static_cast<int>(std::lround(percent))) + "%";
}

int LevelRewardController::ChooseClothToReward() const {
    DBController* db = DBController::Instance();
    if (!db) return -1;
    const std::vector<int> locked = cloth::LockedEntries(db->ShopData(), 1);
    return locked.empty() ? -1 : locked.front();
}

const CardDataAsset* LevelRewardController::Entry() const {
    if (chooseClothIndex < 0 || chooseClothIndex >= static_cast<int>(clothData.size())) return nullptr;
    return &clothData[static_cast<size_t>(chooseClothIndex)];
}

void LevelRewardController::Open(std::function<void()> _callback) {
    if (rw::Transform* button = closeBtn.Get()) button->SetLocalScale(rw::vec3(0));
    if (effect) effect->SetActive(false);
    if (notiTxt) notiTxt->SetActive(false);
    chooseClothIndex = ChooseClothToReward();
    // -1 means no skin is left and passes silently, while an index without card data is logged.
    // Either way the callback runs at once, so the caller's flow goes on without the panel.
    if (chooseClothIndex == -1 || !Entry()) {
        if (chooseClothIndex != -1) rw::Log::Warning("The id: " + std::to_string(chooseClothIndex) + " does not exist.");
        chooseClothIndex = -1;
        if (_callback) _callback();
        return;
    }
    isCanClose = false;
    isOpen = true;
    callback = std::move(_callback);
    Init();
    sceneObject().SetActive(true);
    if (rw::Transform* body = main.Get()) {
        body->SetLocalScale(rw::vec3(0));
        rw::Tweens::Scale(*body, 1.0f, 0.5f).SetEase(rw::Ease::OutBack).OnComplete([this] { StartRoutine(DoIncreasePercent()); });
    } else {
        StartRoutine(DoIncreasePercent());
    }
}

void LevelRewardController::CM_Open() {
    Open([] { rw::Log::Info("finish hen"); });
}

void LevelRewardController::DoAction() { StartRoutine(DoIncreasePercent()); }

void LevelRewardController::Init() {
    const CardDataAsset* e = Entry();
    if (!e) return;
    const Skin* skin = StoredSkin(*e);
    // adsWatched is the counter the shop's rewarded adverts raise too, so those count here as
    // well. At 20 percent a step, 2 gives 40 and a fill of 0.4.
    currentPer = GameConfig::LEVEL_REWARD_GROW_PERCENT * static_cast<float>(skin ? skin->adsWatched : 0);
    if (rw::Image* body = bodyImg.Get()) {
        body->sprite = e->shopSprite;
        body->color = e->tint;
        body->SetFillAmount(currentPer / 100.0f);
    }
    if (rw::Text* text = percentTxt.Get()) text->text = PercentText(currentPer);
}

void LevelRewardController::SaveToData() {
    const CardDataAsset* e = Entry();
    Skin* skin = e ? StoredSkin(*e) : nullptr;
    DBController* db = DBController::Instance();
    if (!skin || !db) return;
    // Never past owned: an entry whose skin is already owned is not credited again.
    if (skin->adsWatched >= GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET) return;
    skin->adsWatched += 1;
    // Owned skins returned above, so the unlock is tracked once, on the step that reaches the
    // threshold.
    if (skin->adsWatched >= GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET) {
        FirebaseTracking::TrackingUnlockSkin(std::to_string(e->beautyLevelId), std::to_string(e->skinOfLevel), "reward");
    }
    db->ShopData(db->ShopData());
}

rw::Routine LevelRewardController::DoIncreasePercent() {
    const float target = currentPer + GameConfig::LEVEL_REWARD_GROW_PERCENT;
    // Saved before the animation, so the credit does not depend on the routine running to its end.
    SaveToData();
    if (rw::Image* body = bodyImg.Get()) {
        rw::Tweens::FillAmount(*body, target / 100.0f, 1.0f).SetEase(rw::Ease::Linear);
    }
    while (currentPer < target) {
        currentPer += 1;
        if (rw::Text* text = percentTxt.Get()) text->text = PercentText(currentPer);
        // A 20 percent step makes 20 waits of 1/20 second, about the length of the one-second
        // fill.
        co_await rw::WaitForSeconds(1.0f / GameConfig::LEVEL_REWARD_GROW_PERCENT);
    }
    if (currentPer >= 100) {
        if (effect) effect->SetActive(true);
        if (notiTxt) notiTxt->SetActive(true);
    }
    isCanClose = true;
    co_await rw::WaitForSeconds(0.5f);
    if (rw::Transform* button = closeBtn.Get()) rw::Tweens::Scale(*button, 1.0f, 0.3f).SetEase(rw::Ease::OutBack);
}

void LevelRewardController::Close() {
    if (!isCanClose) return;
    // One close per opening: a second tap while it scales out must not run the callback again.
    isCanClose = false;
    rw::Transform* body = main.Get();
    auto finish = [this] {
        sceneObject().SetActive(false);
        isOpen = false;
        // Moved out and cleared before it runs, so a callback that calls Open again does not have
        // its new callback wiped.
        std::function<void()> done = std::move(callback);
        callback = nullptr;
        if (done) done();
    };
    if (!body) {
        finish();
        return;
    }
    rw::Tweens::Scale(*body, 0.0f, 0.5f).SetEase(rw::Ease::InBack).OnComplete(finish);
}
