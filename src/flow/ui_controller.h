#pragma once
// UIController: the gameplay interface of a level scene: the start screen, the tap-to-play
// button, the level label, the weight bar, the jump guide, the start-screen buttons and the
// result hubs. It keeps the weight bar current from UpdateWeight and opens the hubs for the
// level context (ILevelHubs).
#include <functional>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "core/singleton.h"
#include "platform/engine/ref.h"
#include "platform/engine/tween.h"

namespace rw {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace rw

class WinHub;
class FailHub;
class ReviveHub;
class TutorialPanel;

// What the HUD needs of the key cards (CardController implements it).
class IKeySystem {
public:
    virtual ~IKeySystem() = default;
    virtual void Open() = 0;
};

class UIController : public Utils::Singleton<UIController>, public ILevelHubs {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> tapToPlayBtn;
    rw::Ref<rw::SceneObject> jumpGuide;
    rw::Ref<rw::Image> weightAmount;
    rw::Ref<rw::SceneObject> weightBar;
    rw::Ref<rw::Text> weightTxt;
    rw::Ref<rw::RectTransform> playBtnTran;
    rw::Ref<rw::RectTransform> logotran;
    rw::Ref<WinHub> winHub;
    rw::Ref<FailHub> failHub;
    rw::Ref<ReviveHub> reviveHub;
    rw::Ref<IKeySystem> keySys;
    rw::Ref<rw::Button> shopBtn;
    rw::Ref<rw::Button> upgradeBtn;
    rw::Ref<rw::Button> tutorialBtn;
    rw::Ref<rw::Button> rateBtn;  // opens the feedback panel
    rw::Ref<rw::Text> levelTxt;
    rw::Ref<TutorialPanel> tutorialGuide;

    float slideDistance = 2000;  // the start screen's parts slide this far out
    // The level opens the how-to-play panel at its start, the first time in a run only.
    bool showTutorialAtStart = false;

    // Registers the UpdateWeight listener.
    void CustomAwake() override;
    // The level label.
    void Start() override;
    void OnDestroy() override;

    // "{0}kg" and the bar's fill; a payload that is not a 32-bit integer raises an error.
    void OnUpdateWeight(const EventPayload& data);

    void SetEnableTapToPlayBtn(bool enable);
    void SetJumpGuide(bool enable) override;
    void ShowEnergyBar(bool show);
    // true: the play button and the logo slide in; false: out to the sides.
    void ShowGamePlayUI(bool isShow);
    void DoScaleShopBtn(float scale);
    void DoScaleUpgradeBtn(float scale);
    void DoScaleTutorialBtn(float scale);
    void DoScaleRateBtn(float scale);
    void SetUpgradeBtnInteraction(bool interactable);
    void CloseReviveHub(bool showFail);
    void OpenTutorial();

    // ILevelHubs.
    void OpenWinHub() override;
    void OpenFailHub() override;
    void OpenReviveHub() override;
    bool OpenKeySystem() override;
    // The persistent canvas's level reward; false without one.
    bool OpenLevelReward(std::function<void()> onClosed) override;

    // "LEVEL {0}".
    static std::string LevelLabel(int displayedLevel);
    // "{0}kg".
    static std::string WeightLabel(int weight);

private:
    void ScaleButton(rw::Button* button, float scale);
    rw::Tween fillTween;
};
