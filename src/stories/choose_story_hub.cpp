/*
 * Runs the wheel from opening to the chosen value. Open scales the panel in and sets the needle
 * swinging, which Update then moves frame by frame. OnClick draws the value at once, and
 * SlerpToSelectedValue only slows the needle and waits until its own swing carries it into the
 * matching sector. Close scales the panel out and passes returnedValue on. Speed, angle and
 * direction are shared between Update and the slowing routine, and isRotating decides whether the
 * needle moves at all.
 */
#include "stories/choose_story_hub.h"

#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/system/random.h"
#include "platform/ui/graphic.h"
#include "stories/end_screen_story_controller.h"

namespace {
constexpr float kSlowDownStep = 0.9f;  // degrees per frame taken off at each check
constexpr float kCheckSeconds = 0.3f;
constexpr float kPanelSeconds = 0.5f;
constexpr float kStoppedSeconds = 2;

// The sector's range shrunk by the margins, within the swing: the needle can rest there.
bool CanStopIn(rw::vec2 range, float limitedAngle) {
    // A sector from 10 to 30 leaves 15 to 25 as resting place. One exactly 10 degrees wide leaves
    // nothing, since both ends meet. The rest must also overlap the swing from -limitedAngle to
    // limitedAngle.
    const float lo = range.x + ChooseStoryHub::kStopMargin;
    const float hi = range.y - ChooseStoryHub::kStopMargin;
    return lo < hi && lo < limitedAngle && hi > -limitedAngle;
}
}  // namespace

void ChooseStoryHub::Awake() { ConnectButton(); }

void ChooseStoryHub::ConnectButton() {
    rw::Button* button = selectButton.Get();
    // Both Awake and Open come here; remembering the button keeps OnClick from being connected
    // twice, which would make one tap draw twice.
    if (!button || connectedButton_.Get() == button) return;
    connectedButton_ = button;
    button->onClick.Connect(this, [this] { OnClick(); });
}

void ChooseStoryHub::Open() {
    ConnectButton();
    sceneObject().SetActive(true);
    // The needle and the button come alive only when the panel has its full size, or at once if
    // there is no body to scale.
    auto ready = [this] {
        isRotating = true;
        SetButtonLook(true);
    };
    if (rw::SceneObject* body = main.Get()) {
        rw::Tweens::Scale(body->transform(), rw::vec3(1), kPanelSeconds).SetOwner(this).OnComplete(ready);
    } else {
        ready();
    }
}

void ChooseStoryHub::Update() {
    if (!isRotating) return;
    // The limits are applied a frame after they are passed. With a limit of 50 and a speed of 1.5,
    // 49.5 becomes 51; the next frame sets it back to 50, turns the direction and ends at 48.5.
    if (currentAngle < -limitedAngle) {
        currentAngle = -limitedAngle;
        isValueGoingUp = true;
    }
    float step;
    if (currentAngle > limitedAngle) {
        currentAngle = limitedAngle;
        isValueGoingUp = false;
        step = -rotatingSpeed;
    } else {
        step = isValueGoingUp ? rotatingSpeed : -rotatingSpeed;
    }
    currentAngle += step;
    if (rw::SceneObject* needle = selector.Get()) needle->transform().SetLocalEulerAngles({0, 0, currentAngle});
}

void ChooseStoryHub::OnClick() {
    // Switched off before the draw, so one opening gives one value.
    SetButtonLook(false);
    returnedValue = GetRandomValue();
    StartRoutine(SlerpToSelectedValue(returnedValue, [this] { Close(); }, kStoppedSeconds));
}

// Each sector owns a stretch as long as its rate. With rates 1, 3 and 6 the sum is 10 and the
// stretches are 0, 1 to 3 and 4 to 9; a draw of 1234 leaves 4 and picks the third sector. A rate
// of 0 owns nothing. The sum is checked first because the remainder needs a divisor of at least 1.
int ChooseStoryHub::ValueOfDraw(const std::vector<SelectorValue>& values, int r) {
    int sum = 0;
    for (const SelectorValue& v : values) sum += v.rate;
    if (sum < 1) return 0;
    r %= sum;
    int lower = 0;
    for (const SelectorValue& v : values) {
        if (lower <= r && r < lower + v.rate) return v.returnValue;
        lower += v.rate;
    }
    return 0;
}

int ChooseStoryHub::GetRandomValue() {
    int sum = 0;
    for (const SelectorValue& v : selectorValues) sum += v.rate;
    if (sum < 1) rw::Log::Error("ChooseStoryHub: the sectors' rates add up to " + std::to_string(sum) + "; taking 0");
    return ValueOfDraw(selectorValues, rw::Random::Range(0, 10000));
}

rw::Routine ChooseStoryHub::SlerpToSelectedValue(int selectedValue, std::function<void()> onCompleted,
                                                  float delayCompleted) {
    rw::vec2 range{0, 0};
    for (const SelectorValue& v : selectorValues) {
        // If several sectors carry the value, the range of the last one counts.
        if (v.returnValue == selectedValue) range = v.AngleRange;
    }
    // A sector the needle can never rest in would keep the panel open for good: stop anywhere.
    const bool reachable = CanStopIn(range, limitedAngle);
    if (!reachable) {
        rw::Log::Error("ChooseStoryHub: the needle cannot stop in the sector of value " + std::to_string(selectedValue) +
                       "; it stops where it is");
    }
    while (true) {
        // From 1.5 the first check leaves 0.6, which is no longer above the step, so the needle
        // keeps creeping at 0.6 degrees per frame. From then on each check only asks whether it is
        // inside the sector, clear of the margins. Stopping the slowing here keeps the speed above
        // 0; at 0 the needle might never arrive.
        if (rotatingSpeed > kSlowDownStep) {
            rotatingSpeed -= kSlowDownStep;
        } else if (!reachable ||
                   (range.x + kStopMargin < currentAngle && currentAngle < range.y - kStopMargin)) {
            // Stopped before the wait, so the needle rests on the result while the player reads
            // it.
            isRotating = false;
            rotatingSpeed = 0;
            rw::Log::Info("Selected value: " + std::to_string(selectedValue));
            co_await rw::WaitForSeconds(delayCompleted);
            if (onCompleted) onCompleted();
            co_return;
        }
        co_await rw::WaitForSeconds(kCheckSeconds);
    }
}

void ChooseStoryHub::Close() {
    isRotating = false;
    // Runs once the panel has shrunk: it is hidden first, then the story controller gets the value
    // drawn in OnClick.
    auto closed = [this] {
        sceneObject().SetActive(false);
        GameHelper* helper = GameHelper::Instance();
        if (EndScreenStoryController* stories = helper ? helper->GetEndStoriesController() : nullptr) {
            stories->SelectStory(returnedValue);
        } else {
            rw::Log::Error("ChooseStoryHub: no story controller to hand the value to");
        }
    };
    if (rw::SceneObject* body = main.Get()) {
        rw::Tweens::Scale(body->transform(), rw::vec3(0), kPanelSeconds).SetOwner(this).OnComplete(closed);
    } else {
        closed();
    }
}

void ChooseStoryHub::SetButtonLook(bool enabled) {
    rw::Button* button = selectButton.Get();
    if (!button) return;
    button->SetInteractable(enabled);
    // The button's own target graphic is preferred; a graphic on the same object serves when none
    // is set.
    rw::Graphic* image = button->targetGraphic ? button->targetGraphic.Get() : button->GetComponent<rw::Graphic>();
    if (image) image->color = {1, 1, 1, enabled ? 1.0f : 0.3f};
}

// Applies the same CanStopIn test as the running wheel, so a sector reported here is one where the
// needle would stop wherever it is. Sectors that cannot win are not tested for range or value, but
// their rates still count in the sum.
std::vector<std::string> ChooseStoryHub::Problems(int storyCount) const {
    std::vector<std::string> out;
    if (selectorValues.empty()) out.push_back("the wheel has no sectors");
    int sum = 0;
    for (size_t i = 0; i < selectorValues.size(); ++i) {
        const SelectorValue& v = selectorValues[i];
        const std::string name = "sector " + std::to_string(i) + " of the wheel";
        sum += v.rate;
        if (v.rate < 0) out.push_back(name + " has a negative rate");
        if (v.rate <= 0) continue;  // it never wins
        if (!CanStopIn(v.AngleRange, limitedAngle)) {
            out.push_back(name + " (" + std::to_string(v.AngleRange.x) + " to " + std::to_string(v.AngleRange.y) +
                          " degrees) gives the needle no place to stop: it must be more than 10 degrees wide and lie "
                          "within the swing of " + std::to_string(limitedAngle) + " degrees");
        }
        if (storyCount >= 0 && (v.returnValue < 0 || v.returnValue >= storyCount)) {
            out.push_back(name + " returns " + std::to_string(v.returnValue) + ", which is no beauty story (there are " +
                          std::to_string(storyCount) + ")");
        }
    }
    if (!selectorValues.empty() && sum < 1) out.push_back("the wheel's rates add up to " + std::to_string(sum) + "; they must add up to at least 1");
    if (!selector) out.push_back("the wheel has no needle");
    if (!selectButton) out.push_back("the wheel has no select button");
    return out;
}
