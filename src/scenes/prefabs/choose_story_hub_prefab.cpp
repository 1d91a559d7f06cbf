#include "scenes/prefabs/choose_story_hub_prefab.h"

#include "platform/engine/engine.h"

std::vector<SelectorValue> DefaultSelectorValues() { return {}; }
ChooseStoryHub& MakeChooseStoryHub(const ChooseStoryHubOptions&, GameHelper*) {
    return rw::Engine::Current().CreateObject("ChooseStoryHub").AddComponent<ChooseStoryHub>();
}
