// Bot: the panels between levels, handled as a person would: turn cards while keys last (and,
// if allowed, watch the advert once for two more), close the cards and the cloth reward, and
// with visitShop, go to the shop after a win, wear an owned skin and come back.
#include <string>

#include "bot/bot.h"
#include "core/db_controller.h"
#include "core/game_controller_state.h"
#include "core/level_game.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "progression/card_item.h"
#include "progression/shop_controller.h"

namespace {

constexpr const char* kPanelButtons[] = {"RewardCloseBtn", "CardCloseBtn", "CardAdBtn", "ShopBtn",
                                         "ShopBackBtn",    "SelectBtn",    "ShopTab0",  "ShopTab1",
                                         "ShopTab2",       "ShopTab3",     "ShopTab4",  "ShopTab5",
                                         "ShopTab6"};

int Keys() {
    const DBController* db = DBController::Instance();
    return db ? db->NUM_OF_KEY() : 0;
}

// The shop's rows are made in its first frame; before that there is nothing to look at.
bool RowsMade(const ShopController& shop) {
    return !shop.shopCategories.empty() && !shop.shopCategories.front().shopItems.empty();
}

}  // namespace

void Bot::LookAtPanels() {
    cards_.clear();
    cardAdvertWatched_ = false;
    inShop_ = false;
    shopTab_ = 0;
    shopWore_ = false;
    for (const auto& object : engine_.objects()) {
        for (const char* name : kPanelButtons) {
            if (object->name() == name) buttons_[name].emplace_back(object.get());
        }
        if (object->GetComponent<CardItem>()) cards_.emplace_back(object.get());
        if (auto* shop = object->GetComponent<ShopController>()) inShop_ = RowsMade(*shop);
    }
}

bool Bot::TapWhenReady(const std::string& name, rw::vec2 at, float now) {
    Watched& w = watched_[name];
    if (w.seenSince < 0) w.seenSince = now;
    if (now - w.seenSince < ReactionDelay()) return true;
    if (hands_.held()) {
        hands_.Release();
        return true;
    }
    hands_.Tap(at);
    lastPress_ = name;
    w.seenSince = -1;
    ++presses_;
    return true;
}

bool Bot::PressPanels(float now) {
    if (now < nextLook_) return buttonsShowing_;
    // The cloth reward: close it once its button shows.
    if (auto at = Showing("RewardCloseBtn")) return TapWhenReady("RewardCloseBtn", *at, now);
    // The key cards: once dealt, a face-down card per key, then close.
    if (auto close = Showing("CardCloseBtn")) {
        if (Keys() > 0) {
            for (const auto& ref : cards_) {
                rw::SceneObject* object = ref.Get();
                CardItem* card = object ? object->GetComponent<CardItem>() : nullptr;
                if (!card || card->IsOpen() || !card->isCanOpen) continue;
                if (auto at = ButtonOnScreen(engine_, *object)) return TapWhenReady("Card", *at, now);
            }
        } else if (config_.watchCardAdvert && !cardAdvertWatched_) {
            if (auto ad = Showing("CardAdBtn")) {
                cardAdvertWatched_ = true;
                return TapWhenReady("CardAdBtn", *ad, now);
            }
        }
        // While the cards are shuffled, wait; afterwards close.
        bool dealt = false;
        for (const auto& ref : cards_) {
            rw::SceneObject* object = ref.Get();
            CardItem* card = object ? object->GetComponent<CardItem>() : nullptr;
            if (card && card->isCanOpen) dealt = true;
        }
        if (!dealt) {
            hands_.Release();
            return true;
        }
        return TapWhenReady("CardCloseBtn", *close, now);
    }
    // After a win, on the next level's start screen: the shop first.
    if (config_.visitShop && GameControllerState::gamePlayNum > 0 && shopVisitedAt_ != LevelGame::LEVEL) {
        if (auto at = Showing("ShopBtn")) {
            if (lastPress_ == "ShopBtn") shopVisitedAt_ = LevelGame::LEVEL;
            return TapWhenReady("ShopBtn", *at, now);
        }
    }
    return false;
}

bool Bot::ShopFrame(float now) {
    if (!inShop_) {
        // The shop has no level context: look at the screen again once it shows, rows and all
        // (they are made in its first frame).
        const ShopController* shop = ShopController::Instance();
        if (!shop || !RowsMade(*shop)) return false;
        LookAtScene();
        if (!inShop_) return false;
    }
    if (lastPress_ == "ShopBtn") shopVisitedAt_ = LevelGame::LEVEL;
    if (now < nextLook_) return true;
    nextLook_ = now + kLookEvery;
    // Wear an owned skin of the open page; else look at the next page; after the last, go back.
    if (!shopWore_) {
        if (auto at = Showing("SelectBtn")) {
            if (TapWhenReady("SelectBtn", *at, now) && lastPress_ == "SelectBtn") shopWore_ = true;
            return true;
        }
        if (shopTab_ < 6) {
            const std::string tab = "ShopTab" + std::to_string(shopTab_ + 1);
            if (auto at = Showing(tab)) {
                TapWhenReady(tab, *at, now);
                if (lastPress_ == tab) ++shopTab_;
            }
            return true;
        }
        shopWore_ = true;
    }
    if (auto at = Showing("ShopBackBtn")) TapWhenReady("ShopBackBtn", *at, now);
    return true;
}
