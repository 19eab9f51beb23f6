#include "IMAPSession.h"

#include "IMAPConnection.h"
#include "MailError.h"
#include "RunLoop.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vantle {

namespace detail {

class IMAPSessionCore : public std::enable_shared_from_this<IMAPSessionCore> {
public:
    IMAPConnectionSettings settings() const {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    template <class Change>
    void updateSettings(Change&& change) {
        std::lock_guard lock(mutex_);
        change(settings_);
    }
    CallbackQueue callbackQueue() const {
        std::lock_guard lock(mutex_);
        return queue_;
    }
    void setCallbackQueue(CallbackQueue queue) {
        std::lock_guard lock(mutex_);
        queue_ = std::move(queue);
    }

    void enqueue(std::shared_ptr<IMAPOperation> operation) {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                pending_.push_back(std::move(operation));
                if (!worker_.joinable()) worker_ = std::thread([self = shared_from_this()] { self->work(); });
                wake_.notify_one();
                return;
            }
        }
        operation->cancel();
    }

    // An operation was cancelled: out of the queue, or off the connection.
    void cancelled(IMAPOperation* operation) {
        std::lock_guard lock(mutex_);
        if (current_.get() == operation) {
            connection_.interrupt();
            return;
        }
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const auto& queued) { return queued.get() == operation; }),
                       pending_.end());
    }

    void cancelAll() {
        std::vector<std::shared_ptr<IMAPOperation>> operations;
        {
            std::lock_guard lock(mutex_);
            operations.assign(pending_.begin(), pending_.end());
            if (current_) operations.push_back(current_);
        }
        for (const auto& operation : operations) operation->cancel();
    }

    // An operation counts until it completes: once its completion is on its
    // way, the worker may still be winding it down, but nothing waits on it.
    bool isRunning() const {
        std::lock_guard lock(mutex_);
        if (current_ && !current_->finished_) return true;
        return std::any_of(pending_.begin(), pending_.end(), [](const auto& queued) { return !queued->finished_; });
    }

    void shutdown() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cancelAll();
        wake_.notify_all();
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            worker = std::move(worker_);
        }
        if (!worker.joinable()) return;
        // A completion run on the worker itself may drop the last session.
        if (worker.get_id() == std::this_thread::get_id()) worker.detach();
        else worker.join();
    }

private:
    void work() {
        for (;;) {
            std::shared_ptr<IMAPOperation> operation;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
                if (pending_.empty()) break;
                operation = std::move(pending_.front());
                pending_.pop_front();
                if (operation->finished_) continue;
                current_ = operation;
                connection_.clearInterrupt();
                connection_.setSettings(settings_);
            }
            operation->execute(connection_);
            {
                std::lock_guard lock(mutex_);
                current_.reset();
            }
            // An interrupted connection is in no state to carry on.
            if (connection_.wasInterrupted()) connection_.disconnect();
        }
        connection_.disconnect();
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    IMAPConnectionSettings settings_;
    CallbackQueue queue_ = mainRunLoopQueue();
    std::deque<std::shared_ptr<IMAPOperation>> pending_;
    std::shared_ptr<IMAPOperation> current_;
    std::thread worker_;
    bool stopping_ = false;
    IMAPConnection connection_;
};

} // namespace detail

namespace {

Error cancelledError() { return mailError(MailErrorCode::Cancelled, "The mail operation was cancelled."); }

} // namespace

CallbackQueue mainRunLoopQueue() {
    return [](std::function<void()> task) { RunLoop::main().post(std::move(task)); };
}

// Operations

IMAPOperation::IMAPOperation(std::weak_ptr<detail::IMAPSessionCore> session, CallbackQueue queue)
    : session_(std::move(session)), queue_(std::move(queue)) {}

IMAPOperation::~IMAPOperation() = default;

void IMAPOperation::setCallbackQueue(CallbackQueue queue) {
    if (started_) throw NamedException("IMAPOperationException", "Set the callback queue before starting.");
    queue_ = std::move(queue);
}

void IMAPOperation::enqueue() {
    if (started_.exchange(true))
        throw NamedException("IMAPOperationException", "An operation can be started only once.");
    if (cancelled_) {
        finish(cancelledError());
        return;
    }
    if (auto session = session_.lock()) session->enqueue(shared_from_this());
    else finish(mailError(MailErrorCode::Cancelled, "The mail session has ended."));
}

void IMAPOperation::cancel() {
    if (finished_) return; // completed already: nothing to cancel
    if (cancelled_.exchange(true)) return;
    if (!started_) return; // completes when it starts
    if (auto session = session_.lock()) session->cancelled(this);
    finish(cancelledError());
}

void IMAPOperation::execute(IMAPConnection& connection) {
    if (cancelled_) return;
    MaybeError error = run(connection);
    finish(std::move(error)); // nothing when a cancel has finished it already
}

void IMAPOperation::finish(MaybeError error) {
    if (finished_.exchange(true)) return;
    auto self = shared_from_this();
    auto task = [self, error = std::move(error)] { self->deliver(error); };
    if (queue_) queue_(std::move(task));
    else task();
}

void IMAPOperation::post(std::function<void()> task) {
    if (!queue_ || cancelled_) return;
    auto self = shared_from_this();
    queue_([self, task = std::move(task)] {
        if (!self->cancelled_) task();
    });
}

void IMAPCheckAccountOperation::start(Completion completion) { startWith(completion_, std::move(completion)); }

MaybeError IMAPCheckAccountOperation::run(IMAPConnection& connection) { return connection.login(); }

void IMAPCheckAccountOperation::deliver(const MaybeError& error) {
    Completion completion = std::move(completion_);
    if (completion) completion(error);
}

MaybeError IMAPFetchFoldersOperation::run(IMAPConnection& connection) {
    auto result = connection.folders();
    result_ = std::move(result.value);
    return result.error;
}

IMAPFolderInfoOperation::IMAPFolderInfoOperation(std::weak_ptr<detail::IMAPSessionCore> session, CallbackQueue queue,
                                                 std::string folder)
    : IMAPResultOperation(std::move(session), std::move(queue)), folder_(std::move(folder)) {}

MaybeError IMAPFolderInfoOperation::run(IMAPConnection& connection) {
    auto result = connection.folderInfo(folder_);
    result_ = result.value;
    return result.error;
}

IMAPFetchMessagesOperation::IMAPFetchMessagesOperation(std::weak_ptr<detail::IMAPSessionCore> session,
                                                       CallbackQueue queue, std::string folder,
                                                       IMAPMessagesRequestKind kinds, std::uint32_t first,
                                                       std::uint32_t last)
    : IMAPResultOperation(std::move(session), std::move(queue)),
      folder_(std::move(folder)),
      kinds_(kinds),
      first_(first),
      last_(last) {}

void IMAPFetchMessagesOperation::setProgress(Progress progress) { progress_ = std::move(progress); }

MaybeError IMAPFetchMessagesOperation::run(IMAPConnection& connection) {
    std::function<void(unsigned)> report;
    if (progress_)
        report = [this](unsigned received) { post([this, received] { progress_(received); }); };
    auto result = connection.fetchMessages(folder_, kinds_, first_, last_, report);
    result_ = std::move(result.value);
    return result.error;
}

IMAPFetchContentOperation::IMAPFetchContentOperation(std::weak_ptr<detail::IMAPSessionCore> session,
                                                     CallbackQueue queue, std::string folder, std::uint32_t uid)
    : IMAPResultOperation(std::move(session), std::move(queue)), folder_(std::move(folder)), uid_(uid) {}

MaybeError IMAPFetchContentOperation::run(IMAPConnection& connection) {
    auto result = connection.fetchMessageData(folder_, uid_);
    result_ = std::move(result.value);
    return result.error;
}

// Session

IMAPSession::IMAPSession() : core_(std::make_shared<detail::IMAPSessionCore>()) {}

IMAPSession::~IMAPSession() { core_->shutdown(); }

std::string IMAPSession::hostname() const { return core_->settings().hostname; }
void IMAPSession::setHostname(std::string hostname) {
    core_->updateSettings([&](IMAPConnectionSettings& s) { s.hostname = std::move(hostname); });
}

std::uint16_t IMAPSession::port() const { return core_->settings().port; }
void IMAPSession::setPort(std::uint16_t port) {
    core_->updateSettings([&](IMAPConnectionSettings& s) { s.port = port; });
}

std::string IMAPSession::username() const { return core_->settings().username; }
void IMAPSession::setUsername(std::string username) {
    core_->updateSettings([&](IMAPConnectionSettings& s) { s.username = std::move(username); });
}

void IMAPSession::setOAuth2Token(std::string token) {
    core_->updateSettings([&](IMAPConnectionSettings& s) { s.oAuth2Token = std::move(token); });
}

std::chrono::seconds IMAPSession::timeout() const { return core_->settings().timeout; }
void IMAPSession::setTimeout(std::chrono::seconds timeout) {
    timeout = std::max(timeout, std::chrono::seconds(1));
    core_->updateSettings([&](IMAPConnectionSettings& s) { s.timeout = timeout; });
}

std::string IMAPSession::caFile() const { return core_->settings().caFile; }
void IMAPSession::setCAFile(std::string path) {
    core_->updateSettings([&](IMAPConnectionSettings& s) { s.caFile = std::move(path); });
}

void IMAPSession::setCallbackQueue(CallbackQueue queue) { core_->setCallbackQueue(std::move(queue)); }

std::shared_ptr<IMAPCheckAccountOperation> IMAPSession::checkAccountOperation() {
    return std::shared_ptr<IMAPCheckAccountOperation>(new IMAPCheckAccountOperation(core_, core_->callbackQueue()));
}

std::shared_ptr<IMAPFetchFoldersOperation> IMAPSession::fetchAllFoldersOperation() {
    return std::shared_ptr<IMAPFetchFoldersOperation>(new IMAPFetchFoldersOperation(core_, core_->callbackQueue()));
}

std::shared_ptr<IMAPFolderInfoOperation> IMAPSession::folderInfoOperation(const std::string& folder) {
    return std::shared_ptr<IMAPFolderInfoOperation>(
        new IMAPFolderInfoOperation(core_, core_->callbackQueue(), folder));
}

std::shared_ptr<IMAPFetchMessagesOperation> IMAPSession::fetchMessagesByNumberOperation(
    const std::string& folder, IMAPMessagesRequestKind kinds, std::uint32_t first, std::uint32_t last) {
    return std::shared_ptr<IMAPFetchMessagesOperation>(
        new IMAPFetchMessagesOperation(core_, core_->callbackQueue(), folder, kinds, first, last));
}

std::shared_ptr<IMAPFetchContentOperation> IMAPSession::fetchMessageByUIDOperation(const std::string& folder,
                                                                                  std::uint32_t uid) {
    return std::shared_ptr<IMAPFetchContentOperation>(
        new IMAPFetchContentOperation(core_, core_->callbackQueue(), folder, uid));
}

bool IMAPSession::isOperationQueueRunning() const { return core_->isRunning(); }

void IMAPSession::cancelAllOperations() { core_->cancelAll(); }

} // namespace vantle
