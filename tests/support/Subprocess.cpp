/*
 * Starts a child with pipes on its stdin and stdout, reads its output by lines and collects its
 * exit status. The destructor closes the input, kills a child not yet waited for, reaps it and
 * closes the output.
 */
#include "Subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace vantle::test {

Subprocess::Subprocess(const std::string& executable, const std::vector<std::string>& arguments) {
    int toChild[2], fromChild[2];
    // Close-on-exec leaves the child only the copies on 0 and 1. Were it to inherit the write end
    // of its own stdin, closeInput() would never give it end of input.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // posix_spawn returns its error instead of setting errno.
    if (rc != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        throw std::runtime_error("cannot start " + executable);
    }
    input_ = toChild[1];
    output_ = fromChild[0];
}

Subprocess::~Subprocess() {
    closeInput();
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    if (output_ >= 0) ::close(output_);
}

std::optional<std::string> Subprocess::readLine() {
    for (;;) {
        // One read may bring several lines: after "a\nb\n" the second call returns "b" without
        // reading.
        if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        char chunk[256];
        ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

void Subprocess::closeInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

int Subprocess::wait() {
    // A child can be reaped only once, so the first result is kept for later calls.
    if (status_) return *status_;
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0) {
        if (errno != EINTR) {
            status_ = -1;
            return -1;
        }
    }
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return *status_;
}

int runToEnd(const std::string& executable, const std::vector<std::string>& arguments) {
    Subprocess child(executable, arguments);
    // Lets a child that reads stdin see its end at once.
    child.closeInput();
    return child.wait();
}

} // namespace vantle::test
