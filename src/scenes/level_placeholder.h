#pragma once
// A level scene that shows only which level it is, until the level content is built.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace rw {
class Scene;
class Text;
}  // namespace rw

class LevelPlaceholder : public rw::Component {
public:
    int sceneLevel = 1;
    rw::Ref<rw::Text> levelText;   // "LEVEL {0}" with the displayed level
    rw::Ref<rw::Text> sceneText;   // "MapLevel{0}"

    void Start() override;
    // The label as the level shows it.
    static std::string LevelLabel(int displayedLevel);
};

// Builds the placeholder content of the level scene `sceneLevel` into the active scene.
void BuildLevelPlaceholder(int sceneLevel);
