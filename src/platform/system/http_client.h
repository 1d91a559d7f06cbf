#pragma once
// HTTP requests off the main thread, answered on the main thread.
//
// HttpClient is an engine system: engine.System<rw::HttpClient>().Send(request, callback)
// hands the transfer to a worker thread; the callback runs on the main thread in a later
// frame's input step (BeginFrame). Certificates are verified; only http and https are allowed.
// Destroying the engine cancels transfers in flight; their callbacks never run.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string key;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;             // raw UTF-8 bytes; sent with a GET too when not empty
    double timeoutSeconds = 10;   // the whole transfer; <= 0 means the default
    double connectTimeoutSeconds = 0;  // reaching the server; <= 0: only the whole transfer's limit
};

struct HttpResponse {
    long status = 0;     // HTTP status, 0 when no answer came
    std::string text;    // the response body, also on an error status
    std::string error;   // empty on success; set on a network failure or status >= 400
    bool ok() const { return error.empty(); }
};

class HttpClient : public EngineSystem {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(Engine& engine);
    ~HttpClient() override;

    // Starts the transfer at once; callback (may be empty) runs on the main thread.
    void Send(HttpRequest request, Callback callback);
    // Requests sent whose callbacks have not run yet.
    int pending() const { return pending_.load(); }

    // On the calling thread; for tests and tools.
    static HttpResponse SendBlocking(const HttpRequest& request);

    // Delivers the completed responses.
    void BeginFrame() override;

    // Answers larger than this end the transfer with an error.
    static constexpr size_t kMaxResponseBytes = 16 * 1024 * 1024;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    std::atomic<int> pending_{0};
};

}  // namespace rw
