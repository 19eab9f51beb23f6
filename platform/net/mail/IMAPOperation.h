#pragma once
// Operations of an IMAPSession. Each is made by the session, started once
// with its completion, and run on the session's one connection in the order
// started. The completion is called exactly once, on the operation's
// callback queue: with the result, or with an error (a non-zero code) when
// the operation failed or was cancelled.

#include "Error.h"
#include "IMAPTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle {

class IMAPConnection;
class IMAPSession;
namespace detail {
class IMAPSessionCore;
}

// Where completions run: a function that runs the task it is given, at once
// or later, on some thread of its choosing.
using CallbackQueue = std::function<void(std::function<void()>)>;

// The main run loop (RunLoop::main()), the queue a session starts with.
CallbackQueue mainRunLoopQueue();

class IMAPOperation : public std::enable_shared_from_this<IMAPOperation> {
public:
    virtual ~IMAPOperation();
    IMAPOperation(const IMAPOperation&) = delete;
    IMAPOperation& operator=(const IMAPOperation&) = delete;

    // Set before start(); the session's queue when never set.
    void setCallbackQueue(CallbackQueue queue);

    // Cancelling a started operation completes it at once with a
    // MailErrorCode::Cancelled error (a running one is interrupted on the
    // connection); cancelling it again, or after it completed, does nothing.
    // An operation cancelled before it starts completes as soon as it starts.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

protected:
    IMAPOperation(std::weak_ptr<detail::IMAPSessionCore> session, CallbackQueue queue);

    // Stores the completion and hands the operation to the session; an
    // operation starts once.
    template <class Completion>
    void startWith(Completion& slot, Completion completion) {
        if (started_) throw NamedException("IMAPOperationException", "An operation can be started only once.");
        slot = std::move(completion);
        enqueue();
    }
    // Posts a task to the callback queue unless the operation has ended.
    void post(std::function<void()> task);

    // Runs on the session's worker; fills the subclass's result.
    virtual MaybeError run(IMAPConnection& connection) = 0;
    // Runs on the callback queue, once: calls the completion with `error`,
    // or with the result when there is none, and drops the completion.
    virtual void deliver(const MaybeError& error) = 0;

private:
    friend class detail::IMAPSessionCore;
    void enqueue();
    void execute(IMAPConnection& connection);
    void finish(MaybeError error);

    std::weak_ptr<detail::IMAPSessionCore> session_;
    CallbackQueue queue_;
    std::atomic<bool> started_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};

// Connects and signs in (or finds the session signed in already).
class IMAPCheckAccountOperation final : public IMAPOperation {
public:
    using Completion = std::function<void(const MaybeError& error)>;
    void start(Completion completion);

private:
    friend class IMAPSession;
    using IMAPOperation::IMAPOperation;
    MaybeError run(IMAPConnection& connection) override;
    void deliver(const MaybeError& error) override;
    Completion completion_;
};

// An operation whose completion receives a result (empty on an error).
template <class Result>
class IMAPResultOperation : public IMAPOperation {
public:
    using Completion = std::function<void(const MaybeError& error, Result result)>;
    void start(Completion completion) { startWith(completion_, std::move(completion)); }

protected:
    using IMAPOperation::IMAPOperation;
    Result result_{};

private:
    void deliver(const MaybeError& error) final {
        Completion completion = std::move(completion_);
        if (!completion) return;
        if (error) completion(error, Result{});
        else completion(std::nullopt, std::move(result_));
    }
    Completion completion_;
};

// Every folder of the account, with its flags.
class IMAPFetchFoldersOperation final : public IMAPResultOperation<std::vector<IMAPFolder>> {
private:
    friend class IMAPSession;
    using IMAPResultOperation::IMAPResultOperation;
    MaybeError run(IMAPConnection& connection) override;
};

// A folder's message count and UID counters, read afresh.
class IMAPFolderInfoOperation final : public IMAPResultOperation<IMAPFolderInfo> {
private:
    friend class IMAPSession;
    IMAPFolderInfoOperation(std::weak_ptr<detail::IMAPSessionCore> session, CallbackQueue queue, std::string folder);
    MaybeError run(IMAPConnection& connection) override;
    std::string folder_;
};

// The messages numbered first to last (inclusive) of a folder.
class IMAPFetchMessagesOperation final : public IMAPResultOperation<std::vector<IMAPMessage>> {
public:
    // Called on the callback queue as messages arrive, with how many have;
    // set before start().
    using Progress = std::function<void(unsigned received)>;
    void setProgress(Progress progress);

private:
    friend class IMAPSession;
    IMAPFetchMessagesOperation(std::weak_ptr<detail::IMAPSessionCore> session, CallbackQueue queue,
                               std::string folder, IMAPMessagesRequestKind kinds, std::uint32_t first,
                               std::uint32_t last);
    MaybeError run(IMAPConnection& connection) override;
    std::string folder_;
    IMAPMessagesRequestKind kinds_;
    std::uint32_t first_;
    std::uint32_t last_;
    Progress progress_;
};

// One whole message (RFC 5322 bytes) by its UID; reading it leaves it unread.
class IMAPFetchContentOperation final : public IMAPResultOperation<std::string> {
private:
    friend class IMAPSession;
    IMAPFetchContentOperation(std::weak_ptr<detail::IMAPSessionCore> session, CallbackQueue queue,
                              std::string folder, std::uint32_t uid);
    MaybeError run(IMAPConnection& connection) override;
    std::string folder_;
    std::uint32_t uid_;
};

} // namespace vantle
