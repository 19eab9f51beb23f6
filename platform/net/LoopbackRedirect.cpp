/*
 * Receives the answer of a browser sign-in on a small HTTP listener bound to 127.0.0.1. The
 * listener is already accepting when open() returns, so a caller can put redirectURI() into the
 * sign-in address, start the browser and only then call waitForAnswer(); an early connection waits
 * in the queue. The wait serves one connection at a time until a GET for the expected path
 * arrives, the deadline passes or it is cancelled. A pipe polled beside the listener lets cancel()
 * end the wait from another thread.
 */
#include "LoopbackRedirect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves the declaration of this variable to the program; it hands the parent's environment
// to the browser.
extern char** environ;

namespace vantle::net {

namespace {

// Tested before each read, so the text can pass it by less than one buffer: 16383 bytes held plus
// 2048 read gives at most 18431.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
// A browser that connected says what it wants at once; one that does not
// must not hold up the answer for long.
constexpr int kReadTimeoutMs = 5000;

// Takes the descriptor by reference and sets it to -1, so closing it again does nothing and cannot
// hit a number that has since been reused.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a connection closed by the browser into an error return; otherwise
        // SIGPIPE would by default end the process. A short send is continued from where it
        // stopped.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void respond(int fd, int status, const char* reason, const std::string& text) {
    // The text goes into the page as it stands, so it must already be valid HTML; the callers here
    // pass fixed sentences.
    const std::string body =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vantle</title></head>"
        "<body><p>" +
        text + "</p></body></html>";
    writeAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + reason +
                     "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                     "Connection: close\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n" + body);
}

// The request target of a GET, read within the time limit; none for
// anything else.
std::optional<std::string> readTarget(int fd) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kReadTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // Only the request line is needed, so a request whose headers were cut short by the time limit
    // or the size limit is still used if its first line came through whole.
    const std::size_t lineEnd = request.find("\r\n");
    if (lineEnd == std::string::npos) return std::nullopt;
    const std::string line = request.substr(0, lineEnd);
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos || line.substr(0, first) != "GET") return std::nullopt;
    // For "GET /cb?code=7 HTTP/1.1" the spaces are at 3 and 14, so this takes 10 characters from
    // index 4: "/cb?code=7".
    return line.substr(first + 1, second - first - 1);
}

} // namespace

Error signInError(SignInErrorCode code, std::string description, std::string reason) {
    return Error{kSignInErrorDomain, static_cast<std::int64_t>(code), std::move(description),
                 std::move(reason)};
}

NetResult<std::shared_ptr<LoopbackRedirect>> LoopbackRedirect::open(std::string path) {
    NetResult<std::shared_ptr<LoopbackRedirect>> result;
    auto fail = [&](const char* step) {
        result.error =
            signInError(SignInErrorCode::Listener, "The sign-in listener could not be opened",
                        std::string(step) + ": " + std::strerror(errno));
        return result;
    };
    // Close-on-exec keeps the browser started later from inheriting the listener and holding the
    // port open.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below writes the chosen port back into
    // the address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return fail("listen");
    }
    int wake[2];
    // Non-blocking, so cancel() cannot hang on a full pipe.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(listener);
        return fail("pipe");
    }
    // From here the object owns all three descriptors, and its destructor closes them.
    result.value = std::shared_ptr<LoopbackRedirect>(
        new LoopbackRedirect(listener, wake[0], wake[1], ntohs(address.sin_port), std::move(path)));
    return result;
}

LoopbackRedirect::LoopbackRedirect(int listener, int wakeRead, int wakeWrite, std::uint16_t port,
                                   std::string path)
    : listener_(listener), wakeRead_(wakeRead), wakeWrite_(wakeWrite), port_(port),
      path_(std::move(path)) {}

// No thread may still be in waitForAnswer() or cancel() at this point, since both use the
// descriptors closed here.
LoopbackRedirect::~LoopbackRedirect() {
    closeFd(listener_);
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
}

std::string LoopbackRedirect::redirectURI() const {
    return "http://127.0.0.1:" + std::to_string(port_) + path_;
}

void LoopbackRedirect::cancel() {
    const char byte = 1;
    // A failed write to a full pipe does not matter, as the pipe is then readable anyway. The byte
    // is never taken out, so a cancellation lasts: later waits end at once too.
    [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
}

NetResult<FormFields>
LoopbackRedirect::waitForAnswer(std::chrono::steady_clock::time_point deadline,
                                const Check& check) {
    NetResult<FormFields> result;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so 0.4 ms left counts as 0 and ends the wait. It also keeps
        // negative values from poll, which would take them as no limit.
        if (left.count() <= 0) {
            result.error =
                signInError(SignInErrorCode::TimedOut, "The sign-in was not completed in time");
            return result;
        }
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // Capping at 60 s keeps a distant deadline within an int; with ten minutes left, the loop
        // simply polls again.
        const int ready =
            ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready < 0 && errno != EINTR) {
            result.error = signInError(SignInErrorCode::Listener, "The sign-in listener failed",
                                       std::strerror(errno));
            return result;
        }
        // Looked at before the listener, so a cancellation wins over a connection that arrived at
        // the same moment. After an interrupted poll both revents are still 0 and the loop starts
        // over.
        if (fds[1].revents) {
            result.error = signInError(SignInErrorCode::Cancelled, "The sign-in was cancelled");
            return result;
        }
        if (ready <= 0 || !(fds[0].revents & POLLIN)) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        const std::optional<std::string> target = readTarget(connection);
        const std::string path = target ? target->substr(0, target->find('?')) : std::string();
        // Browsers also ask for things like /favicon.ico; such requests get a 404 and the wait
        // goes on.
        if (!target || path != path_) {
            respond(connection, 404, "Not Found", "Nothing here.");
            closeFd(connection);
            continue;
        }
        const std::size_t mark = target->find('?');
        FormFields query =
            mark == std::string::npos ? FormFields{} : parseForm(target->substr(mark + 1));
        // The check returns a reason to refuse, or none to accept; without a check every answer is
        // accepted. A refusal ends the wait, and its reason goes into the error, not onto the
        // page.
        const std::optional<std::string> refusal = check ? check(query) : std::nullopt;
        if (refusal) {
            respond(connection, 400, "Bad Request",
                    "The sign-in did not go through. You can close this window.");
            closeFd(connection);
            result.error =
                signInError(SignInErrorCode::Refused, "The sign-in answer was refused", *refusal);
            return result;
        }
        respond(connection, 200, "OK", "Signed in. You can close this window.");
        closeFd(connection);
        result.value = std::move(query);
        return result;
    }
}

// Splits at spaces, tabs and newlines, and a run of them yields no empty word. Quotes and
// backslashes are ordinary characters, so an argument cannot contain a space.
std::vector<std::string> splitCommand(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    for (char c : commandLine) {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word
            // is built.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

MaybeError openInBrowser(const std::vector<std::string>& command, const std::string& url) {
    if (command.empty()) return signInError(SignInErrorCode::Browser, "No browser command is set");
    std::vector<std::string> words = command;
    // The URL is an argument of its own and no shell is involved, so characters such as '&' need
    // no quoting. It is added before the pointers are taken, because growing the vector afterwards
    // could leave them dangling.
    words.push_back(url);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser gets an empty standard input instead of sharing this program's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // Looks the command up in PATH, and returns the error number rather than setting errno.
    const int status = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0)
        return signInError(SignInErrorCode::Browser, "The browser could not be started",
                           std::strerror(status));
    // The browser lives on its own time; someone has to collect it when it ends.
    std::thread([pid] {
        int ignored = 0;
        // Waits for this one child, so other children's exit statuses are left to whoever started
        // them. Uncollected, the ended browser would stay a zombie while this process runs.
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return std::nullopt;
}

} // namespace vantle::net
