/*
 * Works out from the kernel's routing tables and per-interface files whether the machine is
 * online, and over which kind of link. status() answers from the override if one is set, else from
 * the kept reading, and calls readSystem() when that reading is missing or too old. readSystem()
 * collects candidate interfaces, asks readInterface() about each one, and lets a local link win
 * over a carrier link. The kept reading is updated without a lock, so one object must not be used
 * from several threads at once.
 */
#include "engine/net/Reachability.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace eng {

namespace {

constexpr unsigned kRouteUp = 0x0001;       // RTF_UP
constexpr unsigned kRouteReject = 0x0200;   // RTF_REJECT: "unreachable" routes on lo
constexpr int kTypePointToPoint = 512;      // ARPHRD_PPP

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An empty file gives an empty string, not nullopt: getline then sets failbit, while only badbit
// is tested. That test is for files that open but fail on reading.
std::optional<std::string> readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (in.bad()) return std::nullopt;
    return line;
}

// Interfaces holding an IPv4 default route. False when the table cannot be read.
bool readIpv4Defaults(const std::filesystem::path& file, std::set<std::string>& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        if (!(row >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        unsigned f = 0;
        try {
            f = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
        } catch (...) {
            continue;
        }
        if (dest == "00000000" && mask == "00000000" && (f & kRouteUp) && !(f & kRouteReject) &&
            iface != "lo")
            out.insert(iface);
    }
    return true;
}

// Interfaces holding an IPv6 default route (::/0). False when the table cannot be read.
bool readIpv6Defaults(const std::filesystem::path& file, std::set<std::string>& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    const std::string zero(32, '0');
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string dest, destLen, src, srcLen, nextHop, metric, refcnt, use, flags, iface;
        if (!(row >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refcnt >> use >> flags >>
              iface))
            continue;
        unsigned f = 0;
        try {
            f = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
        } catch (...) {
            continue;
        }
        // Destination and prefix length are compared as text: 32 zeros and "00" mean ::/0. Flags
        // "00200200" fail twice, with 0x0001 clear and 0x0200 set.
        if (dest == zero && destLen == "00" && (f & kRouteUp) && !(f & kRouteReject) && iface != "lo")
            out.insert(iface);
    }
    return true;
}

struct InterfaceState {
    bool up = false;
    bool carrierNetwork = false;
};

InterfaceState readInterface(const std::filesystem::path& dir, const std::string& name) {
    InterfaceState s;
    auto oper = readFirstLine(dir / "operstate");
    auto carrier = readFirstLine(dir / "carrier");  // unreadable while the interface is down
    if (!oper) {
        // No sysfs entry for an interface that holds a route: trust the routing table.
        std::error_code ec;
        // A directory that exists without a readable operstate counts as down. The error_code
        // overload keeps exists() from throwing.
        s.up = !std::filesystem::exists(dir, ec);
    } else if (*oper == "up") {
        // Here a missing carrier value is accepted and only "0" denies the link; for "unknown"
        // below it is the reverse, and only "1" will do. Other states leave up false.
        s.up = !carrier || *carrier != "0";
    } else if (*oper == "unknown") {
        // Point-to-point and tunnel links often never report an operational state.
        s.up = carrier && *carrier == "1";
    }
    bool wwan = false;
    if (std::ifstream uevent(dir / "uevent"); uevent) {
        std::string line;
        while (std::getline(uevent, line))
            if (line == "DEVTYPE=wwan") wwan = true;
    }
    int type = 0;
    if (auto t = readFirstLine(dir / "type")) {
        try {
            type = std::stoi(*t);
        } catch (...) {
        }
    }
    // rfind with position 0 matches only at the start of the name, so "ppp0" counts and "xppp0"
    // does not.
    for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"})
        if (name.rfind(prefix, 0) == 0) wwan = true;
    s.carrierNetwork = wwan || type == kTypePointToPoint;
    return s;
}

}  // namespace

const char* networkReachName(NetworkReach reach) {
    switch (reach) {
        case NetworkReach::NotReachable: return "NotReachable";
        case NetworkReach::ViaLocalAreaNetwork: return "ViaLocalAreaNetwork";
        case NetworkReach::ViaCarrierDataNetwork: return "ViaCarrierDataNetwork";
    }
    return "?";
}

Reachability::Reachability() : clock_(steadySeconds) {}

void Reachability::setSystemRoots(std::string procRoot, std::string sysRoot) {
    procRoot_ = std::move(procRoot);
    sysRoot_ = std::move(sysRoot);
    // Without this, status() could go on giving an answer read from the old roots.
    haveReading_ = false;
}

NetworkReach Reachability::status() {
    if (override_) return *override_;
    double now = clock_ ? clock_() : 0.0;
    // With an interval of 1 and a reading taken at 10, a call at 10.5 reuses it and one at 11
    // reads again. The last test covers a clock replaced by one that shows less: at 9 it reads at
    // once instead of waiting for 11.
    if (!haveReading_ || now - lastRead_ >= pollInterval_ || now < lastRead_) {
        lastReach_ = readSystem();
        lastRead_ = now;
        haveReading_ = true;
    }
    return lastReach_;
}

NetworkReach Reachability::readSystem() const {
    namespace fs = std::filesystem;
    const fs::path netDir = fs::path(sysRoot_) / "class" / "net";
    std::set<std::string> candidates;
    bool v4 = readIpv4Defaults(fs::path(procRoot_) / "net" / "route", candidates);
    bool v6 = readIpv6Defaults(fs::path(procRoot_) / "net" / "ipv6_route", candidates);
    // One readable table is enough to skip this fallback; if it holds no default route, the answer
    // is NotReachable.
    if (!v4 && !v6) {
        // No routing table to read (sandboxed process): any interface that is up will do.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(netDir, ec)) {
            std::string name = entry.path().filename().string();
            if (name != "lo") candidates.insert(name);
        }
    }
    bool local = false;
    bool carrier = false;
    for (const auto& name : candidates) {
        InterfaceState s = readInterface(netDir / name, name);
        if (!s.up) continue;
        (s.carrierNetwork ? carrier : local) = true;
    }
    // A phone on Wi-Fi reports Wi-Fi even while its data connection is up.
    if (local) return NetworkReach::ViaLocalAreaNetwork;
    if (carrier) return NetworkReach::ViaCarrierDataNetwork;
    return NetworkReach::NotReachable;
}

}  // namespace eng
