#pragma once
// Push messages: subscribed once the outside services are available; only logged.
#include <string>

#include "platform/engine/component.h"
#include "platform/services/push_messaging.h"

class FirebasePush : public rw::Component {
public:
    // Subscribes to the token and message events of the push service.
    void InitFirebaseMessage();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const rw::PushMessage& message);

private:
    rw::PushMessagingService* messaging_ = nullptr;
};
