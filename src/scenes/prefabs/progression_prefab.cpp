/*
 * Assembles the interface used between levels out of objects, components and callbacks, and hands
 * each controller pointers to the pieces it works on. The level bar and the reward panel look for
 * a named slot on the canvas and make one only when it is absent, while the card panel and the key
 * counter make a new object on the HUD. The reward and card panels end up hidden. The shop builder
 * ties the outfits of one model in the 3D scene to product entries grouped by tab. Callbacks that
 * reach a controller or an item check it at the moment of the tap.
 */
#include "scenes/prefabs/progression_prefab.h"

#include <array>
#include <cmath>
#include <string>

#include "core/game_config.h"
#include "flow/ui_controller.h"
#include "platform/engine/ease.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/engine/tween.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particles.h"
#include "player/player_animation.h"
#include "progression/card_controller.h"
#include "progression/card_item.h"
#include "progression/key_system_effect.h"
#include "progression/level_reward_controller.h"
#include "progression/shop_controller.h"
#include "progression/shop_item.h"
#include "progression/shop_model.h"
#include "progression/state_level_item.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/skin_catalog.h"
#include "scenes/ui_parts.h"

namespace {

using rw::vec2;
using rw::vec3;
using rw::vec4;
using ui::ColorButton;
using ui::Label;
using ui::PanelFrame;
using ui::Picture;
using ui::Rect;
using ui::Screen;
using ui::kGold;
using ui::kGreen;
using ui::kInk;
using ui::kLilac;
using ui::kPink;
using ui::kPinkLight;

constexpr vec4 kWhite{1, 1, 1, 1};
constexpr vec4 kGrey{0.72f, 0.68f, 0.78f, 1};
// The panels' veil, where their body sits, and how high a button's caption sits.
constexpr float kPanelDim = 0.66f;
constexpr vec2 kPanelBodyAt{0, 40};
constexpr float kCaptionRise = 4;


// Turns an element slowly and for ever (the burst behind a won cloth).
class UiSpin : public rw::Component {
public:
    // At 40 degrees per second a full turn takes 9 seconds.
    float degreesPerSecond = 40;
    // Unscaled time keeps the burst turning at the same speed when the game's time scale is
    // lowered or set to zero.
    void Update() override { transform().Rotate({0, 0, degreesPerSecond * rw::Time::unscaledDeltaTime()}); }
};

// A ring of sparkles that turns behind a picture.
rw::SceneObject& Burst(rw::Transform& parent, const std::string& name, vec2 pos, float radius) {
    // Everything below is a child of this one square and placed around its centre, so turning the
    // square turns the whole ring.
    rw::SceneObject& burst = ui::MakeRect(name, parent, pos, {radius * 2, radius * 2});
    Picture(burst.transform(), "Glow", {0, 0}, {radius * 2.1f, radius * 2.1f}, "glow_soft", {1, 0.93f, 0.55f, 0.8f});
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees, counted from the right: i = 3 gives a quarter turn, the top
        // of the ring.
        const float a = static_cast<float>(i) * 6.2831853f / 12;
        // Odd sparkles sit closer in and are smaller, which gives the ring two depths. With a
        // radius of 300 the even ones stand at 300 and the odd ones at 246.
        const float r = radius * (i % 2 ? 0.82f : 1.0f);
        const float size = i % 2 ? 56.0f : 84.0f;
        Picture(burst.transform(), "Sparkle" + std::to_string(i), {r * std::cos(a), r * std::sin(a)}, {size, size},
                "glint_twinkle", i % 3 ? kGold : kWhite);
    }
    // The spin goes on the ring's root, so the glow and the sparkles need no motion of their own.
    burst.AddComponent<UiSpin>();
    return burst;
}

// The picture of one stateful marker sprite, drawn at its size.
void Sized(const std::string& sprite, float size) { rw::SpriteSizes::Set(sprite, {size, size}); }

}  // namespace

// Builds three groups of five levels, each with an unlocked and a locked picture named from one
// stem: the second group gets "group_heart_on" and "group_heart_lock". The bar reads the groups by
// index, so their order in the list matters.
LevelBarData DefaultLevelBarData() {
    LevelBarData data;
    const std::array<const char*, 3> pictures = {"group_star", "group_heart", "group_crown"};
    for (int g = 0; g < 3; ++g) {
        LevelBarAsset asset;
        asset.spriteOn = std::string(pictures[static_cast<size_t>(g)]) + "_on";
        asset.spriteOff = std::string(pictures[static_cast<size_t>(g)]) + "_lock";
        // For g = 1 this pushes 6, 7, 8, 9 and 10.
        for (int l = 1; l <= 5; ++l) asset.levels.push_back(g * 5 + l);
        // The modulo closes the circle: g = 2 gives 3 % 3 = 0, so the last index leads back to the
        // first group and stays inside the list.
        asset.nextDataIndex = (g + 1) % 3;
        data.assets.push_back(asset);
    }
    return data;
}

// A slot already on the canvas keeps its own place and size; the numbers here apply only when no
// "LevelBar" is found. The children are placed from the slot's centre either way.
LevelBarController& MakeLevelBar(rw::Transform& canvasRoot) {
    rw::Transform* slot = canvasRoot.Find("LevelBar");
    rw::SceneObject& object = slot ? slot->sceneObject() : ui::MakeRect("LevelBar", canvasRoot, {0, 880}, {900, 110});
    // Opened before the component is added and alive until the return, so all the fields below are
    // assigned within the batch.
    rw::AwakeBatch batch(rw::Engine::Current());
    auto& bar = object.AddComponent<LevelBarController>();
    // Must come before the sprite sizes below, which are read from this list; with the list still
    // empty the group pictures would get no size.
    bar.levelBarData = DefaultLevelBarData();

    rw::Image& back = Picture(object.transform(), "AmountBack", {0, 0}, {780, 40}, "bar_back", {0.30f, 0.09f, 0.32f, 0.5f});
    // The bar pictures have to stretch to their long, thin rectangles, so the sprite's own
    // proportions are given up.
    back.preserveAspect = false;
    rw::Image& fill = Picture(object.transform(), "Amount", {0, 0}, {760, 24}, "bar_fill", kPink);
    fill.preserveAspect = false;
    // Filled from one side by an amount between 0 and 1. It starts at 0, so no pink shows until
    // someone sets an amount; at 0.5 it would cover 380 of the 760 units.
    fill.type = rw::ImageType::Filled;
    fill.fillMethod = rw::FillMethod::Horizontal;
    fill.SetFillAmount(0);
    // Both fields refer to the same object: its rectangle for placing and its image for the fill
    // amount.
    bar.amountTran = &Rect(fill.sceneObject());
    bar.amountImg = &fill;
    bar.stateContainer = &ui::MakeRect("States", object.transform(), {0, 0}, {900, 110}).transform();

    // One marker image shows several sprites, so the size is registered per sprite name rather
    // than per marker. The current level's circle is the largest of the three at 84, against 64
    // and 56.
    Sized("marker_current_circle", 84);
    Sized("marker_passed_circle", 64);
    Sized("marker_lock", 56);
    for (const auto& g : bar.levelBarData.assets) {
        // An unlocked group picture is drawn larger than its locked form, 100 against 84.
        Sized(g.spriteOn, 100);
        Sized(g.spriteOff, 84);
    }
    // The builder captures nothing, so the template can be run long after this function has
    // returned. It needs a real parent, because the pointer is dereferenced at once.
    bar.stateLevelTemplate = rw::Prefab("StateLevelItem", [](rw::Transform* parent) -> rw::SceneObject& {
        rw::SceneObject& marker = ui::MakeRect("StateLevelItem", *parent, {0, 0}, {64, 64});
        rw::Image& img = marker.AddComponent<rw::Image>();
        img.preserveAspect = true;
        // Markers only show progress; they must not catch touches meant for something else.
        img.raycastTarget = false;
        auto& item = marker.AddComponent<StateLevelItem>();
        item.img = &img;
        item.levelTxt = &Label(marker.transform(), "MarkerLevelTxt", {0, 2}, {90, 60}, "1", 40, kPink, false);
        // These three names must stay the same as the ones given sizes above, or the marker shows
        // a sprite without a registered size.
        item.selectSprite = "marker_current_circle";
        item.unlockSprite = "marker_passed_circle";
        item.lockSprite = "marker_lock";
        return marker;
    });
    return bar;
}

// Uses the "LevelReward" slot or makes one, then stretches it in both cases, so the 1080 x 1920 of
// the fallback is only a starting size. The panel is returned hidden.
LevelRewardController& MakeLevelReward(rw::Transform& canvasRoot) {
    rw::Transform* slot = canvasRoot.Find("LevelReward");
    rw::SceneObject& object = slot ? slot->sceneObject() : ui::MakeRect("LevelReward", canvasRoot, {0, 0}, {1080, 1920});
    Rect(object).Stretch();
    rw::AwakeBatch batch(rw::Engine::Current());
    auto& reward = object.AddComponent<LevelRewardController>();
    reward.clothData = cloth::DefaultClothEntries();
    // Each cloth's picture takes the colour of the skin it unlocks, looked up by rank and variant.
    // The reference matters: a copy would leave the stored entries without their tint.
    for (CardDataAsset& e : reward.clothData) e.tint = SkinColor(e.beautyLevelId, e.skinOfLevel);

    // The outer object covers the screen and is what gets switched on and off; the framed body
    // inside it is handed over as main.
    rw::SceneObject& body = PanelFrame(object, {880, 1060}, kPanelBodyAt, kPanelDim);
    reward.main = &body.transform();
    Label(body.transform(), "RewardTitle", {0, 410}, {820, 130}, "NEW OUTFIT", 96, kPink);
    // The ring shares the cloth's centre. The cloth reaches 225 units to each side, so the
    // sparkles at 246 and 300 stand out past its left and right edges.
    rw::SceneObject& effect = Burst(body.transform(), "RewardEffect", {0, 10}, 300);
    reward.effect = &effect;
    // Confetti over the whole panel when the cloth is won; it plays each time the effect shows.
    rw::SceneObject& confetti = ui::MakeRect("Confetti", body.transform(), {0, 10}, {10, 10});
    auto& burst = confetti.AddComponent<rw::UIParticles>();
    burst.count = 40;
    burst.sprites = {"confetti_dot", "glint_twinkle", "star_confetti", "heart_confetti"};
    burst.colors = {kPink, kGold, kGreen, {0.45f, 0.7f, 1, 1}, kLilac};
    burst.speedMin = 500;
    burst.speedMax = 1100;
    burst.lifetime = 1.6f;
    // Under the effect, the confetti is shown and hidden together with it. It also becomes a child
    // of the turning ring.
    confetti.transform().SetParent(&effect.transform(), false);
    // A pale copy with the same sprite, place and size as the cloth. It shows the outline of the
    // part that the filled cloth does not cover yet.
    Picture(body.transform(), "ClothShadow", {0, 10}, {450, 450}, "reward_dress", {0.90f, 0.87f, 0.94f, 1});
    rw::Image& cloth = Picture(body.transform(), "Cloth", {0, 10}, {450, 450}, "reward_dress", kPink);
    // The cloth is uncovered from the bottom up: a fill amount of 0.4 shows the lowest 180 of its
    // 450 units over the pale copy.
    cloth.type = rw::ImageType::Filled;
    cloth.fillMethod = rw::FillMethod::Vertical;
    cloth.fillOrigin = static_cast<int>(rw::FillOrigin::Bottom);
    reward.bodyImg = &cloth;
    reward.percentTxt = &Label(body.transform(), "PercentTxt", {0, -270}, {600, 130}, "0%", 110);
    rw::Text& notice = Label(body.transform(), "NotiTxt", {0, 300}, {820, 80}, "UNLOCKED! WEAR IT IN THE SHOP", 46, kGold);
    // Kept as an object rather than as text, since its wording is fixed here and only its
    // visibility is left to change.
    reward.notiTxt = &notice.sceneObject();
    // The button's callback keeps this reference instead of a bare pointer and tests it on every
    // tap, so a tap after the panel is gone does nothing.
    rw::Ref<LevelRewardController> panel = &reward;
    rw::Button& close = ColorButton(body.transform(), "RewardCloseBtn", {0, -420}, {460, 140}, "CONTINUE", kPink, [panel] {
        if (LevelRewardController* r = panel.Get()) r->Close();
    }, kCaptionRise);
    reward.closeBtn = &close.transform();
    // Hidden as the last step, once the panel is complete and its fields are set.
    object.SetActive(false);
    return reward;
}

// Builds the panel with six cards in a grid, hides it and stores it in the HUD's keySys. Each call
// makes a new panel, and the latest one replaces the pointer in the HUD.
CardController& MakeKeyCards(rw::Transform& hudRoot, UIController& hud) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& object = Screen(hudRoot, "KeyCards");
    auto& cards = object.AddComponent<CardController>();
    cards.cardDataAssets = cloth::DefaultClothEntries();
    for (CardDataAsset& e : cards.cardDataAssets) e.tint = SkinColor(e.beautyLevelId, e.skinOfLevel);
    // Kept apart from the list of cloth cards, so the tint loop above does not reach it and its
    // grey is given directly.
    cards.emptyCardDataAsset = {0, 0, CardType::Empty, "card_empty_cross", "", kGrey};

    rw::SceneObject& body = PanelFrame(object, {1000, 1400}, kPanelBodyAt, kPanelDim);
    cards.main = &body.transform();
    Label(body.transform(), "CardsTitle", {0, 600}, {900, 120}, "PICK A CARD!", 90, kPink);
    rw::SceneObject& counter = ui::MakeRect("KeyCount", body.transform(), {0, 490}, {400, 100});
    Picture(counter.transform(), "KeyIcon", {-70, 0}, {96, 96}, "icon_key", kGold);
    cards.keyNumTxt = &Label(counter.transform(), "KeyNumTxt", {60, 0}, {200, 100}, "x 0", 72, kGold);

    // Three columns and two rows: i = 4 gives xs[1] and ys[1], the place (0, -240). Cards of 260 x
    // 380 leave gaps of 50 between columns and 60 between rows.
    const float xs[] = {-310, 0, 310};
    const float ys[] = {200, -240};
    rw::Ref<CardController> panel = &cards;
    for (int i = 0; i < 6; ++i) {
        const vec2 at{xs[i % 3], ys[i / 3]};
        // A bare point marks the slot beside the card itself, at the same place and size. It keeps
        // the slot's position even if the card is moved or scaled.
        rw::SceneObject& point = ui::MakeRect("CardPoint" + std::to_string(i), body.transform(), at, {260, 380});
        rw::SceneObject& card = ui::MakeRect("Card" + std::to_string(i), body.transform(), at, {260, 380});
        // The frame is the card's own image and the face is a child, so the face's sprite and tint
        // can change while the frame stays.
        rw::Image& frame = card.AddComponent<rw::Image>();
        frame.sprite = "panel_card";
        frame.color = kPinkLight;
        auto& item = card.AddComponent<CardItem>();
        rw::Image& face = Picture(card.transform(), "Face", {0, 0}, {190, 190}, "card_back_star", kWhite);
        item.img = &face;
        // The same sprite and tint as the face starts with, so a new card lies face down and can
        // be turned back to that look.
        item.backCardSprite = "card_back_star";
        item.backTint = kWhite;
        rw::Button& button = card.AddComponent<rw::Button>();
        // Made anew on each pass and captured by copy, so each button opens its own card.
        rw::Ref<CardItem> itemRef = &item;
        button.onClick.Connect(&button, [itemRef] {
            if (CardItem* c = itemRef.Get()) c->OpenCard();
        });
        // The pairs are stored in grid order, the upper row from left to right and then the lower
        // one.
        cards.cardData.push_back({&point.transform(), &item});
    }
    rw::Button& ad = ColorButton(body.transform(), "CardAdBtn", {-220, -570}, {400, 140}, "+2 KEYS", kGreen, [panel] {
        if (CardController* c = panel.Get()) c->RewardAd();
    }, kCaptionRise);
    Picture(ad.transform(), "CardAdIcon", {-150, 0}, {70, 70}, "icon_ad", kWhite);
    cards.watchAd = &ad;
    ColorButton(body.transform(), "CardCloseBtn", {220, -570}, {360, 140}, "CLOSE", kPink, [panel] {
        if (CardController* c = panel.Get()) c->Close();
    }, kCaptionRise);
    object.SetActive(false);
    hud.keySys = &cards;
    return cards;
}

// Makes two separate pictures: a key icon with the total, and a "+1" key that flies. Both start
// out of sight, one by scale and the other by transparency, and the effect component gets pointers
// to bring them in.
KeySystemEffect& MakeKeyCounter(rw::Transform& hudRoot) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& container = ui::MakeRect("KeyContainer", hudRoot, {380, 560}, {240, 110});
    auto& effect = container.AddComponent<KeySystemEffect>();
    effect.keyContainer = &Rect(container);
    rw::Image& icon = Picture(container.transform(), "HudKey", {-40, 0}, {96, 96}, "icon_key", kGold);
    // A scale of zero hides the icon and also the total, which is its child; enlarging the icon
    // brings back both.
    icon.transform().SetLocalScale(vec3(0));
    effect.key = &icon.transform();
    effect.totalKey = &Label(icon.transform(), "TotalKey", {100, 0}, {140, 90}, "x0", 64);
    rw::SceneObject& flying = ui::MakeRect("FlyingKey", container.transform(), {0, 200}, {200, 100});
    // The moving rectangle carries the key picture and the "+1" together, while their colours are
    // reached through keyImg and keyTxt for fading.
    effect.rect = &Rect(flying);
    rw::Image& keyImg = Picture(flying.transform(), "FlyingKeyImg", {-30, 0}, {90, 90}, "icon_key", {1, 1, 1, 0});
    effect.keyImg = &keyImg;
    rw::Text& keyTxt = Label(flying.transform(), "FlyingKeyTxt", {50, 0}, {100, 80}, "+1", 60, {1, 1, 1, 0});
    effect.keyTxt = &keyTxt;
    return effect;
}

// Builds the 3D stand first and the canvas after it, because the controller, the drag area and the
// product entries all point into the model. The pages are filled with data only; the rows come
// from the template.
void BuildShopScene() {
    rw::Engine& engine = rw::Engine::Current();
    rw::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<rw::Camera>();
    camera.clearFlags = rw::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.97f, 0.80f, 0.90f, 1};
    cameraObject.transform().SetPosition({0, 1.9f, 5.6f});
    // The camera aims a little below the model's feet, which lifts her on the screen and leaves
    // the lower part to the sheet of pages.
    cameraObject.transform().LookAt({0, -0.2f, 0});

    // The stand: a round pink disc under her.
    rw::SceneObject& stand = engine.CreateObject("Stand");
    auto& standMesh = stand.AddComponent<rw::MeshRenderer>();
    standMesh.mesh = rw::PrimitiveMesh::Cylinder;
    standMesh.material.color = kPinkLight;
    stand.transform().SetLocalScale({1.5f, 0.06f, 1.5f});
    stand.transform().SetPosition({0, -0.03f, 0});

    StandModel model = MakeStandModel({0, 0, 0});
    auto& anim = model.root->AddComponent<AnimationControllerOnShop>();
    anim.animation = model.animation;
    anim.animationStates = SkinCatalog::Shared().ShopAnimations();
    rw::SceneObject& place = engine.CreateObject("PlayerPosition");

    rw::SceneObject& canvas = ui::MakeCanvas("ShopCanvas", 5);
    rw::Transform& root = canvas.transform();
    // Starts before the shop controller is added and lasts to the end of the function, so the
    // categories pushed at the bottom still fall within it.
    rw::AwakeBatch batch(engine);
    auto& shop = canvas.AddComponent<ShopController>();
    shop.skin = &model.root->transform();
    shop.playerPosition = &place.transform();

    // Dragging over the model's part of the screen turns her.
    rw::SceneObject& dragArea = ui::MakeRect("ModelDragArea", root, {0, 420}, {1080, 1000});
    rw::Image& catcher = dragArea.AddComponent<rw::Image>();
    // Fully transparent: the image is there to give the drag area something to hit, not to be
    // seen.
    catcher.color = {1, 1, 1, 0};
    dragArea.AddComponent<RotateShopModel>().player = &model.root->transform();

    Label(root, "ShopTitle", {0, 850}, {700, 140}, "SHOP", 110, kWhite);
    // The controller is looked up when the button is tapped, so nothing is captured and a missing
    // controller is skipped.
    ColorButton(root, "ShopBackBtn", {-400, 850}, {200, 120}, "BACK", kPink, [] {
        if (ShopController* s = ShopController::Instance()) s->BackBtn();
    }, kCaptionRise);

    // The pages: a panel over the lower half of the screen, tabs on top of it.
    rw::SceneObject& sheet = ui::MakeRect("ShopSheet", root, {0, -520}, {1060, 900});
    rw::Image& sheetImage = sheet.AddComponent<rw::Image>();
    sheetImage.sprite = "panel_card";

    // A row offers three things at the same spot on its right: WATCH, WEAR and the WORN sign. They
    // overlap completely, so a row must show no more than one of them at a time.
    shop.itemTemplate = rw::Prefab("ShopItem", [](rw::Transform* parent) -> rw::SceneObject& {
        rw::SceneObject& row = ui::MakeRect("ShopItem", *parent, {0, 0}, {980, 140});
        rw::Image& back = row.AddComponent<rw::Image>();
        back.sprite = "panel_row";
        back.color = {0.98f, 0.93f, 0.98f, 1};
        auto& item = row.AddComponent<ShopItem>();
        rw::Button& tap = row.AddComponent<rw::Button>();
        // All three callbacks of the row share this reference, each with its own copy, and do
        // nothing once the item is gone.
        rw::Ref<ShopItem> self = &item;
        tap.onClick.Connect(&tap, [self] {
            if (ShopItem* i = self.Get()) i->SelectSkinReview();
        });
        item.thumbnail = &Picture(row.transform(), "Thumbnail", {-400, 0}, {120, 120}, "thumb_dress");
        item.adsCount = &Label(row.transform(), "AdsCount", {-170, 0}, {220, 100}, "0/5", 64, kInk, false);
        rw::Button& watch = ColorButton(row.transform(), "WatchAdsBtn", {300, 0}, {320, 110}, "  WATCH", kGreen, [self] {
            if (ShopItem* i = self.Get()) i->OnWatchAds();
        }, kCaptionRise);
        Picture(watch.transform(), "WatchIcon", {-110, 2}, {60, 60}, "icon_ad", kWhite);
        item.watchAdsBtn = &watch;
        item.selectBtn = &ColorButton(row.transform(), "SelectBtn", {300, 0}, {320, 110}, "WEAR", kPink, [self] {
            if (ShopItem* i = self.Get()) i->OnSelect();
        }, kCaptionRise);
        rw::SceneObject& worn = ui::MakeRect("SelectedLock", row.transform(), {300, 0}, {320, 110});
        Picture(worn.transform(), "WornIcon", {-100, 0}, {70, 70}, "icon_check", kGreen);
        Label(worn.transform(), "WornTxt", {40, 0}, {220, 100}, "WORN", 56, kGreen, false);
        item.selectedLock = &worn;
        return row;
    });

    const float tabWidth = 146;
    for (int r = 0; r < GameConfig::NUMBER_OF_CATEGORIES_ON_SHOP; ++r) {
        ShopCategory category;
        // Tabs are 150 units apart and centred for seven of them: r = 0 lands at -450, r = 3 at 0
        // and r = 6 at 450. A different number of tabs needs another middle than 3.
        const float x = (static_cast<float>(r) - 3) * (tabWidth + 4);
        rw::Button& tab = ui::MakeButton("ShopTab" + std::to_string(r), sheet.transform(), {x, 380}, {tabWidth, 110}, "",
                                         [] {});
        // Switches off what the button helper put inside. This must run before the tab's own
        // labels are added, or it would hide them too.
        for (rw::Transform* child : tab.transform().children()) child->sceneObject().SetActive(false);
        Label(tab.transform(), "TabNumber", {0, 14}, {tabWidth, 60}, std::to_string(r + 1), 50, kWhite);
        Label(tab.transform(), "TabName", {0, -28}, {tabWidth, 40}, SkinCatalog::Shared().RankName(r), 26, kWhite, false);
        category.categoryUI.categoryButton = &tab;
        category.categoryUI.categoryImage = tab.sceneObject().GetComponent<rw::Image>();
        // Both states use the same sprite, so only the colours tell the open tab from the others.
        category.categoryUI.active = "button_round";
        category.categoryUI.inactive = "button_round";
        category.categoryUI.activeColor = kPink;
        category.categoryUI.inactiveColor = kLilac;

        // The pages all lie at the same place, so just one of them should be active at a time.
        rw::SceneObject& page = ui::MakeRect("ShopPage" + std::to_string(r), sheet.transform(), {0, -60}, {1000, 760});
        category.categoryUI.categoryObject = &page;
        // A masked, scrolling list: the rows stack in its content.
        rw::Image& viewport = page.AddComponent<rw::Image>();
        viewport.color = {1, 1, 1, 0};
        page.AddComponent<rw::RectMask>();
        // Starts with no height and grows with its rows through fitHeight. Five rows of 140, with
        // 10 between them and 6 above, come to 746, just within the page's 760.
        rw::SceneObject& content = ui::MakeRect("Content", page.transform(), {0, 0}, {1000, 0});
        auto& layout = content.AddComponent<rw::VerticalLayoutGroup>();
        layout.spacing = 10;
        layout.paddingTop = 6;
        layout.fitHeight = true;
        page.AddComponent<rw::ScrollRect>().content = &Rect(content);
        category.shopItemsContent = &content.transform();
        for (int s = 0; s < GameConfig::MAX_NUMBER_OF_SKINS_IN_A_CATEGORY; ++s) {
            SkinProduct product;
            // The id is the variant's place within its own category, so the same ids repeat under
            // every tab and mean something only together with the rank.
            product.skinData.productId = s;
            // Both indexes go straight into the model's lists without a check, so the two shop
            // constants must not exceed the ranks and variants the model was built with.
            product.skinOnScene = &model.outfits[static_cast<size_t>(r)].skins[static_cast<size_t>(s)]->sceneObject();
            product.thumbnail = "thumb_dress";
            product.lockedThumbnail = "avatar_lock";
            // All products share one dress picture; this colour is what sets them apart in the
            // list.
            product.thumbnailTint = SkinColor(r, s);
            category.skinProducts.push_back(product);
        }
        // The category is finished at this point and made anew on the next pass, so its lists can
        // be moved instead of copied.
        shop.shopCategories.push_back(std::move(category));
    }
}
