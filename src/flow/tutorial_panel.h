#pragma once
// TutorialPanel: the paged how-to-play panel of the level HUD. Pages turn by swiping (left:
// next, right: previous); a row of dots shows the page. The first opening since the app
// started hides the OK button until the last page has been reached.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/tween.h"
#include "platform/ui/pointer_events.h"

namespace rw {
class RectTransform;
class SceneObject;
}  // namespace rw

class TutorialPanel : public rw::Component, public rw::IPointerDownHandler, public rw::IPointerUpHandler {
public:
    struct Guide {
        rw::Ref<rw::RectTransform> guideGUI;  // the page
        rw::Ref<rw::SceneObject> dotPage;     // its highlighted dot
    };

    // Scene data.
    rw::Ref<rw::SceneObject> main;
    std::vector<Guide> guides;
    rw::Ref<rw::SceneObject> okBtn;
    float pageOffset = 1500;  // where the pages wait off screen
    float slideDuration = 0.5f;

    int currentGuide = 0;
    bool isEnabled = false;
    // The next opening is the first since the app started.
    static inline bool isFirstShow = true;

    // Hides every page.
    void Start() override;
    void Open();
    void Close();
    void ResetTutorialPanel();
    void ActiveAllGuide(bool active);

    // The panel takes the press so that it gets the release.
    void OnPointerDown(rw::PointerEventData& data) override {}
    // A swipe: the pointer's horizontal movement in its last frame.
    void OnPointerUp(rw::PointerEventData& data) override;
    void Swipe(float dx);

    bool isOpen() const;

private:
    rw::Tween mainTween;
};
