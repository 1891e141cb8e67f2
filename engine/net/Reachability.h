#pragma once
// Internet reachability as a phone reports it: none, through a local network (Wi-Fi, Ethernet),
// or through the carrier's data network.
//
// On a desktop the answer comes from the system's network state: the interfaces that hold a
// default route (IPv4 or IPv6) and whether they are up. Reading is cheap but callers ask every
// frame, so the answer is kept for a second. Tests and the headless runner override it.

#include <functional>
#include <optional>
#include <string>

namespace eng {

enum class NetworkReach { NotReachable, ViaLocalAreaNetwork, ViaCarrierDataNetwork };

const char* networkReachName(NetworkReach reach);

class Reachability {
public:
    // Seconds on a monotonic clock; replaceable so that tests control the polling interval.
    using Clock = std::function<double()>;

    Reachability();

    // The current reachability: the override when one is set, else the system's state as read at
    // most once per pollInterval.
    NetworkReach status();
    bool reachable() { return status() != NetworkReach::NotReachable; }

    // Fixes the answer (tests, headless runner); nullopt goes back to the system's state.
    void setOverride(std::optional<NetworkReach> reach) { override_ = reach; }
    std::optional<NetworkReach> overrideValue() const { return override_; }

    // Where the system's state is read: "<procRoot>/net/route", "<sysRoot>/class/net/<if>/...".
    // Defaults "/proc" and "/sys"; tests point them at a fake tree. Forgets the kept answer.
    void setSystemRoots(std::string procRoot, std::string sysRoot);
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Seconds an answer read from the system is kept (default 1, at least 0).
    void setPollInterval(double seconds) { pollInterval_ = seconds < 0 ? 0 : seconds; }

    // Reads the system's state now, without the kept answer or the override.
    NetworkReach readSystem() const;

private:
    std::optional<NetworkReach> override_;
    std::string procRoot_ = "/proc";
    std::string sysRoot_ = "/sys";
    Clock clock_;
    double pollInterval_ = 1.0;
    double lastRead_ = 0;
    bool haveReading_ = false;
    NetworkReach lastReach_ = NetworkReach::NotReachable;
};

}  // namespace eng
