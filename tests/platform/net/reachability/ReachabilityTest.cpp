/*
 * Checks how network reachability is worked out, from the parsing of route tables up to the
 * handlers of a notifier. The first two tests feed hand-written kernel text to the parsers and,
 * through a temporary directory, to LinuxReachabilitySource. The other two put a
 * ScriptedReachabilitySource under Reachability, so a change of interfaces happens when the test
 * says so.
 */
#include <Reachability.h>

#include <ScriptedReachabilitySource.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace vantle {
namespace {

using namespace std::chrono_literals;

constexpr const char* kIPv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(RouteTables, DefaultRoutesAreUpRoutesToEverywhereOffTheLoopback) {
    // Flags are hexadecimal: 0003 includes the RTF_UP bit 1, 0002 lacks it, and 0201 joins it with
    // RTF_REJECT. The last case fixes the order too: wwan0 stays first with metric 600 although
    // eth0 has 100, and eth0 is named once.
    struct Case {
        const char* lines;
        std::vector<std::string> interfaces;
    } ipv4[] = {
        {"eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", {"eth0"}},
        // A route to one network only is no default route.
        {"eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", {}},
        // Down (no RTF_UP) or rejecting routes do not count.
        {"eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", {}},
        {"eth0\t00000000\t00000000\t0201\t0\t0\t100\t00000000\t0\t0\t0\n", {}},
        // Two default routes, one interface twice, a truncated line.
        {"wwan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t0200A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
         "eth1\t00000000\n",
         {"wwan0", "eth0"}},
    };
    for (const Case& c : ipv4)
        EXPECT_EQ(reachability::defaultRouteInterfacesIPv4(std::string(kIPv4Header) + c.lines), c.interfaces)
            << c.lines;

    // An IPv6 address is 32 hex digits here, followed by its prefix length in hex, so 00 is a
    // default route and 40 a /64. The flags are the ninth column, just before the name.
    const std::string zero(32, '0');
    const std::pair<std::string, std::vector<std::string>> ipv6[] = {
        {zero + " 00 " + zero + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n",
         {"eth0"}},
        // The loopback's unreachable default, and a /64 network route.
        {zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200       lo\n" +
             "fd000000000000000000000000000000 40 " + zero + " 00 " + zero +
             " 00000100 00000001 00000000 00000001     eth0\n",
         {}},
    };
    for (const auto& [lines, interfaces] : ipv6)
        EXPECT_EQ(reachability::defaultRouteInterfacesIPv6(lines), interfaces) << lines;
    EXPECT_TRUE(reachability::isWWANInterface("wwan0"));
    EXPECT_FALSE(reachability::isWWANInterface("wlan0"));
}

TEST(LinuxReachabilitySource, AnInterfaceCountsOnlyWhileItIsUp) {
    test::TempDir root;
    root.write("proc/route", std::string(kIPv4Header) +
                                 "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                 "eth1\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
    const std::string zero(32, '0');
    root.write("proc/ipv6_route", zero + " 00 " + zero + " 00 " + zero +
                                      " 00000400 00000001 00000000 00000003     wlan0\n");
    // Bit 1 of these flags is IFF_UP: 0x1003 has it, 0x1002 does not. So eth1 drops out although
    // its route is marked up.
    root.write("sys/eth0/flags", "0x1003\n");
    root.write("sys/eth1/flags", "0x1002\n"); // down
    root.write("sys/wlan0/flags", "0x1003\n");
    LinuxReachabilitySource source(root / "proc", root / "sys");
    // The IPv4 table's interfaces come before those of the IPv6 table.
    EXPECT_EQ(source.defaultRouteInterfaces(), (std::vector<std::string>{"eth0", "wlan0"}));
    // Neither table: nothing is reachable.
    LinuxReachabilitySource empty(root / "none", root / "sys");
    EXPECT_TRUE(empty.defaultRouteInterfaces().empty());
    // Waiting returns at the timeout, or at once when interrupted.
    empty.interrupt();
    // The interrupt came before the wait and has to be remembered. No time is measured, so a lost
    // one would show only as a ten-second delay.
    empty.waitForChange(10s);
}

using test::ScriptedReachabilitySource;

TEST(Reachability, HandlersRunOnTheNotifiersThreadOnlyWhenTheAnswerChanges) {
    auto source = std::make_shared<ScriptedReachabilitySource>();
    Reachability reach(source);
    // The handlers write heard on the notifier's thread while the test thread reads it at the end.
    std::mutex mutex;
    std::vector<std::string> heard;
    const auto testThread = std::this_thread::get_id();
    reach.reachableBlock = [&](Reachability&) {
        std::lock_guard lock(mutex);
        // A call on the wrong thread leaves a different word, which fails the final comparison.
        heard.push_back(std::this_thread::get_id() == testThread ? "reachable here" : "reachable");
    };
    reach.unreachableBlock = [&](Reachability&) {
        std::lock_guard lock(mutex);
        heard.push_back("unreachable");
    };
    ASSERT_TRUE(reach.startNotifier());
    EXPECT_FALSE(reach.startNotifier());
    source->awaitStart(); // unreachable to begin with: no handler
    source->set({"eth0"});
    source->set({"eth0", "wlan0"}); // still reachable
    source->set({});
    source->set({}); // nothing changed
    reach.setReachableOnWWAN(false);
    source->set({"wwan0"}); // a cellular link that does not count
    EXPECT_FALSE(reach.isReachable());
    // Counting cellular links again turns isReachable to true at once, yet the list below expects
    // no second "reachable" from it.
    reach.setReachableOnWWAN(true);
    EXPECT_TRUE(reach.isReachable());
    reach.stopNotifier();
    EXPECT_FALSE(reach.isNotifying());
    std::lock_guard lock(mutex);
    EXPECT_EQ(heard, (std::vector<std::string>{"reachable", "unreachable"}));
}

TEST(Reachability, TheKernelsSourceIsTheStandardOneUnlessTestsInstallTheirs) {
    auto scripted = std::make_shared<ScriptedReachabilitySource>();
    Reachability::setSourceFactory([scripted] { return scripted; });
    scripted->set({"eth0"}, false);
    EXPECT_TRUE(Reachability::reachabilityForInternetConnection()->isReachable());
    // The factory is shared by the whole process, so it is put back before the real source is
    // asked for.
    Reachability::setSourceFactory({});
    // The real one answers whatever this machine's routes say.
    auto real = Reachability::reachabilityForInternetConnection();
    EXPECT_TRUE(real->startNotifier());
    real->stopNotifier();
}

} // namespace
} // namespace vantle
