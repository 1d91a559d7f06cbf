/*
 * Shows the guide pages one at a time and slides between them on a swipe. Open resets to page 0
 * and grows the panel; the pages appear and swipes count only once it is full size. Swipe moves
 * currentGuide, switches the dots and slides two pages side by side. isEnabled is the gate for
 * swipes: it is off while the panel opens or a page slides in.
 */
#include "flow/tutorial_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/engine/ease.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace {

// The %g format drops trailing zeros, so 12.5 gives "12.5" and 3 gives "3", where std::to_string
// would write six decimals. Its output fits easily in 32 characters.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void TutorialPanel::Start() { ActiveAllGuide(false); }

bool TutorialPanel::isOpen() const {
    rw::SceneObject* body = main.Get();
    return body && body->activeSelf();
}

void TutorialPanel::ActiveAllGuide(bool active) {
    for (const Guide& guide : guides) {
        if (rw::RectTransform* page = guide.guideGUI.Get()) page->sceneObject().SetActive(active);
    }
}

void TutorialPanel::ResetTutorialPanel() {
    currentGuide = 0;
    for (size_t i = 0; i < guides.size(); ++i) {
        const bool first = i == 0;
        // Only the first dot is lit, which matches currentGuide being 0.
        if (rw::SceneObject* dot = guides[i].dotPage.Get()) dot->SetActive(first);
        if (rw::RectTransform* page = guides[i].guideGUI.Get()) {
            // A slide left from the last opening would go on moving the page away from the place
            // set next.
            rw::Tweens::Kill(page);
            page->SetAnchoredPosition({first ? 0 : pageOffset, 0});
        }
    }
}

void TutorialPanel::Open() {
    // Comes before the growth, so the panel does not open on the page it was closed at.
    ResetTutorialPanel();
    if (isFirstShow) {
        // Hidden only on the first opening; Swipe shows it again at the last page. Later openings
        // leave the button as it is.
        if (rw::SceneObject* ok = okBtn.Get()) ok->SetActive(false);
        isFirstShow = false;
    }
    rw::SceneObject* body = main.Get();
    if (!body) return;
    body->SetActive(true);
    // When the panel is reopened while shrinking, this stops the shrink and with it the step that
    // would deactivate the body.
    mainTween.Kill();
    mainTween = rw::Tweens::Scale(body->transform(), 1.0f, 0.5f)
                    .SetEase(rw::Ease::OutBack)
                    .SetOwner(this)
                    .OnComplete([this] {
                        ActiveAllGuide(true);
                        isEnabled = true;
                    });
}

void TutorialPanel::Close() {
    isEnabled = false;
    // Pages go at once, before the body has shrunk, in reverse of the order used by Open.
    ActiveAllGuide(false);
    rw::SceneObject* body = main.Get();
    if (!body) return;
    mainTween.Kill();
    // The completion holds its own reference to this body and tests it again, since the body may
    // be destroyed during the half second.
    rw::Ref<rw::SceneObject> closing(body);
    mainTween = rw::Tweens::Scale(body->transform(), 0.0f, 0.5f)
                    .SetEase(rw::Ease::InBack)
                    .SetOwner(this)
                    .OnComplete([closing] {
                        if (rw::SceneObject* b = closing.Get()) b->SetActive(false);
                    });
}

void TutorialPanel::OnPointerUp(rw::PointerEventData& data) { Swipe(data.delta.x); }

void TutorialPanel::Swipe(float dx) {
    if (!isEnabled || guides.empty()) return;
    rw::Log::Info(Number(dx));
    if (dx == 0) return;
    // Dragging right goes back and dragging left goes on: dx 20 gives -1, dx -20 gives 1. Size
    // does not matter, so even a tiny movement turns the page.
    const int dir = dx > 0 ? -1 : 1;
    const int prev = currentGuide;
    currentGuide += dir;
    rw::Log::Info("direction " + std::to_string(dir) + ", delta " + Number(dx));
    // Keeps the index inside the list. A right swipe on page 0 gives -1, which becomes 0 again and
    // ends below as no change.
    currentGuide = std::clamp(currentGuide, 0, static_cast<int>(guides.size()) - 1);
    // Stands before the no-change test so that it also works with a single page, where a swipe
    // never changes the index but the OK button must still appear.
    if (currentGuide == static_cast<int>(guides.size()) - 1) {
        if (rw::SceneObject* ok = okBtn.Get()) ok->SetActive(true);
    }
    if (currentGuide == prev) return;

    const Guide& oldGuide = guides[static_cast<size_t>(prev)];
    const Guide& newGuide = guides[static_cast<size_t>(currentGuide)];
    if (rw::SceneObject* dot = oldGuide.dotPage.Get()) dot->SetActive(false);
    float y = 0;
    if (rw::RectTransform* page = oldGuide.guideGUI.Get()) {
        y = page->anchoredPosition().y;
        rw::Tweens::Kill(page);
        // The old page leaves in the direction of the swipe. Going on with the default offset, it
        // slides from 0 to -1500 while the new page comes from 1500 to 0; going back mirrors both.
        rw::Tweens::AnchorPosX(*page, dir == -1 ? pageOffset : -pageOffset, slideDuration).SetOwner(this);
    }
    // Blocks another swipe until the new page has arrived, so two turns cannot overlap.
    isEnabled = false;
    if (rw::SceneObject* dot = newGuide.dotPage.Get()) dot->SetActive(true);
    if (rw::RectTransform* page = newGuide.guideGUI.Get()) {
        rw::Tweens::Kill(page);
        // The new page starts at the old one's height, so the pair moves along one line.
        page->SetAnchoredPosition({dir == -1 ? -pageOffset : pageOffset, y});
        rw::Tweens::AnchorPosX(*page, 0, slideDuration).SetOwner(this).OnComplete([this] { isEnabled = true; });
    } else {
        // Without a page object no slide will finish, so swiping is allowed again here; otherwise
        // the panel would stay locked.
        isEnabled = true;
    }
}
