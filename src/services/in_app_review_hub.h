#pragma once
// InAppReviewHub: the game's own feedback panel, five stars and a text. It slides up when
// opened; submitting sends the rating once and closes the panel without waiting for the answer,
// which marks the player as having reviewed when the service took it.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"

namespace rw {
class Button;
class Image;
class InputField;
class RectTransform;
}  // namespace rw
struct ResBase;

class InAppReviewHub : public rw::Component {
public:
    // Scene data.
    rw::Ref<rw::RectTransform> main;  // the panel that slides
    rw::Ref<rw::InputField> feedback;
    rw::Ref<rw::Button> submitBtn;
    std::vector<rw::Ref<rw::Image>> stars;  // five, in order
    std::string fullStar = "star_full";
    std::string emptyStar = "star_empty";
    float shownY = 446;
    float hiddenY = -550;
    float slideTime = 0.3f;

    bool isTransforming = false;  // a slide is running
    int star = 0;                 // 0 until a star is tapped, then 1 to 5
    bool isSubmiting = false;

    // Empty stars, submit off, text cleared, shown, slides in.
    void Open();
    // The close button: ignored while the panel slides.
    void OnClose();
    // Slides out, then hides.
    void Close();
    // Star buttons, index 0 to 4.
    void OnStarClick(int index);
    // The submit button: once per opening, and only with a star.
    void OnSubmitClicked();
    rw::Routine DoSubmit();

    // The service's answer; the panel may be gone by then.
    static void OnFeedbackAnswer(const std::string& error, const std::optional<ResBase>& result);

private:
    void Slide(float y, bool hideAfter);
    void ShowStars(int filledUpTo);
    rw::Tween slide_;
    bool submitted_ = false;  // this opening's rating has gone
};
