#pragma once
// StateLevelItem: one marker of the level progress bar: a level of the group (passed, current
// or locked), or a group's picture at either end.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace rw {
class Image;
class Text;
}  // namespace rw

class StateLevelItem : public rw::Component {
public:
    // Scene data.
    rw::Ref<rw::Image> img;
    rw::Ref<rw::Text> levelTxt;
    std::string selectSprite, unlockSprite, lockSprite;

    void Init(int level, const std::string& spriteOn, const std::string& spriteOff, bool isParent);
    // Each raises "Level Bar item never init yet" before Init.
    void Unlock();
    void Lock();
    void Select(int sibIndex);

    bool IsParent() const { return isParent; }
    int Level() const { return level; }
    bool IsSelected() const { return isSelected; }
    bool IsInitialized() const { return isInitialized; }
    const std::string& SpriteOn() const { return spriteOn; }
    const std::string& SpriteOff() const { return spriteOff; }

    // The number a marker of `level` shows with the stored ever-growing level `fakeLevel`: the
    // completed loops of the level scenes added.
    static int DisplayedLevel(int level, int fakeLevel);

private:
    void RequireInit() const;
    void Show(const std::string& sprite, bool number, float scale, float duration, bool overshoot);

    bool isParent = false;
    std::string spriteOn, spriteOff;
    int level = -1;
    bool isSelected = false;
    bool isInitialized = false;
};
