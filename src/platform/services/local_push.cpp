#include "platform/services/local_push.h"

#include <fstream>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/services/services.h"
#include "platform/system/json_record.h"
#include "platform/system/paths.h"
#include "platform/system/random.h"

namespace rw {

LocalPushMessaging::LocalPushMessaging(Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(folder.empty() ? Paths::DataDir() : std::move(folder)) {
    // Lines already in the inbox were delivered in an earlier run.
    std::error_code ec;
    auto size = std::filesystem::file_size(folder_ / "push_inbox.jsonl", ec);
    if (!ec) inboxOffset_ = size;
}

LocalPushMessaging::~LocalPushMessaging() { Services::Forget(this); }

std::string LocalPushMessaging::token() {
    std::lock_guard lock(mutex_);
    if (!token_.empty()) return token_;
    const auto file = folder_ / "push_token";
    const std::string stored(Trim(ReadFile(file).value_or("")));
    if (stored.size() >= 16) {
        token_ = stored;
        return token_;
    }
    const std::string token = "local:" + Random::EntropyText(140);
    // Written beside and renamed: a kill must not leave a cut token that the next run accepts.
    if (!WriteFileAtomic(file, token + "\n")) Log::Error("Cannot store the push token in " + file.string());
    token_ = token;
    return token_;
}

void LocalPushMessaging::InjectMessage(PushMessage message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
}

bool LocalPushMessaging::ParseMessage(const std::string& line, PushMessage& message) {
    Json json;
    try {
        json = Json::parse(line);
    } catch (const Json::parse_error&) {
        return false;
    }
    if (!json.is_object()) return false;
    auto text = [&](const Json& o, const char* key, std::string& out) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    PushMessage m;
    if (!text(json, "from", m.from) || !text(json, "messageId", m.messageId) ||
        !text(json, "messageType", m.messageType))
        return false;
    if (auto it = json.find("data"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) return false;
        for (auto d = it->begin(); d != it->end(); ++d) {
            m.data[d.key()] = d->is_string() ? d->get<std::string>() : d->dump();
        }
    }
    if (auto it = json.find("notification"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) return false;
        PushNotification n;
        if (!text(*it, "title", n.title) || !text(*it, "body", n.body)) return false;
        m.notification = n;
    }
    message = std::move(m);
    return true;
}

void LocalPushMessaging::ReadInbox() {
    const auto file = folder_ / "push_inbox.jsonl";
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return;
    if (size < inboxOffset_) inboxOffset_ = 0;  // replaced by a shorter file
    if (size == inboxOffset_) return;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(inboxOffset_));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line still being written: read it next time
        inboxOffset_ += line.size() + 1;
        if (line.empty()) continue;
        PushMessage message;
        if (ParseMessage(line, message)) {
            InjectMessage(std::move(message));
        } else {
            Log::Warning("Push: skipped a malformed message in " + file.string());
        }
    }
}

void LocalPushMessaging::BeginFrame() {
    const double now = engine_.time().unscaledTime;
    if (now >= nextInboxRead_) {
        nextInboxRead_ = now + 1.0;
        ReadInbox();
    }
    // The service starts with its first listener.
    if (!tokenDelivered_ && !tokenReceived.empty()) {
        tokenDelivered_ = true;
        tokenReceived.Invoke(token());
    }
    if (messageReceived.empty()) return;
    std::vector<PushMessage> messages;
    {
        std::lock_guard lock(mutex_);
        messages.swap(queue_);
    }
    for (const PushMessage& m : messages) messageReceived.Invoke(m);
}

}  // namespace rw
