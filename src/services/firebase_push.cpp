#include "services/firebase_push.h"

#include "platform/engine/log.h"
#include "platform/services/services.h"

void FirebasePush::InitFirebaseMessage() {
    if (messaging_) return;
    messaging_ = &rw::Services::Messaging();
    tokenHandler_ = messaging_->tokenReceived.Add([this](const std::string& token) { OnTokenReceived(token); });
    messageHandler_ = messaging_->messageReceived.Add([this](const rw::PushMessage& m) { OnMessageReceived(m); });
}

void FirebasePush::OnTokenReceived(const std::string&) {
    // The token itself is a credential of this install: not written to the log.
    rw::Log::Info("Received Registration Token");
}

void FirebasePush::OnMessageReceived(const rw::PushMessage& message) {
    rw::Log::Info("Received a new message from: " + message.from);
}

void FirebasePush::OnDestroy() {
    if (messaging_ && messaging_ == &rw::Services::Messaging()) {
        messaging_->tokenReceived.Remove(tokenHandler_);
        messaging_->messageReceived.Remove(messageHandler_);
    }
    messaging_ = nullptr;
}
