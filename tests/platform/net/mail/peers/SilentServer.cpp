/*
 * Takes connections on a loopback port and holds them open without reading or writing, so a client
 * is left waiting. The constructor starts a thread in acceptLoop, which adds to connections_ under
 * mutex_ and signals accepted_, where waitForConnections sleeps. A byte in the wake_ pipe, written
 * by the destructor, ends the loop.
 */
#include "SilentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vantle::test {

SilentServer::SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // sin_port stays 0, so bind picks a free port and getsockname writes it back into address.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { acceptLoop(); });
}

SilentServer::~SilentServer() {
    char byte = 0;
    [[maybe_unused]] ssize_t written = ::write(wake_[1], &byte, 1);
    // Join before the closes: until it returns, the loop polls these descriptors and adds to
    // connections_.
    thread_.join();
    for (int fd : connections_) ::close(fd);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

int SilentServer::acceptedCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

bool SilentServer::waitForConnections(int count, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return accepted_.wait_for(lock, limit, [&] { return static_cast<int>(connections_.size()) >= count; });
}

void SilentServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Tested before accept, so a wake ends the loop even with clients still queued.
        if (fds[1].revents) return;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.push_back(fd); // held open, never answered
        accepted_.notify_all();
    }
}

} // namespace vantle::test
