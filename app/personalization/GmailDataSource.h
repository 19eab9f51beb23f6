#pragma once
// The texts of the user's last sent mails, read over IMAP after an OAuth 2
// sign-in: the folder the server marks as sent mail, its newest 150
// messages, each one's HTML rendering flattened to plain text without the
// block quotes (earlier mails of other people) and without link addresses,
// or its plain-text body when the rendering gives no text.
//
// Every fetch makes a new session and ends exactly once: with the texts, or
// with an error — also when the server sends no folder list, no folder
// information or no sent-mail folder, stops answering, or the fetch is
// cancelled.

#include "PersonalizationSettings.h"
#include "VNBaseDataSource.h"

#include <BackgroundTasks.h>
#include <IMAPSession.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace vantle {

class GmailDataSource : public VNBaseDataSource {
public:
    static constexpr unsigned kMaximumMessages = 150;

    explicit GmailDataSource(PersonalizationSettings settings);

    std::string userIdentifier() const;
    void setUserIdentifier(std::string identifier);
    std::string username() const;
    void setUsername(std::string username);
    std::string authToken() const;
    void setAuthToken(std::string token); // never logged
    BackgroundTaskIdentifier btID() const;
    void setBtID(BackgroundTaskIdentifier identifier);

    std::shared_ptr<IMAPSession> imapSession() const;
    std::shared_ptr<IMAPCheckAccountOperation> imapCheckOp() const;
    std::shared_ptr<IMAPFetchMessagesOperation> imapMessagesFetchOp() const;
    std::int64_t totalNumberOfSentMessages() const;

    // Both the user name and the token are set.
    bool isDataSourceAvailable() override;
    // Raises when the user name or the token is missing.
    void fetchSourceWithSuccess(Success success, Failure failure) override;
    // On the current session (signed in by a fetch): the newest `maximum`
    // sent mails.
    void fetchLastSentMessages(unsigned maximum, Success success, Failure failure);

    // The running fetch ends (once) with a cancellation.
    void cancelRunningPersonnalization();
    void cancelFetch() override { cancelRunningPersonnalization(); }
    bool isRunningPersonalization() const;
    // The program is on its way out: what runs is cancelled and the source
    // lets go of its session, so that the connection closes and the
    // session's thread ends now, before the libraries it uses clean up.
    void endSession();

    // One mail's text as the fetch takes it; empty when it yields none.
    static std::string textOfMessage(std::string_view data);

private:
    struct Fetch;
    void readSentMail(const std::shared_ptr<Fetch>& fetch, unsigned maximum);
    void fetchMessages(const std::shared_ptr<Fetch>& fetch, const std::string& folder,
                       std::uint32_t count, unsigned maximum);
    std::shared_ptr<Fetch> makeFetch(Success success, Failure failure);

    PersonalizationSettings settings_;
    mutable std::mutex mutex_;
    std::string userIdentifier_;
    std::string username_;
    std::string authToken_;
    BackgroundTaskIdentifier btID_ = kInvalidBackgroundTask;
    std::shared_ptr<IMAPSession> imapSession_;
    std::shared_ptr<IMAPCheckAccountOperation> imapCheckOp_;
    std::shared_ptr<IMAPFetchMessagesOperation> imapMessagesFetchOp_;
    std::int64_t totalNumberOfSentMessages_ = 0;
    std::shared_ptr<Fetch> current_;
};

} // namespace vantle
