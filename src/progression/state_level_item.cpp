/*
 * Switches one marker of the level bar between locked, unlocked and selected by changing its
 * sprite, number and scale. Init must run first, since it supplies the level and the group
 * pictures. Unlock, Lock and Select check for that, record the selection and leave the look to
 * Show.
 */
#include "progression/state_level_item.h"

#include <stdexcept>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void StateLevelItem::Init(int _level, const std::string& _spriteOn, const std::string& _spriteOff, bool _isParent) {
    level = _level;
    spriteOn = _spriteOn;
    spriteOff = _spriteOff;
    isParent = _isParent;
    isInitialized = true;
}

int StateLevelItem::DisplayedLevel(int level, int fakeLevel) {
    const int f = fakeLevel - 1;
    // A floor modulo, so a damaged FAKE_LEVEL below 1 still shows a level of this loop.
    const int loops = ((f % GameConfig::MAX_LEVEL) + GameConfig::MAX_LEVEL) % GameConfig::MAX_LEVEL;
    // Here loops is the position within the current loop, so f - loops is the levels of the
    // completed ones. If MAX_LEVEL were 10, level 3 at fakeLevel 25 gives f = 24, loops = 4 and 3
    // + 20 = 23.
    return level + f - loops;
}

void StateLevelItem::RequireInit() const {
    if (!isInitialized) throw std::runtime_error("Level Bar item never init yet");
}

void StateLevelItem::Show(const std::string& sprite, bool number, float scale, float duration, bool overshoot) {
    if (rw::Image* image = img.Get()) {
        image->sprite = sprite;
        image->SetNativeSize();
    }
    if (rw::Text* label = levelTxt.Get()) {
        label->sceneObject().SetActive(number);
        if (number) {
            DBController* db = DBController::Instance();
            label->text = std::to_string(DisplayedLevel(level, db ? db->FAKE_LEVEL() : 1));
        }
    }
    // Rewinding comes before killing, so that the new scaling does not set out from a half-played
    // size.
    rw::Tweens::Rewind(transform());
    rw::Tweens::Kill(transform());
    rw::Tweens::Scale(transform(), scale, duration).SetEase(overshoot ? rw::Ease::OutBack : rw::Ease::InBack);
}

void StateLevelItem::Unlock() {
    RequireInit();
    isSelected = false;
    Show(isParent ? spriteOn : unlockSprite, !isParent, 1.0f, 0.3f, false);
}

void StateLevelItem::Lock() {
    RequireInit();
    isSelected = false;
    Show(isParent ? spriteOff : lockSprite, false, 1.0f, 0.3f, false);
}

void StateLevelItem::Select(int sibIndex) {
    RequireInit();
    // A group's picture has no selected look: it takes the unlocked one, isSelected stays false
    // and sibIndex is ignored.
    if (isParent) {
        Unlock();
        return;
    }
    isSelected = true;
    if (sibIndex >= 0) transform().SetSiblingIndex(static_cast<size_t>(sibIndex));
    Show(selectSprite, true, 1.2f, 0.5f, true);
}
