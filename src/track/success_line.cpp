/*
 * Sets an entering runner dancing and, where a review controller exists, asks it for a review.
 * Deactivating the object afterwards makes the activeSelf check turn later entries away.
 */
#include "track/success_line.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"
#include "services/in_app_review_controller.h"

void SuccessLine::OnTriggerEnter(rw::Collider& other) {
    ILevelRunner* runner = other.sceneObject().GetComponent<ILevelRunner>();
    if (!runner || !sceneObject().activeSelf()) return;
    runner->DoDancing();
    if (auto* review = InAppReviewController::Instance()) review->ReviewRequest();
    sceneObject().SetActive(false);
}
