/*
 * Registers the POST route and takes each request through checks that stop at the first failure:
 * content type, body, project, then the insert. Only a request that passes them all is stored.
 * Each exit of the handler writes one log line and one JSON answer.
 */
#include "feedback_server.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>

#include "platform/engine/json_text.h"

namespace feedback {
namespace {

// The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would make dump
// throw.
void Answer(httplib::Response& res, int status, int success, const std::string& message) {
    rw::Json body;
    body["success"] = success;
    body["message"] = message;
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, rw::Json::error_handler_t::replace), "application/json");
}

// Says what happened, never what was sent: the text and the device id are the player's.
void Note(const std::string& line) { std::fprintf(stderr, "feedback: %s\n", line.c_str()); }

// Matches the start only, so "application/json; charset=utf-8" passes; a missing header reads as
// empty and is refused.
bool IsJson(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    return type.rfind("application/json", 0) == 0;
}

}  // namespace

// The leading slash goes in first, so back() never sees an empty string: "" becomes "/", and "api"
// becomes "/api", then "/api/".
std::string NormalizeBasePath(std::string base) {
    if (base.empty() || base.front() != '/') base.insert(base.begin(), '/');
    if (base.back() != '/') base.push_back('/');
    return base;
}

void AddFeedbackRoutes(httplib::Server& server, FeedbackStore& store, const ServerOptions& options) {
    // Larger bodies are answered 413 before they reach the handler.
    server.set_payload_max_length(options.limits.maxBodyBytes);
    const std::string path = NormalizeBasePath(options.basePath) + "feedbackV2";
    // The handler runs after this call has returned, so it keeps its own copy of options.
    server.Post(path, [&store, options](const httplib::Request& req, httplib::Response& res) {
        if (!IsJson(req)) {
            Note("refused: not JSON");
            Answer(res, 415, 0, "Content-Type must be application/json");
            return;
        }
        CheckResult check = CheckFeedbackBody(req.body, options.limits);
        if (!check.record) {
            Note("refused: " + check.reason);
            Answer(res, check.status, 0, check.reason);
            return;
        }
        const auto& projects = options.projects;
        if (!projects.empty() && std::find(projects.begin(), projects.end(), check.record->project_id) == projects.end()) {
            Note("refused: unknown project");
            Answer(res, 403, 0, "unknown project_id");
            return;
        }
        std::string error;
        std::optional<long long> id = store.Insert(*check.record, &error);
        if (!id) {
            Note("cannot store: " + error);
            Answer(res, 500, 0, "cannot store the feedback");
            return;
        }
        Note("stored #" + std::to_string(*id));
        Answer(res, 200, 1, "Thank you for your feedback");
    });
    // Anything else there is, is not a route of this service.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also calls this for the handler's own error answers; the test for an empty body
        // keeps their reasons.
        if (res.body.empty()) Answer(res, res.status, 0, res.status == 413 ? "body too large" : "not found");
    });
}

}  // namespace feedback
