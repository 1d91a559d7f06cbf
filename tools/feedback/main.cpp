// runway-feedback: the game's feedback service. Stores each feedback the game's panel sends in an
// SQLite file.
//
//   runway-feedback --db feedback.db [--host 127.0.0.1] [--port 8787] [--base /] [--project ID ...]
//
// --port 0 takes any free port. The first line on stdout is "listening on http://HOST:PORT".
// SIGINT or SIGTERM stops it.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "feedback_server.h"
#include "feedback_store.h"

namespace {

struct Args {
    std::string db;
    std::string host = "127.0.0.1";
    int port = 8787;
    feedback::ServerOptions server;
};

const char* kUsage =
    "usage: runway-feedback --db FILE [--host ADDRESS] [--port N] [--base PATH] [--project ID ...]\n";

bool Parse(int argc, char** argv, Args& args, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--db") {
            if (!value(args.db)) return false;
        } else if (a == "--host") {
            if (!value(args.host)) return false;
        } else if (a == "--base") {
            if (!value(args.server.basePath)) return false;
        } else if (a == "--project") {
            if (!value(v)) return false;
            args.server.projects.push_back(v);
        } else if (a == "--port") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || port < 0 || port > 65535) {
                error = "--port takes 0 to 65535";
                return false;
            }
            args.port = static_cast<int>(port);
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    if (args.db.empty()) error = "--db is required";
    return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    std::string error;
    if (!Parse(argc, argv, args, error)) {
        std::fprintf(stderr, "runway-feedback: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    feedback::FeedbackStore store;
    if (!store.Open(args.db, &error)) {
        std::fprintf(stderr, "runway-feedback: %s\n", error.c_str());
        return 1;
    }

    // The signals are taken by this thread only, so the server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    feedback::AddFeedbackRoutes(server, store, args.server);
    // A game sends one request at a time; an idle connection kept longer only delays a stop.
    server.set_keep_alive_timeout(1);
    const int port = args.port == 0 ? server.bind_to_any_port(args.host) : (server.bind_to_port(args.host, args.port) ? args.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "runway-feedback: cannot listen on %s:%d\n", args.host.c_str(), args.port);
        return 1;
    }
    std::printf("listening on http://%s:%d\n", args.host.c_str(), port);
    std::fflush(stdout);

    std::thread serving([&server] { server.listen_after_bind(); });
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    serving.join();
    return 0;
}
