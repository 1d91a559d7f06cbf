#pragma once
// The persistent canvas: the interface that survives every scene change (level progress bar,
// level reward, no-network panel) and the debug buttons, shown only while the log is on.
#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_manager.h"

namespace rw {
class Canvas;
class SceneObject;
}  // namespace rw

// What the level flow needs of the level progress bar (LevelBarController implements it).
class ILevelBar {
public:
    virtual bool isInitialzed() const = 0;
    virtual void NextLevel() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    ~ILevelBar() = default;
};

// What the win sequence needs of the level reward panel (LevelRewardController implements it):
// open it for the next cloth; onClosed runs once it has closed, or at once with no cloth left.
class ILevelReward {
public:
    virtual void Open(std::function<void()> onClosed) = 0;

protected:
    ~ILevelReward() = default;
};

// What the canvas needs of the no-network panel: its event registration, and whether it is up.
class INetworkCheckerHub {
public:
    virtual void Register() = 0;
    virtual bool IsOpen() const { return false; }

protected:
    ~INetworkCheckerHub() = default;
};

class GlobalCanvas : public Utils::Singleton<GlobalCanvas> {
public:
    // Scene data.
    rw::Ref<rw::Canvas> canvas;
    rw::Ref<ILevelBar> levelBar;
    rw::Ref<ILevelReward> levelReward;
    rw::Ref<rw::SceneObject> testSuitBtn;
    rw::Ref<INetworkCheckerHub> networkCheckerHub;
    rw::Ref<rw::SceneObject> cheatNextLvBtn;
    rw::Ref<rw::SceneObject> cheatPrevLvBtn;

    ILevelBar* LevelBar() const { return levelBar.Get(); }
    ILevelReward* LevelReward() const { return levelReward.Get(); }
    // Forward to the bar's Show() / Hide(); nothing without a bar.
    void ShowLevelBar() {
        if (ILevelBar* bar = levelBar.Get()) bar->Show();
    }
    void HideLevelBar() {
        if (ILevelBar* bar = levelBar.Get()) bar->Hide();
    }

    // Debug buttons: the next or previous level scene, numbers stored, loaded at once.
    void CheatNextLv();
    void CheatPrevLv();
    // Points the canvas at the main camera of the scene just loaded.
    void OnSceneLoaded(rw::Scene& scene, rw::LoadSceneMode mode);

    // Debug buttons by the log switch, the network panel's listener, the scene-loaded handler.
    void Start() override;

private:
    void StoreAndLoadLevel();
};
