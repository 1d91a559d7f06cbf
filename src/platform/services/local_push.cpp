/*
 * Delivers push messages to the game's listeners and supplies a token that is kept on disk between
 * runs. BeginFrame drives it: about once a second it reads new inbox lines, parses them and queues
 * the good ones, in the same queue that InjectMessage fills. It then hands out the token once and
 * raises the queued messages, each step waiting until its event has a listener. The mutex guards
 * the queue and the cached token.
 */
#include "platform/services/local_push.h"

#include <fstream>
#include <optional>
#include <string_view>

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
    // The error code form doesn't throw when the file is missing; the offset then keeps its
    // initial value.
    auto size = std::filesystem::file_size(folder_ / "push_inbox.jsonl", ec);
    if (!ec) inboxOffset_ = size;
}

LocalPushMessaging::~LocalPushMessaging() { Services::Forget(this); }

std::string LocalPushMessaging::token() {
    // Held through the file read and write, so two threads asking at once can't create two
    // different tokens.
    std::lock_guard lock(mutex_);
    if (!token_.empty()) return token_;
    const auto file = folder_ / "push_token";
    const std::string stored(Trim(ReadFile(file).value_or("")));
    // Fewer than 16 characters after trimming, which covers a missing or empty file, counts as no
    // token and a new one is made.
    if (stored.size() >= 16) {
        token_ = stored;
        return token_;
    }
    const std::string token = "local:" + Random::EntropyText(140);
    // Written beside and renamed: a kill must not leave a cut token that the next run accepts.
    if (!WriteFileAtomic(file, token + "\n")) Log::Error("Cannot store the push token in " + file.string());
    // Kept even when the write failed: the token stays the same for this run, but the next run
    // will create another.
    token_ = token;
    return token_;
}

void LocalPushMessaging::InjectMessage(PushMessage message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
}

bool LocalPushMessaging::ParseMessage(const std::string& line, PushMessage& message, std::string* error) {
    JsonLimits limits;
    limits.maxBytes = kMaxMessageBytes;
    const std::optional<Json> parsed = ParseJson(line, error, limits);
    if (!parsed) return false;
    const Json& json = *parsed;
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!json.is_object()) return fail("expected an object");
    // Returns false only for a value of the wrong type, such as a number. A missing or null key is
    // accepted and leaves the output untouched.
    auto text = [&](const Json& o, const char* key, std::string& out) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // Filled separately and moved out at the end, so a failed parse leaves the caller's message
    // unchanged.
    PushMessage m;
    if (!text(json, "from", m.from) || !text(json, "messageId", m.messageId) ||
        !text(json, "messageType", m.messageType))
        return fail("from, messageId, messageType: expected strings");
    if (auto it = json.find("data"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) return fail("data: expected an object");
        for (auto d = it->begin(); d != it->end(); ++d) {
            // Values that aren't strings are kept as their JSON text: 5 becomes "5" and an object
            // becomes its serialized form.
            m.data[d.key()] = d->is_string() ? d->get<std::string>() : d->dump();
        }
    }
    if (auto it = json.find("notification"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) return fail("notification: expected an object");
        PushNotification n;
        if (!text(*it, "title", n.title) || !text(*it, "body", n.body)) {
            return fail("notification.title, notification.body: expected strings");
        }
        m.notification = n;
    }
    message = std::move(m);
    return true;
}

void LocalPushMessaging::ReadInbox() {
    const auto file = folder_ / "push_inbox.jsonl";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // nothing yet, or a FIFO or a device
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return;
    if (size < inboxOffset_) inboxOffset_ = 0;  // replaced by a shorter file
    if (size == inboxOffset_) return;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(inboxOffset_));
    // Whole lines only; a line still being written (no newline yet) is read next time. A line
    // longer than a message may be is skipped without being kept, however long it grows.
    std::string line;
    size_t lineBytes = 0;
    char buffer[16 * 1024];
    // The last read usually comes up short and puts the stream in a failed state, so the loop
    // tests the byte count; the following read then yields 0 and ends it.
    while (in.read(buffer, sizeof buffer), in.gcount() > 0) {
        const std::string_view chunk(buffer, static_cast<size_t>(in.gcount()));
        size_t start = 0;
        while (start < chunk.size()) {
            const size_t newline = chunk.find('\n', start);
            const size_t end = newline == std::string_view::npos ? chunk.size() : newline;
            const std::string_view part = chunk.substr(start, end - start);
            lineBytes += part.size();
            if (lineBytes <= kMaxMessageBytes) line.append(part);
            // The partial line is carried into the next chunk. At the end of the file it is
            // dropped, and as the offset hasn't moved past it, the next call reads it again from
            // its start.
            if (newline == std::string_view::npos) break;
            start = newline + 1;
            // Counts the newline too: a line of 40 bytes moves the offset by 41. This happens
            // before parsing, so a malformed or oversized line is reported once and not retried.
            inboxOffset_ += lineBytes + 1;
            if (lineBytes > kMaxMessageBytes) {
                Log::Warning("Push: skipped a message of " + std::to_string(lineBytes) + " bytes in " + file.string() +
                             ", more than the " + std::to_string(kMaxMessageBytes) + " allowed");
            } else if (!line.empty()) {
                PushMessage message;
                std::string error;
                if (ParseMessage(line, message, &error)) {
                    InjectMessage(std::move(message));
                } else {
                    Log::Warning("Push: skipped a malformed message in " + file.string() + ": " + error);
                }
            }
            line.clear();
            lineBytes = 0;
        }
    }
}

void LocalPushMessaging::BeginFrame() {
    // Unscaled time keeps the inbox polled while the game is paused with a time scale of 0.
    const double now = engine_.time().unscaledTime;
    if (now >= nextInboxRead_) {
        nextInboxRead_ = now + 1.0;
        ReadInbox();
    }
    // The service starts with its first listener.
    if (!tokenDelivered_ && !tokenReceived.empty()) {
        // Set before the listeners run, so the token is raised once even if one of them leads back
        // here.
        tokenDelivered_ = true;
        tokenReceived.Invoke(token());
    }
    // Without a listener the messages stay queued for a later frame.
    if (messageReceived.empty()) return;
    std::vector<PushMessage> messages;
    {
        // Taken out under the lock and raised after its release, so a slow listener doesn't hold
        // up InjectMessage on another thread. A message injected by a listener goes into the
        // emptied queue and waits for the next call.
        std::lock_guard lock(mutex_);
        messages.swap(queue_);
    }
    for (const PushMessage& m : messages) messageReceived.Invoke(m);
}

}  // namespace rw
