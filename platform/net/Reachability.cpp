#include "Reachability.h"

#include <FileSystem.h>
#include <Log.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <sstream>

namespace vantle {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT

std::mutex& factoryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<std::shared_ptr<ReachabilitySource>()>& sourceFactory() {
    static std::function<std::shared_ptr<ReachabilitySource>()> factory;
    return factory;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<unsigned long long> hexNumber(std::string_view text) {
    unsigned long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool allZero(std::string_view hex) {
    return !hex.empty() && std::all_of(hex.begin(), hex.end(), [](char c) { return c == '0'; });
}

template <typename Each> void eachLine(std::string_view text, Each each) {
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        each(text.substr(position, end - position));
        position = end + 1;
    }
}

void addOnce(std::vector<std::string>& list, std::string_view name) {
    if (name == "lo") return;
    if (std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

} // namespace

namespace reachability {

std::vector<std::string> defaultRouteInterfacesIPv4(std::string_view routeTable) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT,
    // addresses and flags in hexadecimal; the first line names the columns.
    std::vector<std::string> interfaces;
    eachLine(routeTable, [&](std::string_view line) {
        auto f = fields(line);
        if (f.size() < 8) return;
        auto flags = hexNumber(f[3]);
        if (!flags || !allZero(f[1]) || !allZero(f[7])) return;
        if (!(*flags & kRouteUp) || (*flags & kRouteReject)) return;
        addOnce(interfaces, f[0]);
    });
    return interfaces;
}

std::vector<std::string> defaultRouteInterfacesIPv6(std::string_view routeTable) {
    // destination, its prefix length, source, its prefix length, next hop,
    // metric, reference count, use, flags, interface.
    std::vector<std::string> interfaces;
    eachLine(routeTable, [&](std::string_view line) {
        auto f = fields(line);
        if (f.size() < 10) return;
        auto prefix = hexNumber(f[1]);
        auto flags = hexNumber(f[8]);
        if (!prefix || !flags || f[0].size() != 32 || !allZero(f[0]) || *prefix != 0) return;
        if (!(*flags & kRouteUp) || (*flags & kRouteReject)) return;
        addOnce(interfaces, f[9]);
    });
    return interfaces;
}

bool isWWANInterface(std::string_view name) {
    return name.starts_with("wwan");
}

} // namespace reachability

// --- The kernel's source -------------------------------------------------------

LinuxReachabilitySource::LinuxReachabilitySource(std::filesystem::path procNet,
                                                 std::filesystem::path sysClassNet)
    : procNet_(std::move(procNet)), sysClassNet_(std::move(sysClassNet)) {
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    netlink_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (netlink_ >= 0) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR |
                            RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        if (::bind(netlink_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(netlink_);
            netlink_ = -1;
        }
    }
    if (netlink_ < 0)
        log(LogLevel::Warning, "reachability",
            "no route notifications from the kernel; the routes are read from time to time");
}

LinuxReachabilitySource::~LinuxReachabilitySource() {
    if (netlink_ >= 0) ::close(netlink_);
    if (wake_ >= 0) ::close(wake_);
}

bool LinuxReachabilitySource::isUp(const std::string& interface) const {
    if (interface.find('/') != std::string::npos) return false;
    std::optional<std::string> text = fs::readFile(sysClassNet_ / interface / "flags");
    if (!text) return false;
    std::string_view digits = *text;
    if (digits.starts_with("0x")) digits.remove_prefix(2);
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) digits.remove_suffix(1);
    std::optional<unsigned long long> flags = hexNumber(digits);
    return flags && (*flags & IFF_UP);
}

std::vector<std::string> LinuxReachabilitySource::defaultRouteInterfaces() {
    std::vector<std::string> candidates;
    if (auto table = fs::readFile(procNet_ / "route"))
        candidates = reachability::defaultRouteInterfacesIPv4(*table);
    if (auto table = fs::readFile(procNet_ / "ipv6_route"))
        for (const auto& name : reachability::defaultRouteInterfacesIPv6(*table))
            addOnce(candidates, name);
    std::vector<std::string> up;
    for (const auto& name : candidates)
        if (isUp(name)) up.push_back(name);
    return up;
}

void LinuxReachabilitySource::waitForChange(std::chrono::milliseconds timeout) {
    pollfd fds[2];
    nfds_t count = 0;
    if (wake_ >= 0) fds[count++] = {wake_, POLLIN, 0};
    if (netlink_ >= 0) fds[count++] = {netlink_, POLLIN, 0};
    int ready = ::poll(fds, count, static_cast<int>(std::max<long long>(timeout.count(), 0)));
    if (ready <= 0) return;
    // Drain what arrived: one reading covers every message of a burst.
    char buffer[8192];
    if (netlink_ >= 0)
        while (::recv(netlink_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
    if (wake_ >= 0) {
        std::uint64_t value = 0;
        ssize_t ignored = ::read(wake_, &value, sizeof value);
        (void)ignored;
    }
}

void LinuxReachabilitySource::interrupt() {
    if (wake_ < 0) return;
    std::uint64_t one = 1;
    ssize_t ignored = ::write(wake_, &one, sizeof one);
    (void)ignored;
}

// --- The monitor -----------------------------------------------------------------

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    std::function<std::shared_ptr<ReachabilitySource>()> factory;
    {
        std::lock_guard lock(factoryMutex());
        factory = sourceFactory();
    }
    std::shared_ptr<ReachabilitySource> source =
        factory ? factory() : std::make_shared<LinuxReachabilitySource>();
    return std::make_shared<Reachability>(std::move(source));
}

void Reachability::setSourceFactory(std::function<std::shared_ptr<ReachabilitySource>()> factory) {
    std::lock_guard lock(factoryMutex());
    sourceFactory() = std::move(factory);
}

Reachability::Reachability(std::shared_ptr<ReachabilitySource> source)
    : source_(std::move(source)) {}

Reachability::~Reachability() {
    stopNotifier();
}

bool Reachability::reachableOnWWAN() const {
    std::lock_guard lock(mutex_);
    return reachableOnWWAN_;
}

void Reachability::setReachableOnWWAN(bool reachable) {
    std::lock_guard lock(mutex_);
    reachableOnWWAN_ = reachable;
}

bool Reachability::reachableFrom(const std::vector<std::string>& interfaces) const {
    const bool wwan = reachableOnWWAN();
    return std::any_of(interfaces.begin(), interfaces.end(), [&](const std::string& name) {
        return wwan || !reachability::isWWANInterface(name);
    });
}

bool Reachability::isReachable() const {
    return source_ && reachableFrom(source_->defaultRouteInterfaces());
}

std::string Reachability::currentReachabilityString() const {
    return isReachable() ? "Reachable" : "Not Reachable";
}

bool Reachability::startNotifier() {
    std::lock_guard lock(mutex_);
    if (running_ || !source_) return false;
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Reachability::stopNotifier() {
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        running_ = false;
        thread = std::move(thread_);
    }
    source_->interrupt();
    if (thread.joinable()) {
        // A handler that drops the last owner ends up here on the thread itself.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

bool Reachability::isNotifying() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void Reachability::run() {
    auto stillRunning = [this] {
        std::lock_guard lock(mutex_);
        return running_;
    };
    // The state at the start is the baseline: handlers tell of changes.
    bool last = reachableFrom(source_->defaultRouteInterfaces());
    while (true) {
        source_->waitForChange(std::chrono::duration_cast<std::chrono::milliseconds>(kRecheckInterval));
        if (!stillRunning()) return;
        const bool now = reachableFrom(source_->defaultRouteInterfaces());
        if (now == last) continue;
        last = now;
        const Handler& handler = now ? reachableBlock : unreachableBlock;
        if (handler) handler(*this);
    }
}

} // namespace vantle
