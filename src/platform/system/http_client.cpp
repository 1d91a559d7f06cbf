/*
 * Sends HTTP requests through libcurl and hands back each answer as a status, text and error. Send
 * queues a request for one background thread, which drives the transfers side by side on a multi
 * handle and puts finished answers in a list; BeginFrame takes that list and runs the callbacks.
 * SendBlocking skips the thread and performs the transfer on the caller's. Both paths prepare the
 * handle with Setup and build the answer with Finish, so limits and error texts are the same. The
 * queues between the threads are guarded by one mutex, and destroying the client drops callbacks
 * not yet delivered.
 */
#include "platform/system/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/log.h"

namespace rw {
namespace {

// libcurl's global set-up must come before its other calls; the once flag lets the worker and
// blocking callers on several threads all ask for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer's buffers; lives until its handle is cleaned up.
struct Transfer {
    // Must outlive the transfer: Setup gives libcurl a pointer into the body, which it does not
    // copy.
    HttpRequest request;
    HttpClient::Callback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    std::string setupError;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes before the header list it still points to. Freeing a null list is harmless,
    // so this also serves a Setup that stopped halfway.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// libcurl calls this for each piece received. A body of exactly kMaxResponseBytes passes; one byte
// more sets tooLarge, and the refused piece is not stored.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > HttpClient::kMaxResponseBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Prepares t->easy; false (with setupError) when the request cannot be sent as given.
bool Setup(Transfer& t) {
    GlobalInit();
    const HttpRequest& r = t.request;
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.setupError = "cannot start a transfer";
        return false;
    }
    CURL* e = t.easy;
    // Zero or a negative value takes HttpRequest's default, because libcurl reads a timeout of 0
    // as no limit. 2.5 seconds becomes 2500 ms.
    const double seconds = r.timeoutSeconds > 0 ? r.timeoutSeconds : HttpRequest{}.timeoutSeconds;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(seconds * 1000));
    if (r.connectTimeoutSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000));
    }
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // No file://, no other schemes, also after a redirect.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "runway/1.0");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Lets Run get from a finished handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

    for (const HttpHeader& h : r.headers) {
        // A line break would let a value smuggle in further headers.
        if (h.key.empty() || HasLineBreak(h.key) || HasLineBreak(h.value) ||
            h.key.find(':') != std::string::npos) {
            t.setupError = "invalid request header '" + h.key + "'";
            return false;
        }
        std::string line = h.key + ": " + h.value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    // Setting POSTFIELDS turns the request into a POST, so a GET with a body needs its verb put
    // back. The explicit size lets a body contain zero bytes.
    if (r.method == HttpMethod::Post || !r.body.empty()) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        if (r.method == HttpMethod::Get) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

// Setup errors come first, since no transfer ran and code means nothing then. A 404 keeps its
// status and text and also gets an error.
HttpResponse Finish(Transfer& t, CURLcode code) {
    HttpResponse response;
    if (!t.setupError.empty()) {
        response.error = t.setupError;
        return response;
    }
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.text = std::move(t.body);
    // Tested before code, because WriteBody's refusal also ends the transfer with a curl error
    // that would hide the real reason.
    if (t.tooLarge) {
        response.error = "response larger than " + std::to_string(HttpClient::kMaxResponseBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        if (t.errorBuffer[0]) response.error += std::string(": ") + t.errorBuffer;
    } else if (response.status >= 400) {
        response.error = "HTTP error " + std::to_string(response.status);
    }
    return response;
}

}  // namespace

// The transfers run on one thread through a curl multi handle. The state is shared with the
// thread, so a thread that cannot stop at once (a name lookup in progress) can be let go.
struct HttpClient::Worker : std::enable_shared_from_this<HttpClient::Worker> {
    struct Shared {
        std::mutex mutex;
        std::condition_variable exited;
        bool stop = false;
        bool finished = false;
        std::vector<std::unique_ptr<Transfer>> incoming;
        std::vector<std::pair<Callback, HttpResponse>> done;
        CURLM* multi = nullptr;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread thread;
    std::once_flag started;

    Worker() {
        GlobalInit();
        shared->multi = curl_multi_init();
    }

    // The thread starts with the first request, from whichever thread sends it.
    void Start() {
        // The thread captures the shared state, not this, so it can outlive the Worker after a
        // detach.
        std::call_once(started, [this] { thread = std::thread([s = shared] { Run(*s); }); });
    }

    static void Run(Shared& s) {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            {
                std::lock_guard lock(s.mutex);
                if (s.stop) break;
                for (auto& t : s.incoming) {
                    if (Setup(*t)) {
                        curl_multi_add_handle(s.multi, t->easy);
                        active.push_back(std::move(t));
                    } else {
                        // A request that fails Setup is answered through the same list, so its
                        // callback still waits for BeginFrame.
                        s.done.emplace_back(std::move(t->callback), Finish(*t, CURLE_OK));
                    }
                }
                s.incoming.clear();
            }
            int running = 0;
            curl_multi_perform(s.multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied out now: msg is no longer valid once its handle is removed.
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(s.multi, msg->easy_handle);
                HttpResponse response = Finish(*t, code);
                {
                    std::lock_guard lock(s.mutex);
                    s.done.emplace_back(std::move(t->callback), std::move(response));
                }
                // Destroys the Transfer and its handle, which must already be out of the multi
                // handle; t dangles from here on.
                std::erase_if(active, [t](const auto& p) { return p.get() == t; });
            }
            // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent
            // just before this call still ends it, so a new request is not left waiting.
            curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
        }
        // Cancelled: the transfers end here and their callbacks are dropped.
        for (auto& t : active) curl_multi_remove_handle(s.multi, t->easy);
        active.clear();
        curl_multi_cleanup(s.multi);
        s.multi = nullptr;
        std::lock_guard lock(s.mutex);
        s.finished = true;
        s.exited.notify_all();
    }

    void Stop() {
        // No request was ever sent, so there is no thread to release the multi handle.
        if (!thread.joinable()) {
            curl_multi_cleanup(shared->multi);
            return;
        }
        std::unique_lock lock(shared->mutex);
        // The lock is held until wait_for releases it, so the thread cannot see stop and free the
        // multi handle before the wakeup has used it.
        shared->stop = true;
        curl_multi_wakeup(shared->multi);
        bool exited = shared->exited.wait_for(lock, std::chrono::seconds(2), [&] { return shared->finished; });
        lock.unlock();
        if (exited) {
            thread.join();
        } else {
            // It holds its own share of the state and ends once libcurl lets it.
            Log::Warning("http: a transfer did not stop in time; leaving it to finish on its own");
            thread.detach();
        }
    }
};

HttpClient::HttpClient(Engine&) : worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() { worker_->Stop(); }

void HttpClient::Send(HttpRequest request, Callback callback) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callback = std::move(callback);
    // Counted before queueing, so BeginFrame cannot lower the count first.
    ++pending_;
    worker_->Start();
    std::lock_guard lock(worker_->shared->mutex);
    worker_->shared->incoming.push_back(std::move(t));
    curl_multi_wakeup(worker_->shared->multi);
}

void HttpClient::BeginFrame() {
    std::vector<std::pair<Callback, HttpResponse>> done;
    {
        std::lock_guard lock(worker_->shared->mutex);
        // Taking the whole list lets callbacks run without the lock; one that calls Send would
        // otherwise deadlock. Its answer comes in a later frame.
        done.swap(worker_->shared->done);
    }
    for (auto& entry : done) {
        --pending_;
        if (entry.first) {
            // Not a structured binding: clang 14 cannot capture one.
            Engine::SafeCall("HttpClient callback", nullptr, [&] { entry.first(entry.second); });
        }
    }
}

HttpResponse HttpClient::SendBlocking(const HttpRequest& request) {
    // Can live on the stack because curl_easy_perform returns only when the transfer has ended.
    Transfer t;
    t.request = request;
    if (!Setup(t)) return Finish(t, CURLE_OK);
    CURLcode code = curl_easy_perform(t.easy);
    return Finish(t, code);
}

}  // namespace rw
