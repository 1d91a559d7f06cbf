#pragma once
// CardItem: one card of the key card panel: face down until a key turns it; a skin card makes
// its skin owned.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "progression/card_data_asset.h"

namespace rw {
class Image;
}

class CardItem : public rw::Component {
public:
    // Scene data.
    rw::Ref<rw::Image> img;
    std::string backCardSprite = "card_back";
    rw::vec4 backTint{1, 1, 1, 1};
    bool isCanOpen = false;

    void Init(const CardDataAsset& _data, std::function<void()> finishOpenCallback);
    // Bound to the card's button. Raises "The card has not initialized yet." before Init.
    void OpenCard();
    void ReviewCard();
    void CloseReview();
    rw::Routine FlipCard(std::string sprite, float duration);
    rw::Routine DoOpenCard();

    bool IsOpen() const { return isOpen; }
    bool IsInitialized() const { return isInitialized; }
    const CardDataAsset& Data() const { return data; }

private:
    void ShowFace(const std::string& sprite);

    CardDataAsset data;
    bool isOpen = false;
    bool isInitialized = false;
    std::function<void()> finishOpenAction;
};
