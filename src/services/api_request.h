#pragma once
// APIRequest: the game's requests to its feedback service. A request runs as a routine of this
// persistent singleton: the transfer goes to the HTTP client's worker thread, and the routine
// resumes on the main thread when it completes, so a request outlives the panel that made it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "platform/engine/json_text.h"
#include "platform/engine/routine.h"

// One request header.
struct APIHeaders {
    std::string key;
    std::string value;
};

// The service's answer: {"success": int, "message": string}.
struct ResBase {
    int success = 0;
    std::string message;
    // Nothing when the text is not such an object.
    static std::optional<ResBase> Parse(std::string_view text);
};

class APIRequest : public Utils::Singleton<APIRequest> {
public:
    enum class APIMethod { Get = 0, Post = 1 };
    // error is empty on success; result is nothing when the answer did not parse.
    using Callback = std::function<void(const std::string& error, const std::optional<ResBase>& result)>;
    template <class T>
    using TypedCallback =
        std::function<void(const std::string& error, const std::optional<ResBase>& result, const std::optional<T>& data)>;

    // Scene data. A slow or silent service ends in an error after these, never a hang.
    float connectTimeout = 3;  // seconds to reach the service
    float timeout = 5;         // seconds for the whole request

    // The base address (setting "feedback.baseUrl") + "/" + param.
    static std::string Url(const std::string& param);

    // Sends at once; callback runs on the main thread in a later frame (or at once, with an
    // error, when no base address is set).
    void Request(APIMethod method, const std::string& param, const std::string& body,
                 const std::vector<APIHeaders>& headers, Callback callback);

    // As Request, and the answer also parsed as T (static std::optional<T> T::Parse(std::string_view)).
    template <class T>
    void Request(APIMethod method, const std::string& param, const std::string& body,
                 const std::vector<APIHeaders>& headers, TypedCallback<T> callback) {
        Send(method, param, body, headers, [callback = std::move(callback)](const std::string& error, const std::string& text) {
            if (callback) callback(error, ResBase::Parse(text), T::Parse(text));
        });
    }

private:
    using TextCallback = std::function<void(const std::string& error, const std::string& text)>;
    void Send(APIMethod method, const std::string& param, const std::string& body,
              const std::vector<APIHeaders>& headers, TextCallback done);
    rw::Routine RequestRoutine(APIMethod method, std::string url, std::string body, std::vector<APIHeaders> headers,
                               TextCallback done);
};
