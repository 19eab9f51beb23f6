#include "GmailDataSource.h"

#include "PersonalizationErrors.h"

#include <HTMLFlattener.h>
#include <MessageParser.h>

#include <DispatchGroup.h>
#include <Log.h>
#include <OperationQueue.h>

#include <algorithm>
#include <atomic>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "personalization.gmail";

std::string trimmed(std::string_view text) {
    const char* space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

std::optional<std::chrono::sys_seconds> dateOf(const IMAPMessage& message) {
    return message.header.date ? message.header.date : message.internalDate;
}

} // namespace

struct GmailDataSource::Fetch {
    std::shared_ptr<IMAPSession> session;
    // Where the session's answers and the per-message work run, several at
    // once; the final step runs there as well.
    std::shared_ptr<OperationQueue> queue =
        std::make_shared<OperationQueue>("com.vantle.gmail.queue");
    Success success;
    Failure failure;
    DispatchGroup group;
    std::mutex mutex;
    Texts results;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> ended{false};

    CallbackQueue callbackQueue() const {
        return
            [queue = queue](std::function<void()> task) { queue->addOperation(std::move(task)); };
    }
    // The callbacks go once they are used: the source keeps its last fetch.
    void succeed(Texts texts) {
        if (ended.exchange(true)) return;
        Success done = std::move(success);
        failure = nullptr;
        if (done) done(std::move(texts));
    }
    void fail(const Error& error) {
        if (ended.exchange(true)) return;
        Failure done = std::move(failure);
        success = nullptr;
        if (done) done(error);
    }
    // A cancelled fetch reports its cancellation, whatever its last step said.
    bool endIfCancelled() {
        if (!cancelled.load()) return false;
        fail(personalizationError(PersonalizationErrorCode::Cancelled,
                                  "The mail fetch was cancelled"));
        return true;
    }
};

GmailDataSource::GmailDataSource(PersonalizationSettings settings)
    : settings_(std::move(settings)) {
    // The per-message work parses HTML on several threads at once.
    initializeHTMLParser();
}

std::string GmailDataSource::userIdentifier() const {
    std::lock_guard lock(mutex_);
    return userIdentifier_;
}
void GmailDataSource::setUserIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    userIdentifier_ = std::move(identifier);
}
std::string GmailDataSource::username() const {
    std::lock_guard lock(mutex_);
    return username_;
}
void GmailDataSource::setUsername(std::string username) {
    std::lock_guard lock(mutex_);
    username_ = std::move(username);
}
std::string GmailDataSource::authToken() const {
    std::lock_guard lock(mutex_);
    return authToken_;
}
void GmailDataSource::setAuthToken(std::string token) {
    std::lock_guard lock(mutex_);
    authToken_ = std::move(token);
}
BackgroundTaskIdentifier GmailDataSource::btID() const {
    std::lock_guard lock(mutex_);
    return btID_;
}
void GmailDataSource::setBtID(BackgroundTaskIdentifier identifier) {
    std::lock_guard lock(mutex_);
    btID_ = identifier;
}
std::shared_ptr<IMAPSession> GmailDataSource::imapSession() const {
    std::lock_guard lock(mutex_);
    return imapSession_;
}
std::shared_ptr<IMAPCheckAccountOperation> GmailDataSource::imapCheckOp() const {
    std::lock_guard lock(mutex_);
    return imapCheckOp_;
}
std::shared_ptr<IMAPFetchMessagesOperation> GmailDataSource::imapMessagesFetchOp() const {
    std::lock_guard lock(mutex_);
    return imapMessagesFetchOp_;
}
std::int64_t GmailDataSource::totalNumberOfSentMessages() const {
    std::lock_guard lock(mutex_);
    return totalNumberOfSentMessages_;
}

bool GmailDataSource::isDataSourceAvailable() {
    std::lock_guard lock(mutex_);
    return !username_.empty() && !authToken_.empty();
}

bool GmailDataSource::isRunningPersonalization() const {
    std::lock_guard lock(mutex_);
    return current_ && !current_->ended.load();
}

void GmailDataSource::cancelRunningPersonnalization() {
    std::shared_ptr<Fetch> fetch;
    {
        std::lock_guard lock(mutex_);
        fetch = current_;
    }
    if (!fetch) return;
    fetch->cancelled.store(true);
    fetch->session->cancelAllOperations();
    // Between two steps nothing of the session may be queued: the fetch ends here then.
    if (!fetch->session->isOperationQueueRunning()) fetch->endIfCancelled();
}

void GmailDataSource::endSession() {
    cancelRunningPersonnalization();
    std::shared_ptr<IMAPSession> session;
    std::shared_ptr<Fetch> fetch;
    {
        std::lock_guard lock(mutex_);
        session.swap(imapSession_);
        fetch.swap(current_);
        imapCheckOp_.reset();
        imapMessagesFetchOp_.reset();
    }
    // Dropped here, outside the lock: the last reference waits for the
    // session's thread to end.
}

std::shared_ptr<GmailDataSource::Fetch> GmailDataSource::makeFetch(Success success,
                                                                   Failure failure) {
    auto fetch = std::make_shared<Fetch>();
    fetch->success = std::move(success);
    fetch->failure = std::move(failure);
    return fetch;
}

void GmailDataSource::fetchSourceWithSuccess(Success success, Failure failure) {
    std::string user, token;
    {
        std::lock_guard lock(mutex_);
        user = username_;
        token = authToken_;
    }
    if (user.empty())
        throw NamedException(kInternalInconsistencyException,
                             "Username must be set before fetching source");
    if (token.empty())
        throw NamedException(kInternalInconsistencyException,
                             "AuthToken must be set before fetching source");

    std::shared_ptr<Fetch> fetch = makeFetch(std::move(success), std::move(failure));
    auto session = std::make_shared<IMAPSession>();
    session->setHostname(settings_.gmailIMAPHost);
    session->setPort(settings_.gmailIMAPPort);
    session->setUsername(user);
    session->setOAuth2Token(token);
    session->setAuthType(IMAPAuthType::XOAuth2);
    session->setConnectionType(IMAPConnectionType::TLS);
    session->setTimeout(settings_.gmailIMAPTimeout);
    session->setCAFile(settings_.caFile.string());
    session->setCallbackQueue(fetch->callbackQueue());
    fetch->session = session;

    std::shared_ptr<IMAPCheckAccountOperation> check = session->checkAccountOperation();
    {
        std::lock_guard lock(mutex_);
        imapSession_ = session;
        imapCheckOp_ = check;
        current_ = fetch;
    }
    auto self = std::static_pointer_cast<GmailDataSource>(shared_from_this());
    check->start([self, fetch](const MaybeError& error) {
        if (fetch->endIfCancelled()) return;
        if (error) {
            log(LogLevel::Error, kLogCategory, "Error loading account: " + describeForLog(*error));
            fetch->fail(*error);
            return;
        }
        self->readSentMail(fetch, kMaximumMessages);
    });
}

void GmailDataSource::fetchLastSentMessages(unsigned maximum, Success success, Failure failure) {
    std::shared_ptr<Fetch> fetch = makeFetch(std::move(success), std::move(failure));
    {
        std::lock_guard lock(mutex_);
        fetch->session = imapSession_;
        if (fetch->session) current_ = fetch;
    }
    if (!fetch->session) {
        fetch->fail(personalizationError(PersonalizationErrorCode::SourceFailed,
                                         "There is no mail session"));
        return;
    }
    fetch->session->setCallbackQueue(fetch->callbackQueue());
    readSentMail(fetch, maximum);
}

void GmailDataSource::readSentMail(const std::shared_ptr<Fetch>& fetch, unsigned maximum) {
    auto self = std::static_pointer_cast<GmailDataSource>(shared_from_this());
    fetch->session->fetchAllFoldersOperation()->start([self, fetch,
                                                       maximum](const MaybeError& error,
                                                                std::vector<IMAPFolder> folders) {
        if (fetch->endIfCancelled()) return;
        if (error) return fetch->fail(*error);
        // The last folder the server marks as the one of sent mail.
        auto sent = std::find_if(folders.rbegin(), folders.rend(), [](const IMAPFolder& folder) {
            return folder.hasFlag(IMAPFolderFlag::Sent);
        });
        if (sent == folders.rend())
            return fetch->fail(personalizationError(PersonalizationErrorCode::NoSentFolder,
                                                    "The mail account has no folder of sent mail"));
        const std::string path = sent->path;
        fetch->session->folderInfoOperation(path)->start(
            [self, fetch, path, maximum](const MaybeError& error, IMAPFolderInfo info) {
                if (fetch->endIfCancelled()) return;
                if (error) return fetch->fail(*error);
                {
                    std::lock_guard lock(self->mutex_);
                    self->totalNumberOfSentMessages_ = info.messageCount;
                }
                self->fetchMessages(fetch, path, info.messageCount, maximum);
            });
    });
}

void GmailDataSource::fetchMessages(const std::shared_ptr<Fetch>& fetch, const std::string& folder,
                                    std::uint32_t count, unsigned maximum) {
    const std::uint32_t n = std::min<std::uint32_t>(count, maximum);
    if (n == 0) return fetch->succeed({});
    const auto kinds = IMAPMessagesRequestKind::Uid | IMAPMessagesRequestKind::Flags |
                       IMAPMessagesRequestKind::Headers | IMAPMessagesRequestKind::Structure |
                       IMAPMessagesRequestKind::InternalDate |
                       IMAPMessagesRequestKind::HeaderSubject;
    std::shared_ptr<IMAPFetchMessagesOperation> list =
        fetch->session->fetchMessagesByNumberOperation(folder, kinds, count - n + 1, count);
    {
        std::lock_guard lock(mutex_);
        imapMessagesFetchOp_ = list;
    }
    list->setProgress([n](unsigned received) {
        log(LogLevel::Debug, kLogCategory,
            "Progress: " + std::to_string(received) + " of " + std::to_string(n));
    });
    list->start([fetch, folder](const MaybeError& error, std::vector<IMAPMessage> messages) {
        if (fetch->endIfCancelled()) return;
        if (error) return fetch->fail(*error);
        std::stable_sort(messages.begin(), messages.end(),
                         [](const IMAPMessage& a, const IMAPMessage& b) {
                             const auto da = dateOf(a), db = dateOf(b);
                             if (da && db) return *da > *db;
                             return da.has_value() && !db.has_value();
                         });
        for (const IMAPMessage& message : messages) {
            std::shared_ptr<IMAPFetchContentOperation> content =
                fetch->session->fetchMessageByUIDOperation(folder, message.uid);
            content->setCallbackQueue(fetch->callbackQueue());
            fetch->group.enter();
            content->start([fetch](const MaybeError& error, std::string data) {
                if (error && error->code != 0) {
                    if (!fetch->cancelled.load())
                        log(LogLevel::Info, kLogCategory,
                            "Skipping due to failure fetching message content.");
                } else if (std::string text = textOfMessage(data); !text.empty()) {
                    std::lock_guard lock(fetch->mutex);
                    fetch->results.push_back(std::move(text));
                }
                fetch->group.leave();
            });
        }
        // Nothing waits on a thread for the group: the last message's end
        // queues the final step.
        fetch->group.notify(*fetch->queue, [fetch] {
            if (fetch->endIfCancelled()) return;
            Texts results;
            {
                std::lock_guard lock(fetch->mutex);
                results = std::move(fetch->results);
            }
            fetch->succeed(std::move(results));
        });
    });
}

std::string GmailDataSource::textOfMessage(std::string_view data) {
    MessageParser parser(data);
    std::optional<std::string> html = parser.htmlRendering();
    if (!html) return {};
    HTMLFlattener::Options options;
    options.keepBlockquotes = false;
    options.keepLinkAddresses = false;
    std::string text = trimmed(HTMLFlattener::flatten(*html, options));
    if (!text.empty()) return text;
    return parser.plainTextBodyRendering();
}

} // namespace vantle
