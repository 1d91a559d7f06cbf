/*
 * Checks first and waits afterwards, so a missing connection is announced right at the start and
 * again at every later check while it lasts.
 */
#include "services/network_checker.h"

#include "core/event_dispatcher.h"
#include "platform/system/device.h"

void NetworkChecker::Start() { StartRoutine(NetworkCheck()); }

rw::Routine NetworkChecker::NetworkCheck() {
    for (;;) {
        Check();
        co_await rw::WaitForSecondsRealtime(recheckTime);
    }
}

void NetworkChecker::Check() {
    if (rw::Device::internetReachability() == rw::NetworkReachability::NotReachable) {
        EventDispatcher::Push(EventID::ShowNetworkError);
    }
}
