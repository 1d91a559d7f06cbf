#pragma once
// A stand-in for the feedback service on a free loopback port: it records every request and
// answers with the status and body it is given, after an optional delay.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/local_http_server.h"

struct ReceivedRequest {
    std::string method, path, body, contentType;
};

class FeedbackServerStub {
public:
    FeedbackServerStub()
        : server_([this](httplib::Server& s) {
              auto handle = [this](const httplib::Request& req, httplib::Response& res) {
                  std::chrono::milliseconds wait;
                  {
                      std::lock_guard lock(mutex_);
                      received_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
                      res.status = status_;
                      res.set_content(answer_, "application/json");
                      wait = delay_;
                  }
                  std::this_thread::sleep_for(wait);
              };
              s.Post(R"(/.*)", handle);
              s.Get(R"(/.*)", handle);
          }) {}

    void Answer(int status, std::string body, std::chrono::milliseconds delay = {}) {
        std::lock_guard lock(mutex_);
        status_ = status;
        answer_ = std::move(body);
        delay_ = delay;
    }
    std::vector<ReceivedRequest> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::string BaseUrl() const { return server_.Url(""); }

private:
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
    int status_ = 200;
    std::string answer_ = R"({"success":1,"message":"ok"})";
    std::chrono::milliseconds delay_{0};
    rw::test::LocalHttpServer server_;  // last: stops before the fields it uses go
};
