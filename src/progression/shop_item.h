#pragma once
// ShopItem: one row of a shop page: the skin's picture, its advert counter "{0}/{1}" and the
// button that fits its state (watch an advert, wear it, or the worn marker).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace rw {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace rw
struct SkinProduct;

class ShopItem : public rw::Component {
public:
    // Scene data.
    rw::Ref<rw::Button> watchAdsBtn;
    rw::Ref<rw::Button> selectBtn;
    rw::Ref<rw::SceneObject> selectedLock;
    rw::Ref<rw::Text> adsCount;
    rw::Ref<rw::Image> thumbnail;

    void Init(int _rank, const SkinProduct& product);
    void ReLoadUI();
    void OnWatchAds();
    void OnSelect();
    // Tapping the row: preview only.
    void SelectSkinReview();
    void ReviewSkin(bool status);

    int Rank() const { return rank; }
    int SkinId() const { return skinId; }
    rw::SceneObject* PlayerAvatar() const { return playerAvatar.Get(); }

    // "{0}/{1}".
    static std::string CountText(int watched, int needed);

private:
    int rank = 0;
    int skinId = 0;
    std::string lockedThumnail, normalThumnail;
    rw::vec4 tint{1, 1, 1, 1};
    rw::Ref<rw::SceneObject> playerAvatar;
};
