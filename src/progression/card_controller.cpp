/*
 * Runs the key panel from its scale-up to the return to the win step. Opening leads to InitCard,
 * which hands the locked skins to the first slots and the empty record to the rest, and then to
 * the DoShuffleCards routine, which must finish before the cards may be opened. An opened card
 * calls back into OnUseKey to pay from the stored key count, which RewardAd raises.
 */
#include "progression/card_controller.h"

#include "core/db_controller.h"
#include "core/game_helper.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "platform/system/random.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "progression/card_item.h"
#include "services/ad/applovin_max_controller.h"
#include "services/firebase_tracking.h"

std::string CardController::KeyText(int keys) { return "x " + std::to_string(keys); }

void CardController::UpdateKeyTxt() {
    DBController* db = DBController::Instance();
    if (rw::Text* text = keyNumTxt.Get()) text->text = KeyText(db ? db->NUM_OF_KEY() : 0);
}

void CardController::Open() {
    // The advert button stays off until DoShuffleCards has dealt the cards and turns it on again.
    if (rw::Button* button = watchAd.Get()) button->SetInteractable(false);
    isClosing = false;
    isDealt = false;
    sceneObject().SetActive(true);
    UpdateKeyTxt();
    if (rw::Transform* body = main.Get()) {
        body->SetLocalScale(rw::vec3(0));
        rw::Tweens::Scale(*body, 1.0f, 1.0f).SetEase(rw::Ease::OutBack).OnComplete([this] { InitCard(); });
    } else {
        InitCard();
    }
}

std::vector<CardDataAsset> CardController::ChooseCardSkin() const {
    std::vector<CardDataAsset> result;
    DBController* db = DBController::Instance();
    if (!db) return result;
    for (int index : cloth::LockedEntries(db->ShopData(), 3)) {
        // An index counts four skins per rank, so 5 means rank 1, skin 2. An index past the
        // authored table is logged and dropped, which leaves one more empty card instead of
        // reading out of range.
        if (index < static_cast<int>(cardDataAssets.size())) {
            result.push_back(cardDataAssets[static_cast<size_t>(index)]);
        } else {
            rw::Log::Warning("The id: " + std::to_string(index) + " does not exist.");
        }
    }
    return result;
}

void CardController::InitCard() {
    const std::vector<CardDataAsset> chosen = ChooseCardSkin();
    for (size_t i = 0; i < cardData.size(); ++i) {
        CardItem* card = cardData[i].card.Get();
        if (!card) continue;
        card->Init(i < chosen.size() ? chosen[i] : emptyCardDataAsset, [this] { OnUseKey(); });
    }
    StartRoutine(DoShuffleCards());
}

rw::Routine CardController::DoShuffleCards() {
    for (auto& slot : cardData) {
        if (CardItem* card = slot.card.Get()) card->ReviewCard();
    }
    // The flip takes 0.6 s of this wait, so the faces stand fully open for about 1.9 s.
    co_await rw::WaitForSeconds(2.5f);
    for (auto& slot : cardData) {
        if (CardItem* card = slot.card.Get()) card->CloseReview();
    }
    // The back is in place 0.3 s into the flip, so no face shows when the cards start to gather,
    // though they are still widening for another 0.1 s.
    co_await rw::WaitForSeconds(0.5f);
    std::vector<rw::Ref<CardItem>> working;
    const bool canGather = static_cast<int>(cardData.size()) > kGatherSlot && cardData[kGatherSlot].point;
    for (auto& slot : cardData) {
        CardItem* card = slot.card.Get();
        if (!card) continue;
        if (canGather) rw::Tweens::Move(card->transform(), cardData[kGatherSlot].point->position(), 1.0f);
        working.emplace_back(card);
    }
    co_await rw::WaitForSeconds(1.0f);
    // Slots are filled in order and the card for each is drawn at random: with A, B, C left and r
    // = 1, B goes to this slot and A, C stay in the draw. Erasing the drawn card keeps it from
    // being dealt twice, and the modulo keeps r inside the shrinking list.
    for (size_t t = 0; !working.empty(); ++t) {
        const int r = rw::Random::Range(0, 100) % static_cast<int>(working.size());
        CardItem* card = working[static_cast<size_t>(r)].Get();
        rw::Transform* point = t < cardData.size() ? cardData[t].point.Get() : nullptr;
        if (card && point) rw::Tweens::Move(card->transform(), point->position(), 0.5f);
        co_await rw::WaitForSeconds(0.1f);
        working.erase(working.begin() + r);
    }
    for (auto& slot : cardData) {
        if (CardItem* card = slot.card.Get()) card->isCanOpen = true;
    }
    isDealt = true;
    if (rw::Button* button = watchAd.Get()) button->SetInteractable(true);
}

// Doesn't check for a zero count itself: CardItem::OpenCard refuses to open without a key before
// it makes this call.
void CardController::OnUseKey() {
    DBController* db = DBController::Instance();
    if (!db) return;
    db->NUM_OF_KEY(db->NUM_OF_KEY() - 1);
    UpdateKeyTxt();
}

void CardController::RewardAd() {
    auto* ads = Velk::Ad::ApplovinMaxController::Instance();
    if (!ads) return;
    // The callback may run after the panel is gone, so it goes through a Ref. The two keys are
    // granted either way, and just the text update depends on the panel.
    rw::Ref<CardController> self = this;
    ads->ShowRewardedAd([self] {
        CardController* panel = self.Get();
        FirebaseTracking::TrackingRewardKey();
        if (DBController* db = DBController::Instance()) db->NUM_OF_KEY(db->NUM_OF_KEY() + 2);
        if (panel) panel->UpdateKeyTxt();
    });
}

void CardController::Close() {
    // The win step runs once: a second tap while the panel scales out is ignored.
    if (isClosing) return;
    // Stays true after the panel is hidden, until the next Open clears it.
    isClosing = true;
    auto finish = [this] {
        sceneObject().SetActive(false);
        GameHelper* helper = GameHelper::Instance();
        if (PlayerController* player = helper ? helper->Player() : nullptr) player->ShowWinPopup(1, true);
    };
    rw::Transform* body = main.Get();
    if (!body) {
        finish();
        return;
    }
    rw::Tweens::Scale(*body, 0.0f, 1.0f).SetEase(rw::Ease::InBack).OnComplete(finish);
}
