// The HTTP client against a local server: answers, failures, timeouts, and delivery on the
// main thread through engine frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/system/http_client.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/closed_port.h"
#include "support/local_http_server.h"
#include "support/run_until.h"

namespace rw {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;


// Leaves headers and timeout at their defaults; tests that need others set them on the result.
HttpRequest Request(HttpMethod method, std::string url, std::string body = "") {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

// The routes the client is tried against; it keeps what /feedbackV2 received.
class LocalServer {
public:
    ~LocalServer() {
        {
            // The flag is set under the lock. Otherwise a /slow handler that had just found it
            // false, but was not yet waiting, could miss the notification and sleep on.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        // server_ then stops: no answer is left waiting.
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    // The getters return copies made under the lock, because the handlers write these strings on a
    // server thread.
    std::string lastMethod() { std::lock_guard l(mutex_); return lastMethod_; }
    std::string lastBody() { std::lock_guard l(mutex_); return lastBody_; }
    std::string lastHeader() { std::lock_guard l(mutex_); return lastHeader_; }
    std::string lastContentType() { std::lock_guard l(mutex_); return lastContentType_; }

private:
    // Handed to server_ in its initializer, so it may run while this object is still being built.
    // It only registers handlers, and the members they use are declared earlier and already exist.
    void Routes(httplib::Server& routes) {
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        routes.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"success":0,"message":"broken"})", "application/json");
        });
        routes.Post("/feedbackV2", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastMethod_ = req.method;
            lastBody_ = req.body;
            lastHeader_ = req.get_header_value("X-Test");
            lastContentType_ = req.get_header_value("Content-Type");
            res.set_content(R"({"success":1,"message":"ok"})", "application/json");
        });
        // Holds the answer until released, so a client can time out or be torn down.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The wait gives up the mutex while it sleeps, so the getters and the destructor can
            // still take it. If the flag is already set it returns at once, and after 30 seconds
            // it answers anyway.
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
    }

    // Before the server, which stops first: its handlers use these.
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string lastMethod_, lastBody_, lastHeader_, lastContentType_;
    // Declared last, so it is built after the members its handlers use and destroyed before them.
    test::LocalHttpServer server_{[this](httplib::Server& server) { Routes(server); }};
};

class HttpClientTest : public ::testing::Test {
protected:
    LocalServer server;
};

TEST_F(HttpClientTest, AnswersAndErrorStatuses) {
    HttpResponse ok = HttpClient::SendBlocking(Request(HttpMethod::Get, server.Url("/ok")));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.text, "hello");
    EXPECT_TRUE(ok.ok()) << ok.error;

    HttpResponse fail = HttpClient::SendBlocking(Request(HttpMethod::Get, server.Url("/fail")));
    // An error status is still an answer: the status and the body are filled in, and only ok() and
    // the error text tell it from a success.
    EXPECT_EQ(fail.status, 500);
    EXPECT_FALSE(fail.ok());
    EXPECT_THAT(fail.error, HasSubstr("500"));
    EXPECT_EQ(fail.text, R"({"success":0,"message":"broken"})");  // the body is kept for the caller to parse

    // No route has this path, so the server itself answers 404.
    HttpResponse missing = HttpClient::SendBlocking(Request(HttpMethod::Get, server.Url("/nowhere")));
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.ok());
}

TEST_F(HttpClientTest, PostSendsTheRawBodyAndHeaders) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server.Url("/feedbackV2");
    request.headers = {{"Content-Type", "application/json"}, {"X-Test", "yes"}};
    // The accented letter takes two bytes in UTF-8. Comparing the received body with this string
    // shows that the client neither re-encodes nor cuts it.
    request.body = R"({"star":3,"feedback":"très bien"})";
    HttpResponse response = HttpClient::SendBlocking(request);
    EXPECT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(server.lastMethod(), "POST");
    EXPECT_EQ(server.lastBody(), request.body);
    EXPECT_EQ(server.lastHeader(), "yes");
    EXPECT_EQ(server.lastContentType(), "application/json");
}

// The test server ignores a GET's body, so this one reads the raw request itself.
TEST(HttpClientRawTest, GetCarriesABodyWhenGiven) {
    // The port is left at zero, so the system picks a free one at bind. getsockname below then
    // reads the chosen port back into addr for the URL.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string seen;
    // SendBlocking holds the test's own thread until the answer comes, so the other end needs a
    // thread of its own.
    std::thread peer([&] {
        int c = accept(listener, nullptr, nullptr);
        char buffer[4096];
        // TCP may deliver the headers and the body in separate pieces, so reading goes on until
        // the body has shown up. A closed or failed connection ends the loop too, and the checks
        // below then fail instead of the test hanging.
        while (seen.find("payload") == std::string::npos) {
            ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            seen.append(buffer, static_cast<size_t>(n));
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        // One less than the array size leaves out the terminating zero, which is not part of the
        // two-byte body announced.
        send(c, reply, sizeof reply - 1, 0);
        close(c);
    });
    HttpRequest request = Request(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/q",
                                  "payload");
    // If the body never came, the peer would keep waiting for it. The timeout makes the client
    // give up, which closes the connection and lets the peer finish.
    request.timeoutSeconds = 5;
    HttpResponse response = HttpClient::SendBlocking(request);
    // The peer writes to seen without a lock, so it may be read only after the join.
    peer.join();
    close(listener);
    EXPECT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.text, "ok");
    EXPECT_THAT(seen, ::testing::StartsWith("GET /q HTTP/1.1\r\n"));
    // Seven is the length of "payload".
    EXPECT_THAT(seen, HasSubstr("Content-Length: 7\r\n"));
    EXPECT_THAT(seen, ::testing::EndsWith("\r\n\r\npayload"));
}

TEST_F(HttpClientTest, NetworkFailuresAreErrorsWithoutAStatus) {
    // Nothing listens on this port, so no HTTP answer exists and the status stays 0.
    HttpResponse refused = HttpClient::SendBlocking(Request(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/"));
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.ok());
    // The first letter is left out so that both "Connect" and "connect" match; the timeout check
    // below does the same.
    EXPECT_THAT(refused.error, HasSubstr("onnect"));

    HttpRequest slow = Request(HttpMethod::Get, server.Url("/slow"));
    // Far shorter than the 30 seconds the route holds its answer, so the client has to give up
    // first.
    slow.timeoutSeconds = 0.3;
    HttpResponse timedOut = HttpClient::SendBlocking(slow);
    EXPECT_FALSE(timedOut.ok());
    EXPECT_THAT(timedOut.error, HasSubstr("imeout"));
}

TEST_F(HttpClientTest, RefusesRequestsThatCouldBeTurnedAgainstTheMachine) {
    // A file URL names something on the machine itself. The empty text shows that none of its
    // content came back.
    HttpResponse file = HttpClient::SendBlocking(Request(HttpMethod::Get, "file:///etc/hostname"));
    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.text.empty());

    HttpRequest injected = Request(HttpMethod::Post, server.Url("/feedbackV2"));
    // The line break in the value would end the X-Test header and start a second one, X-Admin. The
    // client must refuse the request before sending it: the route would otherwise have noted POST
    // as the last method.
    injected.headers = {{"X-Test", "a\r\nX-Admin: 1"}};
    HttpResponse response = HttpClient::SendBlocking(injected);
    EXPECT_FALSE(response.ok());
    EXPECT_THAT(response.error, HasSubstr("header"));
    EXPECT_EQ(server.lastMethod(), "");  // nothing was sent
}

TEST_F(HttpClientTest, CallbacksRunOnTheMainThreadDuringFrames) {
    Engine engine;
    HttpClient& http = engine.System<HttpClient>();
    struct Seen {
        HttpResponse response;
        std::thread::id thread;
        FramePhase phase;
    };
    // One slot for each request, found by its index, so the answers may come in any order. A slot
    // that is still empty means its callback has not run.
    std::vector<std::optional<Seen>> seen(3);
    const std::vector<std::string> urls = {server.Url("/ok"), server.Url("/fail"),
                                           "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/"};
    for (size_t i = 0; i < urls.size(); ++i) {
        http.Send(Request(HttpMethod::Get, urls[i]), [&, i](const HttpResponse& r) {
            seen[i] = Seen{r, std::this_thread::get_id(), engine.phase()};
        });
    }
    // No frame has run yet, so all three still count as pending, even if a transfer has already
    // finished.
    EXPECT_EQ(http.pending(), 3);
    // Long enough for local transfers to finish. If the network thread called back directly, a
    // slot would be filled by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto& s : seen) EXPECT_FALSE(s) << "a callback ran outside a frame";

    test::RunUntil(engine, [&] { return http.pending() == 0; });
    ASSERT_EQ(http.pending(), 0);
    for (auto& s : seen) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->thread, std::this_thread::get_id());
        // Answers arrive in the input phase of a frame.
        EXPECT_EQ(s->phase, FramePhase::Input);
    }
    EXPECT_EQ(seen[0]->response.text, "hello");
    EXPECT_TRUE(seen[0]->response.ok());
    EXPECT_EQ(seen[1]->response.status, 500);
    EXPECT_FALSE(seen[1]->response.ok());
    EXPECT_EQ(seen[2]->response.status, 0);
    EXPECT_FALSE(seen[2]->response.ok());
}

TEST_F(HttpClientTest, AThrowingCallbackIsContainedAndTheOthersStillRun) {
    // Made before the engine and so destroyed after it, which also catches lines logged while the
    // engine shuts down.
    test::LogCapture log;
    Engine engine;
    HttpClient& http = engine.System<HttpClient>();
    int ran = 0;
    http.Send(Request(HttpMethod::Get, server.Url("/ok")), [](const HttpResponse&) { throw std::runtime_error("boom"); });
    http.Send(Request(HttpMethod::Get, server.Url("/ok")), [&](const HttpResponse&) { ++ran; });
    // A request may go without a callback. It still counts as pending until its transfer is done.
    http.Send(Request(HttpMethod::Get, server.Url("/ok")), nullptr);
    test::RunUntil(engine, [&] { return http.pending() == 0; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(http.pending(), 0);
    // Exactly one error: the throwing callback is reported once, and the missing callback is no
    // error.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr("boom"));
}

TEST_F(HttpClientTest, TearingDownTheEngineDoesNotWaitForATransfer) {
    bool called = false;
    auto start = std::chrono::steady_clock::now();
    {
        // The inner scope puts the engine's destruction inside the measured time.
        Engine engine;
        HttpRequest request = Request(HttpMethod::Get, server.Url("/slow"));
        // Longer than the server's hold, so the client's own timeout cannot be what ends the
        // transfer.
        request.timeoutSeconds = 60;
        engine.System<HttpClient>().Send(request, [&](const HttpResponse&) { called = true; });
        // A few frames run first, so the teardown meets a request that has been handed over and is
        // still unanswered.
        engine.RunFrames(3);
    }
    // The server would hold the answer for 30 s; a hang shows as far more than a few seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace rw
