#pragma once
// The selector wheel's panel: a dial of coloured sectors built from the sectors' angle ranges,
// a needle that swings over it and the select button, on a canvas of its own above the HUD.
// MakeChooseStoryHub wires the hub into the scene's GameHelper (shooseStoryHub) when one exists.
#include <vector>

#include "stories/choose_story_hub.h"

class GameHelper;

struct ChooseStoryHubOptions {
    std::vector<SelectorValue> selectorValues;  // empty: DefaultSelectorValues()
    float limitedAngle = 50;
    float rotatingSpeed = 1.5f;
    int sortingOrder = 6;  // above the HUD (5), below the persistent canvas (10)
};

// Three sectors over -50..50 degrees, values 0, 1 and 2 (the index into the beauty lists),
// the middle one rarer.
std::vector<SelectorValue> DefaultSelectorValues();

// Builds into the active scene; the panel starts closed (inactive, `main` at scale 0).
// Without `helper`, the registered level context is wired, if any.
ChooseStoryHub& MakeChooseStoryHub(const ChooseStoryHubOptions& options = {}, GameHelper* helper = nullptr);
