#pragma once
// The store's in-app review flow: request the review information, then launch the flow with it.
// Tasks complete on the main thread, in a frame's input step; a faulted task's ErrorCode() is a
// ReviewErrorCode. Whether the store shows anything is its own decision: a launched flow
// completes successfully either way and tells nothing about what the user did.
#include <cstdint>

#include "platform/services/service_task.h"

namespace rw {

enum class ReviewErrorCode {
    NoError = 0,
    ErrorUnknown = 1,
    PlayStoreNotFound = 2,
    NoActiveFlow = 3,      // launched with review information that was never given out or already used
    InternalError = 4,
};
const char* ReviewErrorCodeName(ReviewErrorCode code);

// Review information: valid for one launch.
struct ReviewInfo {
    int64_t id = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual Task<ReviewInfo> RequestReviewFlow() = 0;
    virtual Task<void> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace rw
