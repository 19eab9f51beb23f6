#pragma once
// A TCP server on 127.0.0.1 that accepts connections and never says a word:
// what a client meets when a server hangs.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vantle::test {

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::uint16_t port() const { return port_; }
    int acceptedCount() const;
    // Waits until `count` connections came in; false if not within `limit`.
    bool waitForConnections(int count, std::chrono::seconds limit = std::chrono::seconds(30));

private:
    void acceptLoop();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable accepted_;
    std::vector<int> connections_;
    std::thread thread_;
};

} // namespace vantle::test
