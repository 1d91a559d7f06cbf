#pragma once
// The push messaging service: a registration token and incoming messages, as events.
//
// The service starts when the first listener connects to either event; the token follows, and
// messages that arrived before anyone listened are kept until someone does. Events are raised
// on the main thread, in a frame's input step.
#include <map>
#include <optional>
#include <string>

#include "platform/engine/signal.h"

namespace rw {

struct PushNotification {
    std::string title;
    std::string body;
};

struct PushMessage {
    std::string from;          // the sender
    std::string messageId;
    std::string messageType;
    std::map<std::string, std::string> data;
    std::optional<PushNotification> notification;
};

class PushMessagingService {
public:
    virtual ~PushMessagingService() = default;

    Signal<const std::string&> tokenReceived{"service event handler"};        // the registration token
    Signal<const PushMessage&> messageReceived{"service event handler"};
};

}  // namespace rw
