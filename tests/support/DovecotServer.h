#pragma once
// A real IMAP server for tests: dovecot with a configuration of its own in a
// temporary folder, serving IMAP over TLS (and nothing else) on 127.0.0.1 at
// a free port, with a fresh self-signed certificate. Users sign in with
// XOAUTH2 only; dovecot asks the OAuth 2 introspection URL the test gives
// whether a token is good. Each user's mail is a maildir whose "Sent" folder
// carries the \Sent special use. Runs as root or as a plain user, touching
// nothing of the system's own dovecot.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "TempDir.h"

namespace vantle::test {

class DovecotServer {
public:
    struct Options {
        // Where dovecot posts "token=…" and reads {"active": …, "email": …}.
        std::string introspectionURL;
        // Names the certificate is issued for: IP literals and DNS names.
        std::vector<std::string> certificateNames{"127.0.0.1", "localhost"};
        // Whether "Sent" carries the \Sent special use (a server may mark no folder).
        bool markSentFolder = true;
    };

    // Starts dovecot and returns once it greets a TLS client; throws
    // std::runtime_error (with dovecot's log) when it does not.
    explicit DovecotServer(Options options);
    // Stops dovecot with SIGTERM.
    ~DovecotServer();
    DovecotServer(const DovecotServer&) = delete;
    DovecotServer& operator=(const DovecotServer&) = delete;

    // Whether dovecot and doveadm are installed.
    static bool isAvailable();

    std::uint16_t port() const { return port_; }
    // The server's certificate (PEM): a CA file that makes it trusted.
    const std::filesystem::path& certificateFile() const { return certificateFile_; }

    // Stores a message (RFC 5322 text) in a folder of a user, as delivery
    // would (doveadm save); the folder's messages keep the order saved.
    void save(const std::string& user, const std::string& folder, const std::string& message);

    std::string log() const;

private:
    void writeCertificate(const std::vector<std::string>& names);
    void writeConfiguration(const std::string& introspectionURL, bool markSentFolder);
    bool start();
    bool waitForGreeting();
    void stop();

    TempDir dir_;
    std::filesystem::path configFile_;
    std::filesystem::path certificateFile_;
    std::filesystem::path keyFile_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
    int messages_ = 0;
};

} // namespace vantle::test
