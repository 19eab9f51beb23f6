/*
 * Hands a URL to something outside the app, and implements the UIApplication calls that lead
 * there. openURL refuses text without a scheme and passes the rest to the application's opener,
 * which may start a program, write a log line or keep the URL in a list. makeDefaultURLOpener
 * chooses between the first two.
 */
#include "UIURLOpener.h"

#include "UIApplication.h"

#include <Log.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace vantle {

namespace {
constexpr std::string_view kLogCategory = "url";
}

UICommandURLOpener::UICommandURLOpener(std::string command) : command_(std::move(command)) {}

bool UICommandURLOpener::open(const std::string& url) {
    if (command_.empty()) return false;
    // The command is one program name and is not split at spaces. The casts only satisfy the type
    // of argv.
    std::vector<char*> argv{const_cast<char*>(command_.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    pid_t child = -1;
    // posix_spawnp returns the error number rather than setting errno, hence strerror(rc).
    if (int rc = ::posix_spawnp(&child, command_.c_str(), nullptr, nullptr, argv.data(), environ);
        rc != 0) {
        log(LogLevel::Warning, kLogCategory,
            "could not start the URL opener " + command_ + ": " + std::strerror(rc));
        return false;
    }
    // The opener may outlive the request (a browser); reap it whenever it ends.
    std::thread([child] {
        int status = 0;
        // Only a wait broken off by a signal (EINTR) is tried again.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool UILoggingURLOpener::open(const std::string& url) {
    log(LogLevel::Info, kLogCategory, "open " + url);
    return true;
}

bool UIRecordingURLOpener::open(const std::string& url) {
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
    return true;
}

// Returns a copy made under the lock, so the caller can walk it while another thread records.
std::vector<std::string> UIRecordingURLOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

std::shared_ptr<UIURLOpener> makeDefaultURLOpener(bool headless) {
    // An empty variable counts as unset; a command that is set wins even when headless.
    if (const char* command = std::getenv("VANTLE_OPEN_COMMAND"); command && *command)
        return std::make_shared<UICommandURLOpener>(command);
    if (headless) return std::make_shared<UILoggingURLOpener>();
    return std::make_shared<UICommandURLOpener>("xdg-open");
}

std::string urlScheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return {};
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme.push_back(static_cast<char>(std::tolower(u)));
    }
    return scheme;
}

} // namespace vantle

namespace vantle {

// A fixed list, which openURL does not consult.
bool UIApplication::canOpenURL(std::string_view url) const {
    std::string scheme = urlScheme(url);
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file";
}

bool UIApplication::openURL(std::string_view url) {
    if (urlScheme(url).empty()) {
        log(LogLevel::Warning, kLogCategory, "not opened: an address needs a scheme");
        return false;
    }
    // With no opener set the answer is false.
    return urlOpener_ && urlOpener_->open(std::string(url));
}

} // namespace vantle
