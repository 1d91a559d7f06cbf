#pragma once
// The parts of the loop between levels: the level progress bar and the cloth reward on the
// persistent canvas, the key cards and the key counter on a level's HUD, and the "Shop" scene.
#include "progression/level_bar_controller.h"

namespace rw {
class Transform;
}
class CardController;
class KeySystemEffect;
class LevelRewardController;
class UIController;

inline constexpr const char* kShopSceneName = "Shop";

// Levels 1-5, 6-10 and 11-15, each leading to the next and the last back to the first.
LevelBarData DefaultLevelBarData();

// On the persistent canvas, in its slots.
LevelBarController& MakeLevelBar(rw::Transform& canvasRoot);
LevelRewardController& MakeLevelReward(rw::Transform& canvasRoot);

// On a level's HUD: the card panel (set as the HUD's keySys) and the key counter.
CardController& MakeKeyCards(rw::Transform& hudRoot, UIController& hud);
KeySystemEffect& MakeKeyCounter(rw::Transform& hudRoot);

// The shop scene: camera, the stand model, tabs, pages and rows, the back button.
void BuildShopScene();
