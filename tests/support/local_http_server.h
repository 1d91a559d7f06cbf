#pragma once
// An HTTP server on a free loopback port, serving on its own thread while it lives. The routes are
// set up by the function given before it starts.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace rw::test {

class LocalHttpServer {
public:
    explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the loop running for ever.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (port_ > 0 && !server_.is_running() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LocalHttpServer() {
        server_.stop();
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace rw::test
