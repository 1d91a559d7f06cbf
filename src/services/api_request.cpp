/*
 * Sends HTTP requests as routines and hands the answer back through callbacks. Request wraps the
 * caller's callback in one that parses the text, Send settles the address, and RequestRoutine
 * performs the transfer and waits. An unset base address ends the chain in Send, before a routine
 * starts.
 */
#include "services/api_request.h"

#include <memory>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/system/http_client.h"
#include "platform/system/settings.h"

namespace {

// Waits for the HTTP client's answer, which it hands over on the main thread.
class ResponseWait : public rw::CustomYieldInstruction {
public:
    bool keepWaiting() override { return !response->has_value(); }
    // Shared with the client's completion handler, so the handler still has somewhere to write if
    // the routine and this wait are gone by then.
    std::shared_ptr<std::optional<rw::HttpResponse>> response = std::make_shared<std::optional<rw::HttpResponse>>();
};

}  // namespace

std::optional<ResBase> ResBase::Parse(std::string_view text) {
    // The answer is small; anything large is not one.
    std::optional<rw::Json> json = rw::ParseJson(text, nullptr, rw::JsonLimits{64 * 1024, 8});
    if (!json || !json->is_object()) return std::nullopt;
    ResBase result;
    // A missing field keeps its default, so {} parses as success 0 with an empty message; a field
    // of the wrong type, such as "success": true, rejects the whole answer.
    if (auto it = json->find("success"); it != json->end()) {
        if (!it->is_number_integer()) return std::nullopt;
        result.success = it->get<int>();
    }
    if (auto it = json->find("message"); it != json->end()) {
        if (!it->is_string()) return std::nullopt;
        result.message = it->get<std::string>();
    }
    return result;
}

std::string APIRequest::Url(const std::string& param) {
    std::string base = rw::Settings::GetString("feedback.baseUrl");
    while (!base.empty() && base.back() == '/') base.pop_back();
    // A base made only of slashes also ends up here and counts as unset. Otherwise "base//" and
    // "feedbackV2" join as "base/feedbackV2".
    if (base.empty()) return "";
    return base + "/" + param;
}

void APIRequest::Request(APIMethod method, const std::string& param, const std::string& body,
                         const std::vector<APIHeaders>& headers, Callback callback) {
    Send(method, param, body, headers, [callback = std::move(callback)](const std::string& error, const std::string& text) {
        // The text is parsed even when error is set, so callers should check error first.
        if (callback) callback(error, ResBase::Parse(text));
    });
}

void APIRequest::Send(APIMethod method, const std::string& param, const std::string& body,
                      const std::vector<APIHeaders>& headers, TextCallback done) {
    std::string url = Url(param);
    if (url.empty()) {
        done("the setting feedback.baseUrl is not set", "");
        return;
    }
    StartRoutine(RequestRoutine(method, std::move(url), body, headers, std::move(done)));
}

// Parameters are taken by value because the routine outlives the call that started it; references
// would dangle after the first suspension.
rw::Routine APIRequest::RequestRoutine(APIMethod method, std::string url, std::string body,
                                       std::vector<APIHeaders> headers, TextCallback done) {
    rw::HttpRequest request;
    request.method = method == APIMethod::Post ? rw::HttpMethod::Post : rw::HttpMethod::Get;
    request.url = std::move(url);
    request.body = std::move(body);
    for (const APIHeaders& h : headers) request.headers.push_back({h.key, h.value});
    request.connectTimeoutSeconds = connectTimeout;
    request.timeoutSeconds = timeout;

    ResponseWait wait;
    rw::Engine::Current().System<rw::HttpClient>().Send(
        std::move(request), [response = wait.response](const rw::HttpResponse& r) { *response = r; });
    co_await wait;
    // Unwraps the shared pointer, then the optional, which is filled once the wait has ended.
    const rw::HttpResponse& response = **wait.response;
    done(response.error, response.text);
}
