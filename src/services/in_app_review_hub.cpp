/*
 * Runs one opening of the feedback panel: a star tap sets the rating and unlocks the submit
 * button, and submitting starts a routine that sends the rating a frame later and slides the panel
 * out. Movement both ways goes through Slide, whose isTransforming flag makes OnClose ignore
 * presses. The answer arrives in a static function that touches no panel state, only the
 * DBController.
 */
#include "services/in_app_review_hub.h"

#include "core/db_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/system/device.h"
#include "platform/system/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "services/api_controller.h"

void InAppReviewHub::Open() {
    star = 0;
    submitted_ = false;
    isSubmiting = false;
    if (rw::Button* submit = submitBtn.Get()) submit->SetInteractable(false);
    // With -1 no index is low enough to be filled, so all images become empty stars.
    ShowStars(-1);
    sceneObject().SetActive(true);
    if (rw::InputField* field = feedback.Get()) field->SetText("");
    Slide(shownY, false);
}

void InAppReviewHub::OnClose() {
    if (!isTransforming) Close();
}

void InAppReviewHub::Close() { Slide(hiddenY, true); }

void InAppReviewHub::Slide(float y, bool hideAfter) {
    slide_.Kill();
    isTransforming = true;
    rw::RectTransform* panel = main.Get();
    // Without a panel no tween would ever clear isTransforming, so the end state is applied at
    // once.
    if (!panel) {
        isTransforming = false;
        if (hideAfter) sceneObject().SetActive(false);
        return;
    }
    slide_ = rw::Tweens::AnchorPosY(*panel, y, slideTime).SetOwner(this).OnComplete([this, hideAfter] {
        isTransforming = false;
        if (hideAfter) sceneObject().SetActive(false);
    });
}

void InAppReviewHub::OnStarClick(int index) {
    if (isSubmiting || submitted_ || index < 0 || index > 4) return;
    if (rw::Button* submit = submitBtn.Get()) submit->SetInteractable(true);
    // Index 2 gives a rating of 3, and ShowStars(2) fills images 0, 1 and 2.
    star = index + 1;
    ShowStars(index);
}

void InAppReviewHub::ShowStars(int filledUpTo) {
    for (size_t i = 0; i < stars.size(); ++i) {
        if (rw::Image* image = stars[i].Get()) {
            image->sprite = static_cast<int>(i) <= filledUpTo ? fullStar : emptyStar;
        }
    }
}

void InAppReviewHub::OnSubmitClicked() {
    // A second press in the same frame, or a call without a rating, sends nothing.
    if (isSubmiting || submitted_ || star < 1) return;
    isSubmiting = true;
    submitted_ = true;
    if (rw::Button* submit = submitBtn.Get()) submit->SetInteractable(false);
    StartRoutine(DoSubmit());
}

rw::Routine InAppReviewHub::DoSubmit() {
    co_await rw::NextFrame();
    rw::Log::Info("Vao do submit");
    APIController api;
    const std::string text = feedback ? feedback->text() : std::string();
    api.SendFeedback(rw::Settings::GetString("feedback.projectId"), rw::Device::uniqueIdentifier(), star, text,
                     &InAppReviewHub::OnFeedbackAnswer);
    // submitted_ stays true, so star taps and further presses are still refused until the next
    // Open.
    isSubmiting = false;
    Close();
}

void InAppReviewHub::OnFeedbackAnswer(const std::string& error, const std::optional<ResBase>&) {
    if (!error.empty()) {
        rw::Log::Error("feedback: " + error);
        return;
    }
    if (DBController* db = DBController::Instance()) db->IS_REVIEW(true);
}
