#pragma once
// CardController: the key card panel a win opens while the player holds three keys and a skin
// is still locked. Face-down cards, up to three of them hiding a locked skin, are shown, hidden
// and shuffled; each key turns one; an advert gives two more keys. Closing it goes on to the
// level reward and the win hub.
#include <vector>

#include "flow/ui_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"
#include "platform/engine/routine.h"
#include "progression/card_data_asset.h"

namespace rw {
class Button;
class Text;
class Transform;
}  // namespace rw
class CardItem;

// A slot on the table and the card that belongs to it.
struct CardPointAsset {
    rw::TransformRef point;
    rw::Ref<CardItem> card;
};

class CardController : public rw::Component, public IKeySystem {
public:
    // The slot the cards gather on before they are dealt again.
    static constexpr int kGatherSlot = 4;

    // Scene data: at least five slots; one entry per rewardable skin, indexed as the cloth
    // reward's (cloth::ClothEntryIndex).
    std::vector<CardPointAsset> cardData;
    std::vector<CardDataAsset> cardDataAssets;
    CardDataAsset emptyCardDataAsset;
    rw::TransformRef main;
    rw::Ref<rw::Text> keyNumTxt;
    rw::Ref<rw::Button> watchAd;

    void Open() override;
    // Bound to the close button; a second tap while it closes is ignored.
    void Close();
    void RewardAd();
    void OnUseKey();
    void UpdateKeyTxt();
    void InitCard();
    // The entries of up to three locked skins, in walk order.
    std::vector<CardDataAsset> ChooseCardSkin() const;
    rw::Routine DoShuffleCards();

    bool IsClosing() const { return isClosing; }
    bool IsDealt() const { return isDealt; }

    // "x {0}".
    static std::string KeyText(int keys);

private:
    bool isClosing = false;
    bool isDealt = false;
};
