/*
 * Turns one card over, either for the preview that the panel starts or for good when the player
 * pays a key. Init must come first, since it supplies the record and the callback that takes the
 * key. OpenCard decides whether the card may open, and DoOpenCard then turns it and marks its skin
 * as owned in the shop data.
 */
#include "progression/card_item.h"

#include <stdexcept>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "platform/engine/tween.h"
#include "platform/ui/image.h"
#include "services/firebase_tracking.h"

void CardItem::Init(const CardDataAsset& _data, std::function<void()> finishOpenCallback) {
    isInitialized = true;
    data = _data;
    finishOpenAction = std::move(finishOpenCallback);
}

void CardItem::ReviewCard() { StartRoutine(FlipCard(data.sprite, 0.3f)); }
void CardItem::CloseReview() { StartRoutine(FlipCard(backCardSprite, 0.3f)); }

void CardItem::ShowFace(const std::string& sprite) {
    rw::Image* image = img.Get();
    if (!image) return;
    image->sprite = sprite;
    // The back has its own tint, so the sprite name decides which colour applies.
    image->color = sprite == backCardSprite ? backTint : data.tint;
}

// The sprite is taken by value, so the routine keeps its own copy across the wait. The picture
// changes while the card has zero width, which hides the swap; the whole flip lasts twice the
// duration.
rw::Routine CardItem::FlipCard(std::string sprite, float duration) {
    rw::Tweens::Scale(transform(), rw::vec3(0, 1, 1), duration);
    co_await rw::WaitForSeconds(duration);
    ShowFace(sprite);
    rw::Tweens::Scale(transform(), rw::vec3(1), duration);
}

void CardItem::OpenCard() {
    if (!isInitialized) throw std::runtime_error("The card has not initialized yet.");
    const DBController* db = DBController::Instance();
    if (!isCanOpen || isOpen || !db || db->NUM_OF_KEY() <= 0) return;
    if (finishOpenAction) finishOpenAction();
    // Set before the routine starts, so a second tap during the turn returns early and costs no
    // further key.
    isOpen = true;
    StartRoutine(DoOpenCard());
}

rw::Routine CardItem::DoOpenCard() {
    rw::Tweens::Scale(transform(), rw::vec3(0, 1, 1), 0.3f);
    co_await rw::WaitForSeconds(0.3f);
    ShowFace(data.sprite);
    rw::Tweens::Scale(transform(), rw::vec3(1), 0.3f);
    co_await rw::WaitForSeconds(0.3f);
    // An empty card ends here: it has been turned and its key is spent, but there is nothing to
    // unlock.
    if (data.type != CardType::Skin) co_return;
    DBController* db = DBController::Instance();
    if (!db) co_return;
    auto& ranks = db->ShopData().ranks;
    if (data.beautyLevelId < 0 || data.beautyLevelId >= static_cast<int>(ranks.size())) co_return;
    auto& skins = ranks[static_cast<size_t>(data.beautyLevelId)].skins;
    if (data.skinOfLevel < 0 || data.skinOfLevel >= static_cast<int>(skins.size())) co_return;
    // Raising the count to the threshold is what makes the skin owned, so LockedEntries no longer
    // offers it.
    skins[static_cast<size_t>(data.skinOfLevel)].adsWatched = GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET;
    db->ShopData(db->ShopData());
    FirebaseTracking::TrackingUnlockSkin(std::to_string(data.beautyLevelId), std::to_string(data.skinOfLevel),
                                         "flip_card");
}
