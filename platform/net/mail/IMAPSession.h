#pragma once
// A mail account's IMAP session: settings, and a queue of operations that
// run one after another over one connection, on a worker thread of the
// session's own. The connection is TLS from the first byte; the server's
// certificate chain and host name are checked (the system's trusted roots
// plus an optional CA file) before the OAuth 2 token is sent with
// AUTHENTICATE XOAUTH2. Nothing of the session is logged.
//
// Settings are read when a connection is made; set them before starting the
// first operation. Dropping the session cancels what it has queued.

#include "IMAPOperation.h"
#include "IMAPTypes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace vantle {

// The one way in: XOAUTH2 with an OAuth 2 access token.
enum class IMAPAuthType { XOAuth2 };
// The one way to connect: TLS from the first byte (never STARTTLS).
enum class IMAPConnectionType { TLS };

class IMAPSession {
public:
    IMAPSession();
    ~IMAPSession();
    IMAPSession(const IMAPSession&) = delete;
    IMAPSession& operator=(const IMAPSession&) = delete;

    std::string hostname() const;
    void setHostname(std::string hostname);
    std::uint16_t port() const; // 993 unless set
    void setPort(std::uint16_t port);
    std::string username() const;
    void setUsername(std::string username);
    void setOAuth2Token(std::string token); // never read back, never logged
    IMAPAuthType authType() const { return IMAPAuthType::XOAuth2; }
    void setAuthType(IMAPAuthType) {}
    IMAPConnectionType connectionType() const { return IMAPConnectionType::TLS; }
    void setConnectionType(IMAPConnectionType) {}
    // How long the server may stay silent before an operation fails with
    // MailErrorCode::Timeout; 30 s unless set, whole seconds, at least 1.
    std::chrono::seconds timeout() const;
    void setTimeout(std::chrono::seconds timeout);
    // A PEM file of certificates trusted besides the system's; none when empty.
    std::string caFile() const;
    void setCAFile(std::string path);
    // Where completions and progress run; RunLoop::main() unless set.
    void setCallbackQueue(CallbackQueue queue);

    std::shared_ptr<IMAPCheckAccountOperation> checkAccountOperation();
    std::shared_ptr<IMAPFetchFoldersOperation> fetchAllFoldersOperation();
    std::shared_ptr<IMAPFolderInfoOperation> folderInfoOperation(const std::string& folder);
    // Messages by sequence number, first to last inclusive (1-based).
    std::shared_ptr<IMAPFetchMessagesOperation> fetchMessagesByNumberOperation(const std::string& folder,
                                                                             IMAPMessagesRequestKind kinds,
                                                                             std::uint32_t first,
                                                                             std::uint32_t last);
    std::shared_ptr<IMAPFetchContentOperation> fetchMessageByUIDOperation(const std::string& folder,
                                                                          std::uint32_t uid);

    // True while an operation is queued or running.
    bool isOperationQueueRunning() const;
    // Cancels every queued and running operation; each completes once, with
    // a MailErrorCode::Cancelled error.
    void cancelAllOperations();

private:
    std::shared_ptr<detail::IMAPSessionCore> core_;
};

} // namespace vantle
