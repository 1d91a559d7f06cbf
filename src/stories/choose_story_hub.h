#pragma once
// ChooseStoryHub: the selector wheel of the beauty road. A needle swings over a dial of sectors;
// the tap draws the outcome by the sectors' rates, the needle slows and rests in that sector, and
// the panel closes and hands the value to the story controller's SelectStory.
#include <string>
#include <vector>

#include "core/game_helper.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"

struct SelectorValue {
    rw::vec2 AngleRange{0, 0};  // degrees: x lower, y upper bound
    int returnValue = 0;
    int rate = 0;               // weight in the draw
};

class ChooseStoryHub : public rw::Component, public IChooseStoryHub {
public:
    static constexpr float kStopMargin = 5;  // degrees kept clear of a sector's edges

    // Scene data.
    rw::Ref<rw::SceneObject> main;      // the panel body that scales in and out
    rw::Ref<rw::SceneObject> selector;  // the needle, turned about its forward axis
    float limitedAngle = 50;
    float rotatingSpeed = 1.5f;         // degrees per frame
    std::vector<SelectorValue> selectorValues;
    rw::Ref<rw::Button> selectButton;

    bool isRotating = false;
    bool isValueGoingUp = true;
    int returnedValue = 0;
    float currentAngle = 0;

    void Awake() override;
    void Update() override;

    void Open() override;
    void OnClick();

    // The value a draw r (0..9999) gives over these sectors: r mod the sum of rates walked
    // through the sectors in order; 0 with no sectors or a sum below 1.
    static int ValueOfDraw(const std::vector<SelectorValue>& values, int r);
    // What keeps this wheel from stopping or from choosing a story, one readable line each;
    // storyCount: entries of the shorter beauty list (negative: not checked).
    std::vector<std::string> Problems(int storyCount = -1) const;

private:
    int GetRandomValue();
    rw::Routine SlerpToSelectedValue(int selectedValue, std::function<void()> onCompleted, float delayCompleted);
    void Close();
    void SetButtonLook(bool enabled);
    void ConnectButton();

    rw::Ref<rw::Button> connectedButton_;  // the button OnClick is connected to
};
