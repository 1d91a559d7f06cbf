/*
 * Runs the store review as two awaited service tasks, the second needing the first one's result.
 */
#include "services/in_app_review_controller.h"

#include "platform/services/services.h"
#include "services/task_wait.h"

void InAppReviewController::ReviewRequest() { StartRoutine(AnroidReviewRequest()); }

rw::Routine InAppReviewController::AnroidReviewRequest() {
    co_await rw::NextFrame();
    rw::ReviewService& review = rw::Services::Review();
    rw::Task<rw::ReviewInfo> request = review.RequestReviewFlow();
    // The wait takes its own copy of the task; `request` stays here to be asked for its outcome
    // afterwards.
    TaskWait<rw::ReviewInfo> requested(request);
    co_await requested;
    // A failed request has no information to launch with, so the routine ends quietly.
    if (!request.IsCompletedSuccessfully()) co_return;
    rw::Task<void> launch = review.LaunchReviewFlow(request.Result());
    TaskWait<void> launched(launch);
    co_await launched;
}
