#include "services/firebase_push.h"

#include "platform/engine/log.h"
#include "platform/services/services.h"

void FirebasePush::InitFirebaseMessage() {
    if (messaging_) return;
    messaging_ = &rw::Services::Messaging();
    // Both end with this component.
    messaging_->tokenReceived.Connect(this, [this](const std::string& token) { OnTokenReceived(token); });
    messaging_->messageReceived.Connect(this, [this](const rw::PushMessage& m) { OnMessageReceived(m); });
}

void FirebasePush::OnTokenReceived(const std::string&) {
    // The token itself is a credential of this install: not written to the log.
    rw::Log::Info("Received Registration Token");
}

void FirebasePush::OnMessageReceived(const rw::PushMessage& message) {
    rw::Log::Info("Received a new message from: " + message.from);
}
