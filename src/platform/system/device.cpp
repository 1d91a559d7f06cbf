/*
 * Gives the game a stable id for the device and an answer on how it reaches the network. The id is
 * read from, or first made in, a file in the folder that Paths names, then remembered with that
 * file's path under one mutex. Reachability is worked out afresh on each call from the kernel's
 * routing tables, unless an override is set. The override sits in atomics, so asking for it takes
 * no lock.
 */
#include "platform/system/device.h"

#include <array>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

namespace rw {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::filesystem::path idFile;
    std::string id;
    std::atomic<bool> hasOverride{false};
    std::atomic<NetworkReachability> override{NetworkReachability::NotReachable};
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// From the machine's entropy, not from Random: a seeded run must not share its device id.
std::string MakeUuidV4() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // Four 32-bit draws fill the 16 bytes, each split low byte first.
        uint32_t r = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // Just the top bits are replaced and the rest stay random: a drawn byte 6 of 0xB7 becomes
    // 0x47, a byte 8 of 0xF1 becomes 0xB1.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give the 8-4-4-4-12 grouping, 36 characters, which PlausibleId
        // accepts when the file is read again.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}

// Looser than a UUID, so an id of another form already in the file is kept. The characters are
// taken as unsigned because std::isalnum is undefined for negative values.
bool PlausibleId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id) {
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) return false;
    }
    return true;
}

std::string ReadTrimmed(const std::filesystem::path& file) {
    return std::string(Trim(ReadFile(file).value_or("")));
}

bool IsCarrierInterface(const std::string& name) {
    for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"}) {
        // Matches at position 0 only: "wwan0" is a carrier interface, "wlan0" is not.
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::vector<std::vector<std::string>> Rows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        std::string f;
        while (fields >> f) row.push_back(f);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

// Empty text is not zero, so an empty field cannot pass for a default route.
bool AllZero(const std::string& hex) {
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

unsigned long Hex(const std::string& text) { return std::strtoul(text.c_str(), nullptr, 16); }

constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

}  // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

std::string Device::uniqueIdentifier() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    const std::filesystem::path file = Paths::DataDir() / "device_id";
    // The path is compared too, so a changed data folder gets its own id. The lock is held through
    // reading and creating the file, which keeps two threads from making two ids.
    if (!s.id.empty() && s.idFile == file) return s.id;

    const KeptLine kept = ReadOrCreateLine(file, PlausibleId, MakeUuidV4);
    if (kept.source == KeptLine::Source::Replaced) {
        Log::Warning(file.string() + ": not a device id; made a new one");
    } else if (kept.source == KeptLine::Source::NotStored) {
        Log::Error("cannot write " + file.string() + "; the device id lasts for this run only");
    }
    s.idFile = file;
    s.id = kept.text;
    return kept.text;
}

std::string Device::packageIdentifier() {
    return Settings::GetString("app.packageIdentifier", kDefaultPackageIdentifier);
}

NetworkReachability Device::ReachabilityFromRoutes(
    std::string_view ipv4Routes, std::string_view ipv6Routes,
    const std::function<bool(const std::string&)>& interfaceUp) {
    bool lan = false, carrier = false;
    auto consider = [&](const std::string& name) {
        if (name == "lo" || !interfaceUp(name)) return;
        (IsCarrierInterface(name) ? carrier : lan) = true;
    };
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    for (const auto& row : Rows(ipv4Routes)) {
        if (row.size() < 8 || row[0] == "Iface") continue;
        if (AllZero(row[1]) && AllZero(row[7]) && (Hex(row[3]) & kRouteUp) &&
            !(Hex(row[3]) & kRouteReject)) {
            consider(row[0]);
        }
    }
    // dest plen src splen nexthop metric refcnt use flags iface
    for (const auto& row : Rows(ipv6Routes)) {
        if (row.size() < 10) continue;
        if (AllZero(row[0]) && AllZero(row[1]) && (Hex(row[8]) & kRouteUp) &&
            !(Hex(row[8]) & kRouteReject)) {
            consider(row[9]);
        }
    }
    // A usable LAN route wins over carrier data, whatever the order or metric of the rows.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

NetworkReachability Device::internetReachability() {
    DeviceState& s = State();
    if (s.hasOverride.load()) return s.override.load();
#ifdef __linux__
    // A table that cannot be read counts as empty; without a usable row in either, the answer is
    // NotReachable.
    return ReachabilityFromRoutes(ReadFile("/proc/net/route").value_or(""), ReadFile("/proc/net/ipv6_route").value_or(""),
                                  [](const std::string& name) {
                                      // A cable pulled leaves the route but marks the link down.
                                      std::string state = ReadTrimmed("/sys/class/net/" + name + "/operstate");
                                      // Other states count as up, among them "unknown", and so
                                      // does a state file that cannot be read.
                                      return state != "down" && state != "lowerlayerdown";
                                  });
#else
    // No way to ask here: assume online rather than lock the player out.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    DeviceState& s = State();
    // Value before flag: a reader that sees the flag newly set then also finds the new value.
    if (reachability) s.override.store(*reachability);
    s.hasOverride.store(reachability.has_value());
}

void Device::ForgetCachedIdentifier() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.id.clear();
    s.idFile.clear();
}

}  // namespace rw
