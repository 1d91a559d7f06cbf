#pragma once
// The feedback service's HTTP side: POST <base>/feedbackV2 takes one feedback as JSON, checks
// it and stores it. Answers {"success":1,"message":...} or a 4xx with {"success":0,"message":reason}.
#include <string>
#include <vector>

#include "feedback_check.h"
#include "feedback_store.h"

namespace httplib {
class Server;
}

namespace feedback {

struct ServerOptions {
    std::string basePath = "/";            // the route is basePath + "feedbackV2"
    std::vector<std::string> projects;     // accepted project ids; empty: any
    FeedbackLimits limits;
};

// basePath made to start and end with "/".
std::string NormalizeBasePath(std::string base);

// Sets the routes and the body limit on server; store must outlive it.
void AddFeedbackRoutes(httplib::Server& server, FeedbackStore& store, const ServerOptions& options);

}  // namespace feedback
