#pragma once
// The feedback service's check of a request body: a JSON object with the five fields of the
// game's form, each of its type and within its limits. Nothing here touches the database.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedback {

struct FeedbackRecord {
    std::string project_id;
    std::string ad_id;
    int star = 0;
    std::string feedback;
    std::string package_name;
};

struct FeedbackLimits {
    std::size_t maxBodyBytes = 16 * 1024;
    std::size_t maxFeedbackCharacters = 2000;  // code points, not bytes
    std::size_t maxIdCharacters = 256;         // project_id, ad_id, package_name
};

struct CheckResult {
    std::optional<FeedbackRecord> record;  // set when the body is good
    int status = 200;                      // the HTTP status to answer with
    std::string reason;                    // why it was refused; names the field
};

// The number of UTF-8 code points of valid UTF-8 text.
std::size_t Utf8Length(std::string_view text);

CheckResult CheckFeedbackBody(std::string_view body, const FeedbackLimits& limits = {});

}  // namespace feedback
