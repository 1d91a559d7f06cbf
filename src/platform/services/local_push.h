#pragma once
// The local push messaging service: an engine system.
//
// The token is made once and kept in the file "push_token" of the data folder. Messages come
// from InjectMessage (any thread) or from lines appended to "push_inbox.jsonl" in the data
// folder while the game runs (lines already there at start were read by an earlier run),
// read once per real-time second:
//   {"from":"/topics/news","messageId":"1","data":{"k":"v"},"notification":{"title":"t","body":"b"}}
// Everything is raised on the main thread in BeginFrame, once someone listens.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/push_messaging.h"

namespace rw {

class LocalPushMessaging : public PushMessagingService, public EngineSystem {
public:
    // Files in Paths::DataDir() unless a folder is given.
    explicit LocalPushMessaging(Engine& engine, std::filesystem::path folder = {});
    ~LocalPushMessaging() override;

    // Queues a message for delivery on the main thread. Thread-safe.
    void InjectMessage(PushMessage message);
    // The token (made on first use).
    std::string token();

    void BeginFrame() override;

    // Longer lines are refused; a real service's payloads are far smaller.
    static constexpr size_t kMaxMessageBytes = 64 * 1024;

    // A message from its JSON line; false for a malformed one, with error (if given) saying why.
    static bool ParseMessage(const std::string& line, PushMessage& message, std::string* error = nullptr);

private:
    void ReadInbox();

    Engine& engine_;
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::vector<PushMessage> queue_;
    std::string token_;
    bool tokenDelivered_ = false;
    std::uintmax_t inboxOffset_ = 0;
    double nextInboxRead_ = 0;
};

}  // namespace rw
