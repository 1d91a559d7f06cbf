/*
 * Builds a level's whole HUD in code and connects it to the GameController, which runs the flow,
 * and the UIController, which holds the pointers to the widgets. The play HUD, start screen,
 * result hubs and tutorial are each built under one canvas, and their parts are stored in the
 * UIController as they are made. Button handlers keep a Ref to their target and check it on each
 * click. What should not show at once is built in full and then hidden, scaled to zero or placed
 * off screen. The GameHelper is the meeting point: it receives the feedback panel and the
 * UIController.
 */
#include "scenes/prefabs/level_flow_prefab.h"

#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/result_hubs.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "platform/engine/ease.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/render/text_sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/prefabs/in_app_review_hub_prefab.h"
#include "scenes/prefabs/progression_prefab.h"
#include "scenes/ui_parts.h"
#include "services/in_app_review_hub.h"

// The third field is an icon's sprite name, except for "weight", which makes BuildTutorial show a
// sample weight bar in place of a badge with an icon.
std::vector<TutorialPageText> DefaultTutorialPages() {
    return {
        {"DRAG TO STEER", "Slide your finger left and right to run over the food you want.", "icon_hand_swipe"},
        {"WATCH YOUR WEIGHT", "Burgers make her heavy, veggies make her light. Heavy breaks walls, light jumps holes.",
         "weight"},
        {"GET GORGEOUS", "Lipstick makes her prettier. The prettier she is, the more fans lift her at the finish!",
         "icon_lipstick"},
    };
}

namespace {

using rw::vec2;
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
using ui::kOutline;
using ui::kPink;
using ui::kPinkLight;

// The result hubs' veil and where their body sits.
constexpr float kHubDim = 0.62f;
constexpr vec2 kHubBodyAt{0, 60};
// These names are not pictures of the atlas: TitleSprite registers a rendered text under each of
// them, and Title shows it by the same name.
constexpr const char* kLogoSprite = "logoRunway";
constexpr const char* kWinTitleSprite = "titleYouWin";
constexpr const char* kFailTitleSprite = "titleLevelFailed";
constexpr const char* kReviveTitleSprite = "titleRevive";

// A slow breathing of an element's scale, for hints that ask for a tap.
class UiPulse : public rw::Component {
public:
    // Added to a scale of 1, so the default swells the element to 1.08.
    float amount = 0.08f;
    // Time for one way. The loop runs back and forth, so a full breath takes twice this, 1.4 by
    // default.
    float period = 0.7f;
    void OnEnable() override {
        // A pulse killed halfway leaves its scale behind, so each start goes back to 1; otherwise
        // the next pulse would grow from a wrong size.
        transform().SetLocalScale(rw::vec3(1));
        pulse.Kill();
        // Loops without end, which is why OnDisable has to kill it.
        pulse = rw::Tweens::Scale(transform(), 1 + amount, period)
                    .SetEase(rw::Ease::InOutSine)
                    .SetLoops(-1, rw::LoopType::Yoyo)
                    .SetOwner(this);
    }
    void OnDisable() override { pulse.Kill(); }

private:
    rw::Tween pulse;
};

// A big round white button with an icon and a caption under it.
rw::Button& RoundButton(rw::Transform& parent, const std::string& name, vec2 pos, float diameter,
                        const std::string& icon, const std::string& caption, std::function<void()> onClick) {
    rw::Button& button = ui::MakeButton(name, parent, pos, {diameter, diameter}, "", std::move(onClick));
    // The button's own caption sits in the middle, where the icon goes, so it is hidden rather
    // than removed. The children are then caption, icon and lower caption in this order, and
    // BuildStartScreen counts on the icon being at index 1.
    if (!button.transform().children().empty()) button.transform().children()[0]->sceneObject().SetActive(false);
    Picture(button.transform(), name + "Icon", {0, 6}, {diameter * 0.56f, diameter * 0.56f}, icon, kPink);
    // Placed by the button's size: a diameter of 176 puts the caption's centre 88 + 40 = 128 below
    // the middle.
    Label(button.transform(), name + "Caption", {0, -diameter * 0.5f - 40}, {diameter + 120, 70}, caption, 44);
    return button;
}

// The titles share size, outline, shadow and gloss, and differ in text and in the gradient from
// `top` to `bottom`. Each is registered just before the picture that uses its name is made.
void TitleSprite(const char* name, const char* text, vec4 top, vec4 bottom) {
    rw::TextStyle style;
    style.fontSize = 120;
    style.fillTop = top;
    style.fillBottom = bottom;
    style.outlineColor = kOutline;
    style.outlineWidth = 11;
    style.shadowColor = {0.3f, 0.05f, 0.25f, 0.5f};
    style.shadowOffset = {0, 9};
    style.shadowBlur = 8;
    style.gloss = 0.25f;
    rw::TextSprites::Shared().Set(name, text, style);
}

rw::Image& Title(rw::Transform& parent, const std::string& name, vec2 pos, vec2 size, const char* sprite) {
    return Picture(parent, name, pos, size, sprite);
}

// The weight bar: a dark capsule with the pink fill and the "{0}kg" label.
struct WeightBarParts {
    // What a caller needs to drive the bar later: the root to show or hide it, the fill for the
    // amount and the text for the label.
    rw::SceneObject* root;
    rw::Image* fill;
    rw::Text* text;
};

// Used for the live bar of the HUD and for the sample in the tutorial. `fill` is a share of the
// whole bar, and `text` comes ready-made, so the caller must keep the two in step.
WeightBarParts WeightBar(rw::Transform& parent, const std::string& name, vec2 pos, vec2 size, float fill,
                         const std::string& text) {
    rw::SceneObject& root = ui::MakeRect(name, parent, pos, size);
    rw::Image& back = root.AddComponent<rw::Image>();
    back.sprite = "bar_back";
    back.color = {0.30f, 0.09f, 0.32f, 0.55f};
    back.raycastTarget = false;
    // 16 smaller each way leaves a rim of 8 all round: a bar of 620 by 84 gets a fill of 604 by
    // 68.
    rw::Image& amount = Picture(root.transform(), "WeightAmount", {0, 0}, size - vec2(16, 16), "bar_fill", kPink);
    // The fill must stretch to the bar's shape, and the Filled type then shows just the given
    // share of its width.
    amount.preserveAspect = false;
    amount.type = rw::ImageType::Filled;
    amount.fillMethod = rw::FillMethod::Horizontal;
    amount.SetFillAmount(fill);
    rw::Text& label = Label(root.transform(), "WeightTxt", {0, 2}, size, text, size.y * 0.62f);
    // The scale badge at the left end.
    rw::Image& badge = Picture(root.transform(), "WeightBadge", {-size.x * 0.5f - 10, 0}, {size.y * 1.5f, size.y * 1.5f},
                               "circle_badge", {1, 1, 1, 1});
    Label(badge.transform(), "WeightBadgeKg", {0, 0}, {size.y * 1.5f, size.y}, "KG", size.y * 0.5f, kPink, false);
    return {&root, &amount, &label};
}

// Fills the UIController's logo, play, shop, upgrade, tutorial and rate fields. BuildLevelFlow
// reads the last four afterwards, so this has to run before it hides the unwanted buttons.
void BuildStartScreen(UIController& ui, GameController& flow, rw::Transform& root) {
    rw::Ref<GameController> game = &flow;
    rw::Ref<UIController> hud = &ui;

    TitleSprite(kLogoSprite, "RUNWAY", {1.0f, 0.90f, 0.40f, 1}, {1.0f, 0.32f, 0.64f, 1});
    rw::Image& logo = Title(root, "Logo", {0, 380}, {980, 360}, kLogoSprite);
    Label(logo.transform(), "Tagline", {0, -190}, {900, 70}, "RUN  \xc2\xb7  EAT  \xc2\xb7  SHINE", 48, kPinkLight);
    ui.logotran = &Rect(logo.sceneObject());
    // Overrides the x given above and keeps y, so the logo waits far to the right at (2000, 380).
    // The play button waits on the other side at (-2000, -330). The UIController holds both rects
    // to bring them in.
    Rect(logo.sceneObject()).SetAnchoredPositionX(2000);

    rw::Button& play = ColorButton(root, "PlayBtn", {0, -330}, {560, 200}, "PLAY", kPink, [game] {
        if (GameController* g = game.Get()) g->OnPlayBtnClick();
    });
    Picture(play.transform(), "PlayIcon", {-190, 6}, {90, 90}, "icon_play", {1, 1, 1, 1});
    ui.playBtnTran = &Rect(play.sceneObject());
    Rect(play.sceneObject()).SetAnchoredPositionX(-2000);

    // Makes one button of the bottom row, where only x, icon, caption and action vary. The four
    // stand 260 apart, from -390 to 390.
    auto button = [&](const char* name, float x, const char* icon, const char* caption, std::function<void()> click) {
        rw::Button& b = RoundButton(root, name, {x, -610}, 176, icon, caption, std::move(click));
        b.transform().SetLocalScale(rw::vec3(0));  // grows in at level start
        return &b;
    };
    ui.shopBtn = button("ShopBtn", -390, "icon_shop", "SHOP", [game] {
        if (GameController* g = game.Get()) g->OpenShop();
    });
    rw::Button* upgrade = button("UpgradeBtn", -130, "icon_lipstick", "STYLE UP", [game] {
        if (GameController* g = game.Get()) g->UpgradeBtn();
    });
    // The advert badge on the upgrade button.
    rw::Image& ad = Picture(upgrade->transform(), "AdBadge", {66, 66}, {78, 78}, "circle_badge", kGreen);
    Picture(ad.transform(), "AdIcon", {0, 0}, {46, 46}, "icon_ad", {1, 1, 1, 1});
    ui.upgradeBtn = upgrade;
    ui.tutorialBtn = button("TutorialBtn", 130, "icon_help", "HOW TO", [hud] {
        if (UIController* u = hud.Get()) u->OpenTutorial();
    });
    // "?" in place of an icon: the atlas has none for help.
    rw::Transform& help = ui.tutorialBtn->transform();
    // Index 1 is the icon, by the order of children that RoundButton creates. Adding a child
    // before the icon there would hide the wrong one here.
    help.children()[1]->sceneObject().SetActive(false);
    Label(help, "HelpMark", {0, 8}, {176, 176}, "?", 122, kPink, false);
    // The feedback panel, which the level context holds.
    ui.rateBtn = button("RateBtn", 390, "icon_star", "RATE US", [] {
        if (GameHelper* h = GameHelper::Instance(); h && h->GetInAppReviewHub()) h->GetInAppReviewHub()->Open();
    });
}

// Builds what belongs to the run itself: the level's label, the weight bar, the jump hint and the
// tap screen. Apart from the label they are all switched off at the end of their block and wait
// for the UIController.
void BuildPlayHud(UIController& ui, GameController& flow, rw::Transform& root) {
    rw::Ref<GameController> game = &flow;
    // High up, so the road ahead shows below the bar (where the next items come into view).
    ui.levelTxt = &Label(root, "LevelTxt", {0, 790}, {900, 130}, UIController::LevelLabel(LevelGame::LEVEL), 96);

    // Starting values for a hidden bar. Fill and label agree on a scale of 100: 0.25 goes with 25,
    // as 0.6 goes with 60 in the tutorial's sample.
    WeightBarParts bar = WeightBar(root, "WeightBar", {30, 665}, {620, 84}, 0.25f, UIController::WeightLabel(25));
    ui.weightBar = bar.root;
    ui.weightAmount = bar.fill;
    ui.weightTxt = bar.text;
    bar.root->SetActive(false);

    rw::SceneObject& guide = ui::MakeRect("JumpGuide", root, {0, -250}, {900, 300});
    // In a mattress jump she is steered in flight onto the next mattress.
    Picture(guide.transform(), "JumpGuideHand", {0, 40}, {200, 200}, "icon_hand_swipe", {1, 1, 1, 1});
    Label(guide.transform(), "JumpGuideTxt", {0, -110}, {900, 100}, "AIM FOR THE MATTRESS!", 72);
    // The pulse belongs to the guide object, so hand and text breathe together, and it rests while
    // the guide is switched off.
    guide.AddComponent<UiPulse>();
    ui.jumpGuide = &guide;
    guide.SetActive(false);

    // The whole screen is the tap-to-play button; only the hint shows.
    rw::SceneObject& tap = Screen(root, "TapToPlayBtn");
    rw::Image& catcher = tap.AddComponent<rw::Image>();
    // Invisible, but the button needs an image as its target across the whole screen.
    catcher.color = {1, 1, 1, 0};
    rw::Button& tapButton = tap.AddComponent<rw::Button>();
    tapButton.colors.pressedColor = {1, 1, 1, 1};
    tapButton.onClick.Connect(&tapButton, [game] {
        if (GameController* g = game.Get()) g->OnTapToPlay();
    });
    rw::SceneObject& hint = ui::MakeRect("TapHint", tap.transform(), {0, -330}, {800, 420});
    Picture(hint.transform(), "TapHand", {0, 70}, {210, 210}, "icon_hand_tap", {1, 1, 1, 1});
    Label(hint.transform(), "TapTxt", {0, -110}, {800, 110}, "TAP TO PLAY", 92);
    // Sits on the hint and not on the tap screen, so the area that takes the tap keeps its size.
    hint.AddComponent<UiPulse>();
    ui.tapToPlayBtn = &tap;
    tap.SetActive(false);
}

// The three hubs follow one pattern: a full screen with the hub component, a framed body, a title,
// a main button, then the hub's own pointers and its field in the UIController. Each screen is
// switched off last, so the hub is wired up before it is hidden.
void BuildHubs(UIController& ui, GameController& flow, rw::Transform& root, const LevelFlowOptions& options) {
    rw::Ref<GameController> game = &flow;
    rw::Ref<UIController> hud = &ui;

    {
        rw::SceneObject& object = Screen(root, "WinHub");
        WinHub& hub = object.AddComponent<WinHub>();
        rw::SceneObject& body = PanelFrame(object, {860, 860}, kHubBodyAt, kHubDim);
        TitleSprite(kWinTitleSprite, "YOU WIN!", {1.0f, 0.92f, 0.45f, 1}, {1.0f, 0.45f, 0.70f, 1});
        Title(body.transform(), "Title", {0, 420}, {780, 240}, kWinTitleSprite);
        for (int i = -1; i <= 1; ++i) {
            // The middle star is larger and higher than its neighbours: sizes 160, 210, 160 at y =
            // 60, 90, 60, with x = -210, 0, 210. As i starts at -1, the names run from "Star0" to
            // "Star2".
            const float size = i == 0 ? 210.0f : 160.0f;
            Picture(body.transform(), "Star" + std::to_string(i + 1), {i * 210.0f, i == 0 ? 90.0f : 60.0f}, {size, size},
                    "icon_star", kGold);
        }
        Label(body.transform(), "Message", {0, -90}, {760, 90}, "Everyone is looking at her!", 50, kInk, false);
        rw::Button& next = ColorButton(body.transform(), "NextLevelBtn", {0, -270}, {560, 180}, "NEXT", kPink, [game] {
            if (GameController* g = game.Get()) g->NextLevel();
        });
        Picture(next.transform(), "NextIcon", {190, 6}, {80, 80}, "icon_arrow_right", {1, 1, 1, 1});
        // The hub gets the body and not the screen, so it can move or scale the panel while the
        // veil stays as it is.
        hub.main = &body;
        hub.nextLevelBtn = &next.sceneObject();
        ui.winHub = &hub;
        object.SetActive(false);
    }
    {
        rw::SceneObject& object = Screen(root, "FailHub");
        FailHub& hub = object.AddComponent<FailHub>();
        rw::SceneObject& body = PanelFrame(object, {860, 820}, kHubBodyAt, kHubDim);
        TitleSprite(kFailTitleSprite, "OH NO!", {0.85f, 0.88f, 1.0f, 1}, {0.55f, 0.45f, 0.95f, 1});
        Title(body.transform(), "Title", {0, 400}, {740, 240}, kFailTitleSprite);
        rw::Image& badge = Picture(body.transform(), "SadBadge", {0, 80}, {220, 220}, "circle_badge", kLilac);
        Picture(badge.transform(), "SadIcon", {0, 0}, {120, 120}, "icon_close", {1, 1, 1, 1});
        Label(body.transform(), "Message", {0, -100}, {760, 90}, "Level failed. Try again!", 52, kInk, false);
        // Goes to the GameController, as the win hub's button does, since starting a level over is
        // its job and not the HUD's.
        rw::Button& replay = ColorButton(body.transform(), "ReplayBtn", {0, -270}, {560, 180}, "REPLAY", kPink, [game] {
            if (GameController* g = game.Get()) g->Replay();
        });
        hub.main = &body;
        hub.replayBtn = &replay.sceneObject();
        ui.failHub = &hub;
        object.SetActive(false);
    }
    {
        rw::SceneObject& object = Screen(root, "ReviveHub");
        ReviveHub& hub = object.AddComponent<ReviveHub>();
        // Copied from the options while building, so a later change to the options has no effect
        // on the hub.
        hub.noThanksDelay = options.noThanksDelay;
        rw::SceneObject& body = PanelFrame(object, {860, 960}, kHubBodyAt, kHubDim);
        TitleSprite(kReviveTitleSprite, "REVIVE?", {1.0f, 0.92f, 0.45f, 1}, {1.0f, 0.45f, 0.70f, 1});
        Title(body.transform(), "Title", {0, 470}, {740, 240}, kReviveTitleSprite);
        Picture(body.transform(), "Heart", {0, 140}, {260, 260}, "icon_heart", kPink);
        Label(body.transform(), "Message", {0, -40}, {760, 90}, "Keep your run going!", 52, kInk, false);
        rw::Button& revive = ColorButton(body.transform(), "ReviveBtn", {0, -210}, {600, 180}, "REVIVE", kGreen, [game] {
            if (GameController* g = game.Get()) g->OnReviveBtnClick();
        });
        rw::Image& ad = Picture(revive.transform(), "AdIcon", {-215, 6}, {84, 84}, "icon_ad", {1, 1, 1, 1});
        (void)ad;
        // Built by hand rather than with ColorButton, because it should look like plain text: a
        // transparent image takes the tap and a grey label is all that shows.
        rw::SceneObject& noThanks = ui::MakeRect("NoThanksBtn", body.transform(), {0, -390}, {420, 100});
        rw::Image& noThanksHit = noThanks.AddComponent<rw::Image>();
        noThanksHit.color = {1, 1, 1, 0};
        rw::Button& noThanksButton = noThanks.AddComponent<rw::Button>();
        // Declining goes through the UIController, which holds this hub, while the revive button
        // above calls the GameController.
        noThanksButton.onClick.Connect(&noThanksButton, [hud] {
            if (UIController* u = hud.Get()) u->CloseReviveHub(true);
        });
        Label(noThanks.transform(), "NoThanksTxt", {0, 0}, {420, 100}, "No, thanks", 50, {0.62f, 0.52f, 0.66f, 1}, false);
        // Starts at zero size, and the hub receives the object through noThanksBtn so that it can
        // bring it in after noThanksDelay.
        noThanks.transform().SetLocalScale(rw::vec3(0));
        hub.main = &body;
        hub.reviveBtn = &revive.sceneObject();
        hub.noThanksBtn = &noThanks;
        ui.reviveHub = &hub;
        object.SetActive(false);
    }
}

// Turns the page texts into pages of one card, each with a dot in the row below. The panel then
// gets the page rects and the lit dots as pairs in reading order.
void BuildTutorial(UIController& ui, rw::Transform& root, const LevelFlowOptions& options) {
    rw::SceneObject& object = Screen(root, "TutorialPanel");
    TutorialPanel& panel = object.AddComponent<TutorialPanel>();
    panel.pageOffset = options.pageOffset;
    rw::Ref<TutorialPanel> self = &panel;

    // The veil and the card sit on this inner screen. Just this one is switched off at the end, so
    // the object with the TutorialPanel stays active, unlike the result hubs, which hide their own
    // object.
    rw::SceneObject& main = Screen(object.transform(), "Main");
    ui::Dim(main, kHubDim);
    main.transform().SetLocalScale(rw::vec3(0));
    rw::SceneObject& card = ui::MakeRect("Card", main.transform(), {0, 40}, {920, 1240});
    rw::Image& cardImage = card.AddComponent<rw::Image>();
    cardImage.sprite = "panel_card";
    cardImage.raycastTarget = false;
    // The ribbon is stretched to the given 760 by 150 instead of keeping the sprite's proportions.
    Picture(card.transform(), "Ribbon", {0, 610}, {760, 150}, "ribbon_bar", kPink).preserveAspect = false;
    Label(card.transform(), "Heading", {0, 614}, {760, 120}, "HOW TO PLAY", 72);

    const size_t count = options.tutorialPages.size();
    const float dotStep = 70;
    // Centres the row of dots: three pages start at -70 * 2 / 2 = -70 and stand at -70, 0 and 70,
    // while a single page has its dot at 0.
    const float dotStart = -dotStep * static_cast<float>(count - 1) * 0.5f;
    for (size_t i = 0; i < count; ++i) {
        const TutorialPageText& text = options.tutorialPages[i];
        // Every page is built at the same spot on the card. Spreading them out is left to the
        // panel, which got pageOffset for that.
        rw::SceneObject& page = ui::MakeRect("Guide" + std::to_string(i + 1), card.transform(), {0, 60}, {820, 900});
        // The sample is made by the same function as the HUD's bar, so a change to the bar shows
        // in the tutorial too.
        if (text.icon == "weight") {
            WeightBar(page.transform(), "WeightSample", {30, 190}, {560, 90}, 0.6f, UIController::WeightLabel(60));
        } else {
            rw::Image& badge = Picture(page.transform(), "IconBadge", {0, 190}, {340, 340}, "circle_badge", kLilac);
            Picture(badge.transform(), "Icon", {0, 0}, {210, 210}, text.icon, kPink);
        }
        Label(page.transform(), "Title", {0, -60}, {820, 110}, text.title, 68, kPink);
        Label(page.transform(), "Body", {0, -230}, {740, 240}, text.body, 46, kInk, false);

        const vec2 dotPos{dotStart + dotStep * static_cast<float>(i), -470};
        rw::Image& dot = Picture(card.transform(), "Dot" + std::to_string(i + 1), dotPos, {34, 34}, "dot", kLilac);
        // The pink dot is larger than the lilac one, 46 against 34, and covers it when lit.
        // Turning a page needs no colour change, just this object switched on or off.
        rw::Image& on = Picture(dot.transform(), "DotOn", {0, 0}, {46, 46}, "dot", kPink);
        on.sceneObject().SetActive(i == 0);
        // Page and lit dot must stay in one entry, with entry i belonging to page i.
        panel.guides.push_back({&Rect(page), &on.sceneObject()});
    }
    Label(card.transform(), "SwipeHint", {0, -400}, {700, 60}, "< swipe >", 40, {0.62f, 0.52f, 0.66f, 1}, false);
    // Closes through the panel itself, so neither of the two controllers is needed here.
    rw::Button& ok = ColorButton(card.transform(), "OkBtn", {0, -565}, {380, 150}, "OK", kPink, [self] {
        if (TutorialPanel* p = self.Get()) p->Close();
    });
    panel.main = &main;
    panel.okBtn = &ok.sceneObject();
    main.SetActive(false);
    ui.tutorialGuide = &panel;
}

}  // namespace

// Returns the GameController; the HUD is reached through the helper's `hubs`.
GameController& BuildLevelFlow(const LevelFlowOptions& options, GameHelper* helper) {
    // A helper passed in comes first, then the scene's existing one, and a new one is created only
    // when both are missing. From here on `helper` is not null.
    if (!helper) helper = GameHelper::Instance();
    if (!helper) helper = &rw::SceneObject::Create("GameHelper").AddComponent<GameHelper>();

    GameController& flow = rw::SceneObject::Create("GameController").AddComponent<GameController>();
    flow.targetFrameRate = options.targetFrameRate;
    flow.gameMusicVolume = options.gameMusicVolume;
    flow.tapToPlayDelay = options.tapToPlayDelay;
    flow.upgradeBeautyStep = options.upgradeBeautyStep;
    flow.upgradeBeautyLimit = options.upgradeBeautyLimit;

    rw::SceneObject& canvas = ui::MakeCanvas("LevelHUD", options.hudSortingOrder);
    UIController& hud = canvas.AddComponent<UIController>();
    rw::Transform& root = canvas.transform();
    // These calls add their children to the canvas in this order, so swapping them also changes
    // the order of the full-screen panels among their siblings.
    BuildPlayHud(hud, flow, root);
    BuildStartScreen(hud, flow, root);
    BuildHubs(hud, flow, root, options);
    BuildTutorial(hud, root, options);
    // Stored in the helper because the rate button looks for the panel there.
    helper->inAppReviewHub = &BuildInAppReviewHub(root);
    MakeKeyCounter(root);
    MakeKeyCards(root, hud);
    hud.showTutorialAtStart = options.showTutorial;
    // Pairs each button of the bottom row with its option. The pointers are set by
    // BuildStartScreen, so this list has to come after it.
    const std::pair<rw::Button*, bool> shown[] = {{hud.shopBtn.Get(), options.showShopButton},
                                                  {hud.upgradeBtn.Get(), options.showUpgradeButton},
                                                  {hud.tutorialBtn.Get(), options.showTutorialButton},
                                                  {hud.rateBtn.Get(), options.showRateButton}};
    for (const auto& [button, show] : shown) {
        // An unwanted button is switched off but stays built and known to the UIController, whose
        // pointers therefore remain valid. A wanted one is left untouched.
        if (button && !show) button->sceneObject().SetActive(false);
    }

    // Set last, so whoever finds the HUD through the helper finds it complete.
    helper->hubs = &hud;
    return flow;
}
