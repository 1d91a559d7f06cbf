#pragma once
// APIController: builds the feedback request and hands it to APIRequest. Made for one
// submission; the request goes on without it.
#include <string>

#include "platform/engine/ref.h"
#include "services/api_request.h"

// The feedback body, written in this field order.
struct ReqFeedback {
    std::string project_id;
    std::string ad_id;
    int star = 0;
    std::string feedback;
    std::string package_name;

    // Compact JSON: {"project_id":...,"ad_id":...,"star":...,"feedback":...,"package_name":...}.
    std::string ToJson() const;
};

class APIController {
public:
    APIController();

    rw::Ref<APIRequest> requestAPI;  // the singleton at construction
    APIHeaders contentType{"Content-Type", "application/json"};

    static constexpr const char* kFeedbackPath = "feedbackV2";

    // POSTs the feedback to base/feedbackV2; the package name is the platform's. Without a
    // request service the callback gets an error at once.
    void SendFeedback(const std::string& projectId, const std::string& adId, int star, const std::string& feedback,
                      APIRequest::Callback callback);
};
