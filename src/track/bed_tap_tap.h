#pragma once
// The bed on the track. When she reaches it the camera moves in close, her model is hidden and
// the bed's own animated scene plays; a tap bar shows, and the user must tap the needle to the
// full mark within a time limit. Out of bed she runs on behind it; a failure opens the revive
// offer, whose revive also puts her behind the bed.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace rw {
class Animator;
class Image;
class RectTransform;
}  // namespace rw

inline constexpr const char* kDeadBedTap = "DEAD_BED_TAP";

// The tap bar: a frame centred on its pivot, its fill, and the needle moving along it.
class BedBar : public rw::Component {
public:
    rw::Ref<rw::RectTransform> amountTran;  // the frame
    rw::Ref<rw::Image> amountImg;           // the fill, 0..1
    rw::Ref<rw::RectTransform> kim;         // the needle

    void Start() override;
    void Update() override { RefreshFill(); }

    float Width() const { return width; }
    float CurrentPos() const { return currentPos; }
    // Kept within -width / 2 .. +width / 2; the needle moves there.
    void CurrentPos(float value);
    void SetAmount(float anchorPointX);
    bool IsBarFullFill() const;
    float AmountFill() const;
    // The fill from the needle's place (each frame; the tap panel asks first too).
    void RefreshFill();
    // The frame's width, and the needle to its left edge (before the first frame when the panel
    // opens first).
    void Measure();

private:
    float width = 0;
    float leftPos = 0;
    float currentPos = 0;
};

// The tap panel of the HUD (GameHelper::bedTapTapController).
class BedTapTapController : public rw::Component {
public:
    rw::Ref<BedBar> bedBar;
    // Tuned so that about 6 taps a second fill the bar in time and 3 never do.
    float plusAmount = 70;
    float minusAmount = 40;
    rw::Ref<rw::SceneObject> fadeImg;  // full-screen fade of the bed's transitions
    float timeOffset = 0.2f;           // seconds per decay tick
    float timeOffsetTemp = 0;
    bool isTaping = false;
    float timeToLose = 4.5f;
    float timeToLoseTemp = 0;
    bool isCountTimeToLose = false;
    std::function<void(bool)> onCompleted;  // true: out of bed

    rw::SceneObject* FadeImg() const { return fadeImg.Get(); }

    void Update() override;
    // Shows the panel and starts the time limit.
    void Open();
    // Bound to the panel's tap area.
    void OnTapTap();
};

// One bed; its object carries the trigger.
class BedController : public rw::Component {
public:
    rw::Ref<rw::SceneObject> cameraPoint;  // the close view
    rw::Ref<rw::SceneObject> endPoint;     // where she goes on, and her revive point
    rw::Ref<rw::Animator> animator;        // the bed scene, stepped by "SwitchNext"
    rw::Ref<rw::SceneObject> cam;          // the main camera, taken at creation
    rw::vec3 cameraLocalPos{0};
    rw::quat cameraLocalRotate{1, 0, 0, 0};

    void Awake() override;
    void OnTriggerEnter(rw::Collider& other) override;
    void SetAnimSpeed(float speed);
    void OnCompleted(bool outOfBed);

private:
    rw::Routine BedRoutine();
    rw::Routine ContinueRoutine(float duration);
    rw::Routine FailRoutine();
    void RestoreCamera();
    void Fade(bool in, float duration);
};
