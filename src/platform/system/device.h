#pragma once
// What the game may know about the device: its id, the app's package id, reachability.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};
const char* NetworkReachabilityName(NetworkReachability reachability);

class Device {
public:
    // A random UUID v4, made on first use and kept in the file "device_id" of the data folder,
    // so it stays the same across runs. Thread-safe.
    static std::string uniqueIdentifier();
    // The setting "app.packageIdentifier" (default kDefaultPackageIdentifier).
    static std::string packageIdentifier();
    static constexpr const char* kDefaultPackageIdentifier = "com.runway.game";

    // The machine's own report: an interface other than loopback that is up and carries a
    // default route. Mobile-data interfaces (wwan, rmnet, ppp) count as carrier data.
    static NetworkReachability internetReachability();
    // Forces the answer (tests, --offline); nullopt goes back to the machine's report.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

    // The reading behind internetReachability(): the text of /proc/net/route and
    // /proc/net/ipv6_route, and whether an interface is up.
    static NetworkReachability ReachabilityFromRoutes(
        std::string_view ipv4Routes, std::string_view ipv6Routes,
        const std::function<bool(const std::string& interfaceName)>& interfaceUp);

    // Drops the remembered id so the next call reads the file again (tests, a changed data folder).
    static void ForgetCachedIdentifier();
};

}  // namespace rw
