#pragma once
// The store's own review flow, requested at set moments of play.
#include "core/singleton.h"
#include "platform/engine/routine.h"

class InAppReviewController : public Utils::Singleton<InAppReviewController> {
public:
    // Starts the store review flow; what the store shows, if anything, is its own decision.
    void ReviewRequest();
    void ReviewRequestForiOS() {}

    // Next frame: request the review information, then launch the flow with it.
    rw::Routine AnroidReviewRequest();
};
