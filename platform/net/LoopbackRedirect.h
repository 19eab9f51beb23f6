#pragma once
// Where a browser sign-in comes back to: a listener on 127.0.0.1 at a port
// the system picks, waiting for the one request to its path that carries
// the answer in its query. Requests to other paths get 404 and do not
// count; the first request to the path ends the wait whatever it says, so
// a sign-in is answered at most once.

#include "FormEncoding.h"
#include "NetResult.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantle::net {

inline constexpr const char* kSignInErrorDomain = "vantle.signin";
enum class SignInErrorCode : std::int64_t {
    Listener = 1, // the loopback listener could not be opened
    Browser = 2,  // the browser command could not be started
    TimedOut = 3, // no answer came within the time limit
    Cancelled = 4,
    Refused = 5,     // the answer did not belong to this sign-in, or said no
    Exchange = 6,    // the service refused to turn the answer into tokens
    NoUser = 7,      // the service named no user (no id or no e-mail)
    NotSignedIn = 8, // there is no stored sign-in, or it has no token to use
};

Error signInError(SignInErrorCode code, std::string description, std::string reason = {});

class LoopbackRedirect {
public:
    // Says why an answer is refused, or nothing to accept it.
    using Check = std::function<std::optional<std::string>(const FormFields& query)>;

    static NetResult<std::shared_ptr<LoopbackRedirect>> open(std::string path = "/callback");
    ~LoopbackRedirect();
    LoopbackRedirect(const LoopbackRedirect&) = delete;
    LoopbackRedirect& operator=(const LoopbackRedirect&) = delete;

    std::uint16_t port() const { return port_; }
    // http://127.0.0.1:<port><path>
    std::string redirectURI() const;

    // The query of the answer once the check accepted it; the browser is
    // told whether the sign-in went through either way.
    NetResult<FormFields> waitForAnswer(std::chrono::steady_clock::time_point deadline,
                                        const Check& check);

    // Ends a wait from another thread, with a Cancelled error.
    void cancel();

private:
    LoopbackRedirect(int listener, int wakeRead, int wakeWrite, std::uint16_t port,
                     std::string path);

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::string path_;
};

// Opens the URL with the command: its program and first arguments, then the
// URL as one more argument. No shell reads any of it.
MaybeError openInBrowser(const std::vector<std::string>& command, const std::string& url);

// A command line split at white space ("curl -s -L" → three words).
std::vector<std::string> splitCommand(std::string_view commandLine);

} // namespace vantle::net
