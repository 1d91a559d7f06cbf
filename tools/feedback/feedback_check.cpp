/*
 * Turns the raw body of a feedback request into either a filled record or a refusal with an HTTP
 * status and a reason. The checks run from the whole to the parts: size, JSON syntax, object, then
 * the fields one after another, and the first failure ends the call. Text handles the string
 * fields and leaves its reason in a string the caller passes on to Refuse. Nothing is kept between
 * calls.
 */
#include "feedback_check.h"

#include "platform/engine/json_text.h"

namespace feedback {
namespace {

// A refusal carries no record: that member is left as CheckResult creates it.
CheckResult Refuse(int status, std::string reason) {
    CheckResult r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

// A required string field: present, a string, not empty, not too long.
std::optional<std::string> Text(const rw::Json& body, const char* field, std::size_t maxCharacters, bool mayBeEmpty,
                                std::string& reason) {
    auto it = body.find(field);
    if (it == body.end()) {
        reason = std::string("missing field \"") + field + "\"";
        return std::nullopt;
    }
    if (!it->is_string()) {
        reason = std::string("field \"") + field + "\" must be a string";
        return std::nullopt;
    }
    std::string value = it->get<std::string>();
    if (!mayBeEmpty && value.empty()) {
        reason = std::string("field \"") + field + "\" must not be empty";
        return std::nullopt;
    }
    // The limit counts characters, not bytes, and a value of exactly maxCharacters passes.
    if (Utf8Length(value) > maxCharacters) {
        reason = std::string("field \"") + field + "\" is longer than " + std::to_string(maxCharacters) + " characters";
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Counts code points without checking that the text is valid UTF-8. The two bytes C3 A9 of one
// accented letter give 1: C3 masks to C0 and counts, A9 masks to 80 and does not.
std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;  // every byte that does not continue a character
    }
    return n;
}

CheckResult CheckFeedbackBody(std::string_view body, const FeedbackLimits& limits) {
    // Tested before parsing, so an oversized body costs no parse; it alone gets 413, every later
    // refusal 400.
    if (body.size() > limits.maxBodyBytes) {
        return Refuse(413, "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    }
    std::string error;
    // A flat object: deep nesting is refused before anything is built.
    std::optional<rw::Json> json = rw::ParseJson(body, &error, rw::JsonLimits{limits.maxBodyBytes, 4});
    if (!json) return Refuse(400, error);
    if (!json->is_object()) return Refuse(400, "body must be a JSON object");

    // Fields other than the five read below are ignored, not refused.
    FeedbackRecord record;
    std::string reason;
    auto projectId = Text(*json, "project_id", limits.maxIdCharacters, false, reason);
    if (!projectId) return Refuse(400, reason);
    auto adId = Text(*json, "ad_id", limits.maxIdCharacters, false, reason);
    if (!adId) return Refuse(400, reason);

    auto star = json->find("star");
    if (star == json->end()) return Refuse(400, "missing field \"star\"");
    // 3.0, "3" and true are not ratings.
    if (!star->is_number_integer()) return Refuse(400, "field \"star\" must be an integer");
    // Kept wide until the range is tested: cast to a 32-bit int first, 4294967297 would turn into
    // 1 and pass.
    const auto value = star->get<long long>();
    if (value < 1 || value > 5) return Refuse(400, "field \"star\" must be 1 to 5");

    // The one text that may be empty, though the field itself must be there.
    auto text = Text(*json, "feedback", limits.maxFeedbackCharacters, true, reason);
    if (!text) return Refuse(400, reason);
    auto packageName = Text(*json, "package_name", limits.maxIdCharacters, false, reason);
    if (!packageName) return Refuse(400, reason);

    // Filled only after every check has passed, so no half-filled record can leave the function.
    record.project_id = std::move(*projectId);
    record.ad_id = std::move(*adId);
    record.star = static_cast<int>(value);
    record.feedback = std::move(*text);
    record.package_name = std::move(*packageName);
    CheckResult result;
    result.record = std::move(record);
    return result;
}

}  // namespace feedback
