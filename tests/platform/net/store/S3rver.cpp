/*
 * Runs the s3rver script under node as a child process and ties its life to one object. The
 * constructor spawns it with standard output on a pipe, reads that pipe until the listening line
 * gives the port, then leaves the read end to a draining thread. The destructor ends the child
 * first: that closes the write end, which lets the thread finish and be joined before the
 * descriptor is closed.
 */
#include "S3rver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace vantle::test {

namespace {

// Waits for the child's end for at most `within`; true once it is reaped.
bool reaped(pid_t pid, std::chrono::milliseconds within) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    // A pidfd turns readable when its process ends, which gives the timed wait that waitpid itself
    // lacks.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH || ::waitpid(pid, &status, 0) == pid;
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, static_cast<int>(within.count()));
    ::close(fd);
    // On a timeout poll returns 0 and the child stays unreaped, so the caller can still signal
    // this pid.
    return n > 0 && ::waitpid(pid, &status, 0) == pid;
}

} // namespace

std::filesystem::path S3rver::script() {
    return std::filesystem::path(VANTLE_TEST_PEERS_DIR) / "node_modules/s3rver/bin/s3rver.js";
}

S3rver::S3rver(const std::filesystem::path& dataDirectory, const std::string& bucket) {
    if (!std::filesystem::exists(script()))
        throw std::runtime_error("s3rver is not installed: run scripts/install-deps.sh");
    std::filesystem::create_directories(dataDirectory);
    int pipeFds[2];
    // Close-on-exec keeps both original ends out of the child; the dup2 below leaves it just the
    // copy at descriptor 1.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // Its continuation tokens are DES-enciphered, which OpenSSL 3 keeps in
    // its legacy provider.
    std::vector<std::string> args = {"node", "--openssl-legacy-provider", script().string(), "-d",
                                     dataDirectory.string(), "-a",   "127.0.0.1",
                                     "-p",             "0",              "--silent",
                                     "--configure-bucket", bucket};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start node");
    }
    output_ = pipeFds[0];

    // "S3rver listening on 127.0.0.1:<port>"
    std::string seen;
    const std::string marker = "S3rver listening on 127.0.0.1:";
    // A read may end inside the line, so the port is parsed only once its newline is there:
    // "...:43" followed by "21\n" gives 4321, not 43.
    while (port_ == 0) {
        char chunk[256];
        ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // End of file means the child has gone; port_ stays 0 and the start fails below.
        if (n <= 0) break;
        seen.append(chunk, static_cast<std::size_t>(n));
        std::size_t at = seen.find(marker);
        if (at != std::string::npos) {
            std::size_t end = seen.find('\n', at);
            if (end != std::string::npos) port_ = std::stoi(seen.substr(at + marker.size()));
        }
    }
    if (port_ == 0) {
        ::kill(pid_, SIGKILL);
        reaped(pid_, std::chrono::seconds(5));
        ::close(output_);
        throw std::runtime_error("s3rver did not start: " + seen);
    }
    // Whatever it prints later must not fill the pipe and stall it.
    drain_ = std::thread([fd = output_] {
        char chunk[512];
        while (::read(fd, chunk, sizeof chunk) > 0) {
        }
    });
}

S3rver::~S3rver() {
    ::kill(pid_, SIGTERM);
    if (!reaped(pid_, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        reaped(pid_, std::chrono::seconds(5));
    }
    if (drain_.joinable()) drain_.join();
    ::close(output_);
}

} // namespace vantle::test
