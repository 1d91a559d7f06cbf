#pragma once
// ShopController: the "Shop" scene: the character on a stand and one page per clothing rank,
// whose rows preview, wear and unlock (by rewarded adverts) the rank's five skins. Owning and
// wearing are stored at once; the back button returns to the current level.
#include <cstdint>
#include <string>
#include <vector>

#include "core/shop_data.h"
#include "core/singleton.h"
#include "platform/engine/math.h"
#include "platform/engine/prefab.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"

namespace rw {
class Button;
class Image;
class SceneObject;
class Transform;
}  // namespace rw
class ShopItem;

struct SkinProduct {
    Skin skinData;                      // productId: the skin within its rank
    rw::Ref<rw::SceneObject> skinOnScene;  // the skin dressed on the stand's model
    std::string thumbnail;
    std::string lockedThumbnail;
    rw::vec4 thumbnailTint{1, 1, 1, 1};  // the skin's own colour on the row's picture
};

struct CategoryUI {
    rw::Ref<rw::Button> categoryButton;
    rw::Ref<rw::Image> categoryImage;  // the tab's picture
    std::string active, inactive;
    rw::vec4 activeColor{1, 1, 1, 1}, inactiveColor{1, 1, 1, 1};
    rw::Ref<rw::SceneObject> categoryObject;  // the page
};

struct ShopCategory {
    std::vector<SkinProduct> skinProducts;
    int selectedSkin = 0;
    CategoryUI categoryUI;
    rw::TransformRef shopItemsContent;
    std::vector<rw::Ref<ShopItem>> shopItems;
};

class ShopController : public Utils::Singleton<ShopController> {
public:
    // Scene data.
    rw::TransformRef skin;
    rw::TransformRef playerPosition;
    rw::Prefab itemTemplate;  // builds an object carrying a ShopItem
    std::vector<ShopCategory> shopCategories;  // in rank order

    // The rows of the open page; may still hold rows of an earlier visit, which are gone.
    static inline std::vector<rw::Ref<ShopItem>> currentShopItems;

    void Start() override;

    void LoadData();
    void InitShopUI();
    void ShowAd();
    void OpenCategory(int category);
    void ReviewSkin(int id, int rank);
    void BackBtn();

    int OpenCategoryIndex() const { return openCategory; }

    static Skin* FindSkinFromData(int rank, int id);
    static void SelectSkin(int rank, int id);
    static void WatchAdsForSkin(int rank, int id);
    static void SaveSkinInfo(int rank, const Skin& skinInfo);
    static void ReLoadShopUI();

    // The shop-button event's value for the n-th opening with "shop_time_to_show_inter" = n
    // (0: no event) and whether an interstitial is asked for.
    struct InterStep {
        int64_t eventValue = 0;
        bool showInterstitial = false;
    };
    static InterStep ShopInterStep(int64_t openings, int64_t n);

private:
    int openCategory = -1;
};
