#pragma once
// Whether the internet can be reached, and notice when that changes. The
// internet is reachable when an interface that is up holds a default route
// (IPv4 or IPv6); a cellular interface ("wwan…") counts only when the
// monitor is told to count it.
//
// The notifier runs on a thread of its own that sleeps until the kernel
// reports a change of links, addresses or routes (a NETLINK_ROUTE socket),
// then reads the routes again; its handlers run on that thread, and only
// when the answer changed. Tests give the monitor a source of their own.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantle {

// Where the monitor reads the routes and waits for their changes.
class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    // The interfaces that are up and hold a default route, now.
    virtual std::vector<std::string> defaultRouteInterfaces() = 0;
    // Returns when the routes may have changed, when the timeout passed, or
    // when interrupt() was called (also before the wait began).
    virtual void waitForChange(std::chrono::milliseconds timeout) = 0;
    virtual void interrupt() = 0;
};

// The kernel's view: /proc/net/route and /proc/net/ipv6_route for the
// default routes, /sys/class/net/<name>/flags for whether a link is up,
// and a NETLINK_ROUTE socket to wait on (the timeout alone when none can
// be opened). The folders can be pointed elsewhere.
class LinuxReachabilitySource final : public ReachabilitySource {
public:
    explicit LinuxReachabilitySource(std::filesystem::path procNet = "/proc/net",
                                     std::filesystem::path sysClassNet = "/sys/class/net");
    ~LinuxReachabilitySource() override;
    LinuxReachabilitySource(const LinuxReachabilitySource&) = delete;
    LinuxReachabilitySource& operator=(const LinuxReachabilitySource&) = delete;

    std::vector<std::string> defaultRouteInterfaces() override;
    void waitForChange(std::chrono::milliseconds timeout) override;
    void interrupt() override;
    bool hasNetlink() const { return netlink_ >= 0; }

private:
    bool isUp(const std::string& interface) const;

    std::filesystem::path procNet_;
    std::filesystem::path sysClassNet_;
    int netlink_ = -1;
    int wake_ = -1; // an eventfd
};

namespace reachability {
// The interfaces of the default routes in the kernel's route tables (the
// text of /proc/net/route, of /proc/net/ipv6_route): routes that are up,
// not rejecting, to 0.0.0.0/0 or ::/0, leaving out the loopback, in the
// order they are listed, each once.
std::vector<std::string> defaultRouteInterfacesIPv4(std::string_view routeTable);
std::vector<std::string> defaultRouteInterfacesIPv6(std::string_view routeTable);
bool isWWANInterface(std::string_view name);
} // namespace reachability

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using Handler = std::function<void(Reachability& reachability)>;

    // How long the notifier sleeps at most between two readings, in case a
    // change went by unannounced.
    static constexpr std::chrono::seconds kRecheckInterval{30};

    // A monitor of the internet connection on the standard source (or the
    // one the source factory makes).
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    // For tests: what reachabilityForInternetConnection uses; empty
    // brings the kernel's source back.
    static void setSourceFactory(std::function<std::shared_ptr<ReachabilitySource>()> factory);

    explicit Reachability(std::shared_ptr<ReachabilitySource> source);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    bool reachableOnWWAN() const;
    void setReachableOnWWAN(bool reachable);
    // Set before the notifier starts.
    Handler reachableBlock;
    Handler unreachableBlock;

    // Starts the thread; false when it already runs.
    bool startNotifier();
    // Stops and joins it; no handler runs once this returns.
    void stopNotifier();
    bool isNotifying() const;

    // A reading now.
    bool isReachable() const;
    std::string currentReachabilityString() const; // "Reachable" or "Not Reachable"

private:
    bool reachableFrom(const std::vector<std::string>& interfaces) const;
    void run();

    std::shared_ptr<ReachabilitySource> source_;
    mutable std::mutex mutex_;
    bool reachableOnWWAN_ = true;
    bool running_ = false;
    std::thread thread_;
};

} // namespace vantle
