/*
 * Checks how Reachability judges the network from the files Linux keeps under /proc and /sys.
 * FakeSystem writes small copies of those trees into the build folder, and the reader is pointed
 * at them, so results do not depend on the machine running the test. The table test reads each
 * setup directly with a fresh reader, while the second test goes through status(), with its kept
 * answer, replaceable clock and override.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/net/Reachability.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// A fake /proc and /sys: interfaces with their state, and the routing tables.
struct FakeSystem {
    fs::path root;
    // Starts from an empty tree, so files from an earlier run cannot affect the result. No routing
    // table is written here: a missing table and an empty one are different cases below.
    explicit FakeSystem(const std::string& name) : root(fs::path(SEA_BINARY_DIR) / "reach" / name) {
        fs::remove_all(root);
        fs::create_directories(root / "proc" / "net");
        fs::create_directories(root / "sys" / "class" / "net");
    }
    // An empty carrier writes no carrier file at all, and a file from an earlier call for the same
    // interface stays as it was.
    void iface(const std::string& name, const std::string& oper, const std::string& carrier,
               const std::string& uevent = "", int type = 1) {
        fs::path d = root / "sys" / "class" / "net" / name;
        fs::create_directories(d);
        std::ofstream(d / "operstate") << oper << "\n";
        if (!carrier.empty()) std::ofstream(d / "carrier") << carrier << "\n";
        std::ofstream(d / "uevent") << "INTERFACE=" << name << "\n" << uevent;
        std::ofstream(d / "type") << type << "\n";
    }
    // rows: "<iface> <dest hex> <mask hex> <flags hex>"
    void routes(const std::vector<std::string>& rows) {
        // Opening the file replaces an earlier table. With no rows it still gets the header line,
        // giving a table that exists but has no routes.
        std::ofstream f(root / "proc" / "net" / "route");
        f << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        for (const auto& r : rows) {
            // The rows are given as destination, mask, flags, while the file has the flags fourth
            // and the mask eighth. A row with too few words, such as "x", leaves the other columns
            // empty, which makes a malformed line for the reader.
            std::istringstream in(r);
            std::string i, d, m, fl;
            in >> i >> d >> m >> fl;
            f << i << "\t" << d << "\t010200C0\t" << fl << "\t0\t0\t0\t" << m << "\t0\t0\t0\n";
        }
    }
    // An all-zero destination with prefix length 00 is the IPv6 default route; the flags decide
    // whether it is usable.
    void ipv6Default(const std::string& iface, const std::string& flags) {
        std::ofstream f(root / "proc" / "net" / "ipv6_route");
        f << std::string(32, '0') << " 00 " << std::string(32, '0') << " 00 fd000000000000000000000000000001 00000400 "
          << "00000002 00000000 " << flags << " " << iface << "\n";
    }
    // A new reader each time, asked through readSystem(), so no answer kept from before can be
    // returned.
    NetworkReach read() const {
        Reachability r;
        r.setSystemRoots((root / "proc").string(), (root / "sys").string());
        return r.readSystem();
    }
};

TEST(ReachabilityTest, SystemStateTable) {
    using R = NetworkReach;
    // A default route has destination and mask 0, and the lowest flag bit means the route is up.
    // Flags 0003 and 0001 therefore count and 0000 does not; 00200200 on lo lacks that bit too.
    // The mask 00FFFFFF covers one subnet, so that row has no way out. A route is not enough by
    // itself either: its interface must also be usable, which the "down" and carrier "0" rows
    // check.
    struct Case {
        const char* name;
        std::function<void(FakeSystem&)> setup;
        R expected;
    } cases[] = {
        {"ethernet", [](FakeSystem& s) { s.iface("eth0", "up", "1"); s.routes({"eth0 00000000 00000000 0003"}); },
         R::ViaLocalAreaNetwork},
        {"wwan", [](FakeSystem& s) { s.iface("wwan0", "up", "1", "DEVTYPE=wwan\n"); s.routes({"wwan0 00000000 00000000 0003"}); },
         R::ViaCarrierDataNetwork},
        {"modem named rmnet", [](FakeSystem& s) { s.iface("rmnet_data0", "up", "1"); s.routes({"rmnet_data0 00000000 00000000 0003"}); },
         R::ViaCarrierDataNetwork},
        {"ppp with unknown state", [](FakeSystem& s) { s.iface("ppp0", "unknown", "1", "", 512); s.routes({"ppp0 00000000 00000000 0001"}); },
         R::ViaCarrierDataNetwork},
        {"wifi wins over carrier",
         [](FakeSystem& s) {
             s.iface("wlan0", "up", "1", "DEVTYPE=wlan\n");
             s.iface("wwan0", "up", "1", "DEVTYPE=wwan\n");
             // The carrier route is listed first, so taking the first usable default route would
             // give the wrong answer.
             s.routes({"wwan0 00000000 00000000 0003", "wlan0 00000000 00000000 0003"});
         },
         R::ViaLocalAreaNetwork},
        {"default route on a down link", [](FakeSystem& s) { s.iface("eth0", "down", ""); s.routes({"eth0 00000000 00000000 0003"}); },
         R::NotReachable},
        {"up but no carrier", [](FakeSystem& s) { s.iface("eth0", "up", "0"); s.routes({"eth0 00000000 00000000 0003"}); },
         R::NotReachable},
        {"only a local subnet", [](FakeSystem& s) { s.iface("eth0", "up", "1"); s.routes({"eth0 000200C0 00FFFFFF 0001"}); },
         R::NotReachable},
        {"default route that is not up", [](FakeSystem& s) { s.iface("eth0", "up", "1"); s.routes({"eth0 00000000 00000000 0000"}); },
         R::NotReachable},
        {"an interface up without a default route", [](FakeSystem& s) { s.iface("eth0", "up", "1"); s.iface("eth1", "up", "1"); s.routes({}); },
         R::NotReachable},
        {"IPv6 only", [](FakeSystem& s) { s.iface("eth0", "up", "1"); s.routes({}); s.ipv6Default("eth0", "00000003"); },
         R::ViaLocalAreaNetwork},
        {"IPv6 reject route on lo", [](FakeSystem& s) { s.iface("lo", "unknown", "1", "", 772); s.routes({}); s.ipv6Default("lo", "00200200"); },
         R::NotReachable},
        {"no routing tables: an interface that is up", [](FakeSystem& s) { s.iface("lo", "unknown", "1", "", 772); s.iface("eth0", "up", "1"); },
         R::ViaLocalAreaNetwork},
        {"no routing tables and only lo", [](FakeSystem& s) { s.iface("lo", "unknown", "1", "", 772); }, R::NotReachable},
        {"garbage in the table", [](FakeSystem& s) { s.iface("eth0", "up", "1"); s.routes({"eth0 zz zz zz", "x"}); }, R::NotReachable},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A folder of its own for each case keeps interfaces of one from showing up in the next.
        FakeSystem s("case" + std::to_string(n++));
        c.setup(s);
        EXPECT_EQ(s.read(), c.expected) << c.name;
    }
}

TEST(ReachabilityTest, ReadsAtMostOncePerIntervalAndOverrideWins) {
    FakeSystem s("polling");
    s.iface("eth0", "up", "1");
    s.routes({"eth0 00000000 00000000 0003"});
    double now = 100;
    Reachability r;
    r.setSystemRoots((s.root / "proc").string(), (s.root / "sys").string());
    // The clock reads the local variable by reference, so the test moves time by changing now,
    // without sleeping.
    r.setClock([&] { return now; });
    EXPECT_EQ(r.status(), NetworkReach::ViaLocalAreaNetwork);

    // The carrier file still says "1" from the first call, so the changed operstate alone has to
    // make the link count as down.
    s.iface("eth0", "down", "");
    now += 0.9;
    EXPECT_EQ(r.status(), NetworkReach::ViaLocalAreaNetwork);  // still the kept answer
    // In total one second has passed since the first read, so the files are read again and the
    // change shows.
    now += 0.1;
    EXPECT_EQ(r.status(), NetworkReach::NotReachable);

    r.setOverride(NetworkReach::ViaCarrierDataNetwork);
    EXPECT_EQ(r.status(), NetworkReach::ViaCarrierDataNetwork);
    // Clearing the override brings back the answer from the system files, where the link is still
    // down.
    r.setOverride(std::nullopt);
    EXPECT_EQ(r.status(), NetworkReach::NotReachable);
}

}  // namespace
}  // namespace eng::test
