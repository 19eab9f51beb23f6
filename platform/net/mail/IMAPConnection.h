#pragma once
// One IMAP connection through libetpan, used by a session's worker thread
// alone (only interrupt() may be called from elsewhere). It connects on
// first use: TCP, TLS from the first byte, the certificate check, then
// AUTHENTICATE XOAUTH2; a failure leaves it disconnected, so the next
// operation starts again from a fresh connection.

#include "Error.h"
#include "IMAPTypes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct mailimap;

namespace vantle {

struct IMAPConnectionSettings {
    std::string hostname;
    std::uint16_t port = 993;
    std::string username;
    std::string oAuth2Token;
    std::chrono::seconds timeout{30};
    std::string caFile;
};

template <class T>
struct MailResult {
    MaybeError error;
    T value{};
};

class IMAPConnection {
public:
    IMAPConnection();
    ~IMAPConnection();
    IMAPConnection(const IMAPConnection&) = delete;
    IMAPConnection& operator=(const IMAPConnection&) = delete;

    // Takes effect at the next connection.
    void setSettings(IMAPConnectionSettings settings);

    MaybeError login();
    MailResult<std::vector<IMAPFolder>> folders();
    MailResult<IMAPFolderInfo> folderInfo(const std::string& folder);
    MailResult<std::vector<IMAPMessage>> fetchMessages(const std::string& folder, IMAPMessagesRequestKind kinds,
                                                      std::uint32_t first, std::uint32_t last,
                                                      const std::function<void(unsigned)>& progress);
    MailResult<std::string> fetchMessageData(const std::string& folder, std::uint32_t uid);

    void disconnect();

    // From any thread: makes the connection's blocking call return at once
    // and fail; the connection is then unusable until clearInterrupt().
    void interrupt();
    void clearInterrupt();
    bool wasInterrupted() const { return interrupted_.load(); }

private:
    MaybeError connect();
    MaybeError openSocket(int& fd);
    MaybeError select(const std::string& folder);
    // An Error for a failed libetpan call; breaks the connection when the
    // failure leaves its state unknown.
    Error failure(int code, const std::string& what);
    template <class Call>
    int timed(Call&& call);
    bool lastedTimeout(std::chrono::steady_clock::duration waited) const;
    void publishSocket(int fd);
    void closeSocket(int fd);

    IMAPConnectionSettings settings_;
    mailimap* imap_ = nullptr;
    bool loggedIn_ = false;
    std::string selectedFolder_;
    std::chrono::steady_clock::duration lastCall_{};

    std::mutex socketMutex_;
    int socket_ = -1;   // the connected socket, for interrupt()
    int wakeFd_ = -1;   // an eventfd that interrupts connecting
    std::atomic<bool> interrupted_{false};
};

} // namespace vantle
