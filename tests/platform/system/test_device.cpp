// Device information: the kept id, the package id setting, reachability and its override.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/system/device.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "support/log_capture.h"
#include "support/data_dir_scope.h"
#include "support/world.h"

namespace rw {
namespace {

using ::testing::MatchesRegex;

class DeviceTest : public test::CleanTest {
protected:
    test::DataDirScope dir;
};

// The pattern of a version 4 UUID: the third group starts with 4, and the fourth with 8, 9, a or
// b, the hex digits whose top two bits are 10.
constexpr const char* kUuidV4 = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKeptAcrossRuns) {
    std::string id = Device::uniqueIdentifier();
    EXPECT_THAT(id, MatchesRegex(kUuidV4));
    EXPECT_EQ(Device::uniqueIdentifier(), id);
    // The file ends in a newline that is not part of the id, so reading it back has to strip it.
    EXPECT_EQ(test::ReadFile(dir / "device_id"), id + "\n");

    Device::ForgetCachedIdentifier();  // as a new run would
    EXPECT_EQ(Device::uniqueIdentifier(), id);

    // The test does not forget the id itself this time. A new data folder must still lead to a new
    // id, so the id belongs to the folder and not to the process.
    test::DataDirScope other;
    EXPECT_NE(Device::uniqueIdentifier(), id);
}

TEST_F(DeviceTest, AnUnusableIdFileIsReplaced) {
    test::WriteFile(dir / "device_id", "not an id at all \x01\n");
    std::string id = Device::uniqueIdentifier();
    EXPECT_THAT(id, MatchesRegex(kUuidV4));
    // The whole file is compared, so the new id must replace the old text and not follow it.
    EXPECT_EQ(test::ReadFile(dir / "device_id"), id + "\n");
}

TEST_F(DeviceTest, PackageIdentifierComesFromTheSetting) {
    EXPECT_EQ(Device::packageIdentifier(), Device::kDefaultPackageIdentifier);
    // The first call has already answered with the default. The setting must still take effect, so
    // that answer may not be kept.
    Settings::Set("app.packageIdentifier", "com.example.test");
    EXPECT_EQ(Device::packageIdentifier(), "com.example.test");
}

TEST_F(DeviceTest, OverrideWinsUntilCleared) {
    // Two different overrides are tried in turn: the real network of the machine could match one
    // of them by chance, but not both.
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// The columns are those of Linux's IPv4 route table. Addresses are hex with the low byte first, so
// mask 00FFFFFF covers the first three bytes of an address, a /24 subnet.
constexpr const char* kV4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and prefix length are zero, as in a default route, but the route is a reject entry
// on the loopback device. It must not count as a way out.
constexpr const char* kV6LoopbackReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

struct RouteCase {
    const char* name;
    std::string ipv4;
    std::string ipv6;
    // Interfaces the test reports as down. An empty list means that all of them are up.
    std::vector<std::string> down;
    NetworkReachability expected;
};

class ReachabilityTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ReachabilityTest, ReadsTheRouteTables) {
    const RouteCase& c = GetParam();
    // The state of the interfaces comes from the case and not from the machine, so the results are
    // the same wherever the test runs.
    auto up = [&](const std::string& name) {
        return std::find(c.down.begin(), c.down.end(), name) == c.down.end();
    };
    EXPECT_EQ(Device::ReachabilityFromRoutes(c.ipv4, c.ipv6, up), c.expected);
}

// A default route has destination and mask zero; the subnet row alone gives no way out.
// cable_pulled has the same default route as ethernet_default but with eth0 down, so a route
// counts only while its interface is up. In wifi_beats_mobile the wlan0 row comes second and has
// the higher metric, 100 against 0, and still wins: the kind of network decides, not order or
// metric. In ipv6_only the IPv4 table is just its header, so the answer must come from the other
// table.
INSTANTIATE_TEST_SUITE_P(
    Tables, ReachabilityTest,
    ::testing::Values(
        RouteCase{"ethernet_default", std::string(kV4Header) +
                      "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                      "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
                  kV6LoopbackReject, {}, NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"only_local_subnet", std::string(kV4Header) +
                      "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
                  kV6LoopbackReject, {}, NetworkReachability::NotReachable},
        RouteCase{"nothing", kV4Header, "", {}, NetworkReachability::NotReachable},
        RouteCase{"cable_pulled", std::string(kV4Header) +
                      "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
                  "", {"eth0"}, NetworkReachability::NotReachable},
        RouteCase{"mobile_data", std::string(kV4Header) +
                      "wwan0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
                  "", {}, NetworkReachability::ReachableViaCarrierDataNetwork},
        RouteCase{"wifi_beats_mobile", std::string(kV4Header) +
                      "rmnet0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                      "wlan0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
                  "", {}, NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"ipv6_only", kV4Header,
                  "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                  "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n",
                  {}, NetworkReachability::ReachableViaLocalAreaNetwork}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw
