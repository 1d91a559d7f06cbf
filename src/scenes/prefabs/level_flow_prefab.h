#pragma once
// The level's flow and interface as one template: the GameController, the HUD canvas with the
// start screen, the level label, the weight bar, the tap-to-play button, the three result hubs,
// the tutorial panel and the feedback panel, wired to each other and to the level context
// (GameHelper::hubs, GameHelper::inAppReviewHub).
// The level scene adds the player (GameHelper::player, playerInfo, runner) and the track.
#include <string>
#include <vector>

class GameController;

struct TutorialPageText {
    std::string title;
    std::string body;
    std::string icon;  // a sprite name
};

std::vector<TutorialPageText> DefaultTutorialPages();

// The values a level scene may set; the defaults are the game's.
struct LevelFlowOptions {
    int targetFrameRate = 60;
    float gameMusicVolume = 0.2f;
    float tapToPlayDelay = 0.5f;      // after the play button
    int upgradeBeautyStep = 5;        // beauty per upgrade advert
    int upgradeBeautyLimit = 9;       // above it the upgrade button turns off
    float noThanksDelay = 3.0f;       // the revive hub's way out shows after this
    float pageOffset = 1500;          // where tutorial pages wait off screen
    std::vector<TutorialPageText> tutorialPages = DefaultTutorialPages();
    int hudSortingOrder = 5;          // under the persistent canvas (10) and the banner (20)
    bool showTutorial = false;        // the how-to-play panel opens at the first start in a run
    bool showTutorialButton = true;   // the start screen's round buttons
    bool showUpgradeButton = true;
    bool showShopButton = true;
    bool showRateButton = true;       // opens the feedback panel
};

class GameHelper;

// Builds into the active scene (call inside the scene's build, or an AwakeBatch). The hubs are
// set on `helper`; without one, on the registered level context, else on a new one made here.
// Inside a build the context made just before is not registered yet: pass it.
GameController& BuildLevelFlow(const LevelFlowOptions& options = {}, GameHelper* helper = nullptr);
