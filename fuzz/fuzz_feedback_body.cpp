// The feedback service's check of a request body: whatever it accepts keeps every limit.
// links: rw_engine
// sources: tools/feedback/feedback_check.cpp
// seeds: fuzz/seeds/feedback_body/*
// max_len: 20000
// dict: fuzz/json.dict
#include <cstdlib>
#include <string_view>

#include "../tools/feedback/feedback_check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = rw::fuzz::Text(data, size);
    const feedback::FeedbackLimits limits;
    const feedback::CheckResult result = feedback::CheckFeedbackBody(body, limits);
    // No record means the body was refused. The refusal must carry a 4xx status and a reason, so a
    // 500, or a 200 without a record, aborts.
    if (!result.record) {
        if (result.status < 400 || result.status > 499 || result.reason.empty()) std::abort();
        return 0;
    }
    const feedback::FeedbackRecord& r = *result.record;
    // The body limit counts raw bytes, while the text limits below are measured with Utf8Length.
    if (result.status != 200 || body.size() > limits.maxBodyBytes) std::abort();
    if (r.star < 1 || r.star > 5) std::abort();
    // Only the upper bound is checked here, so empty feedback text passes, unlike an empty id
    // below.
    if (feedback::Utf8Length(r.feedback) > limits.maxFeedbackCharacters) std::abort();
    for (const auto* id : {&r.project_id, &r.ad_id, &r.package_name}) {
        if (id->empty() || feedback::Utf8Length(*id) > limits.maxIdCharacters) std::abort();
    }
    return 0;
}
