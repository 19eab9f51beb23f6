/*
 * Serves one keyboard to the host processes that connect to a Unix socket, and gives it a proxy of
 * the one field that has focus. An acceptor thread takes connections and starts a reader thread
 * for each; both leave the focus alone, as readers post what they receive to the run loop, where
 * it is handled. A Focus message claims the keyboard, the first State after it creates the proxy
 * and tells the delegate, and a blur, a closed connection or the next input mode ends it. Posted
 * tasks hold a weak pointer to alive_, so those still waiting when serving ends do nothing.
 */
#include "TextInputService.h"

#include <FileLock.h>
#include <Log.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vantle {
namespace {

constexpr const char* kLogCategory = "text-input";
constexpr const char* kErrorDomain = "vantle.textinput";

// The start-up of two keyboards at once is taken in turns, so that neither
// takes the other's fresh socket for one left behind.
class StartLock {
public:
    explicit StartLock(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        // Waits for the other start-up to end; a signal that interrupts the wait leads to another
        // try.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~StartLock() {
        // Closing the descriptor also releases the lock; the file itself stays for the next
        // start-up.
        if (fd_ >= 0) ::close(fd_);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd_;
};

// The socket's folder belongs to the user alone: made so when missing, and
// an existing one that is not is refused rather than changed, as it may be
// a folder others rely on.
MaybeError prepareFolder(const std::filesystem::path& folder) {
    // A failure here needs no report of its own: without the parent folder the mkdir below fails
    // and gives the reason.
    std::error_code ignored;
    if (!folder.parent_path().empty())
        std::filesystem::create_directories(folder.parent_path(), ignored);
    // The last folder is made by mkdir so that it has its private mode from the start. One that
    // exists goes on to the checks below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return posixError(errno, "create", folder.string());
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return posixError(errno, "inspect", folder.string());
    // No permission bit may be set for group or others: 0755 & 077 leaves 055 and is refused, 0700
    // & 077 leaves 0.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return Error{kErrorDomain, 4, "the folder " + folder.string() + " must be yours alone",
                     "its mode must be 0700"};
    return std::nullopt;
}

} // namespace

// Shared by the list, the reader, posted tasks and the proxy's send function, so it can outlive
// its socket; closed then keeps the old descriptor number from being used.
struct TextInputService::Connection {
    int fd = -1;
    std::thread reader;
    bool closed = false; // on the loop's thread: the socket is gone
};

TextInputService::TextInputService(std::string keyboardIdentifier,
                                   TextInputServiceDelegate& delegate, RunLoop& loop)
    : identifier_(std::move(keyboardIdentifier)), delegate_(delegate), loop_(loop) {}

TextInputService::~TextInputService() {
    // Unlike stop(), this makes no call to the delegate.
    shutDown();
}

MaybeError TextInputService::start(const std::filesystem::path& socket) {
    if (isServing())
        return Error{kErrorDomain, 5, "already serving text input at " + socketPath_.string(), {}};
    sockaddr_un address{};
    if (!textinput::socketAddress(socket, address))
        return Error{kErrorDomain, 6, "the socket path " + socket.string() + " is too long", {}};
    if (MaybeError error = prepareFolder(socket.parent_path())) return error;
    // Held until start() returns, and so across the time between bind and listen, when a probe of
    // the fresh socket would be refused like that of a dead one.
    StartLock lock(FileLock::sidecarFor(socket));

    const Error busy{kErrorDomain,
                     3,
                     "another keyboard is already serving text input at " + socket.string(),
                     {}};
    // A keyboard answers at a live socket; one that died leaves a socket
    // nobody answers, which is ours to replace.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return posixError(errno, "create a socket for", socket.string());
    const int reached =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0
                                                                                           : errno;
    ::close(probe);
    // The probe does not block, so a live keyboard whose queue is full gives EAGAIN instead of
    // holding up the start.
    if (reached == 0 || reached == EAGAIN || reached == EINPROGRESS) return busy;
    if (reached == ECONNREFUSED) {
        log(LogLevel::Info, kLogCategory, "replacing the socket of a keyboard that is gone");
        if (::unlink(socket.c_str()) != 0 && errno != ENOENT)
            return posixError(errno, "remove", socket.string());
    } else if (reached != ENOENT) {
        return posixError(reached, "connect to", socket.string());
    }

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return posixError(errno, "create a socket for", socket.string());
    // Closes the new socket on the failures that follow. Those after a successful bind also unlink
    // the path; a failed bind must not, as the path is then not ours.
    auto fail = [&](const Error& error) -> MaybeError {
        ::close(listener);
        return error;
    };
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail(errno == EADDRINUSE ? busy : posixError(errno, "bind", socket.string()));
    // No one can connect before listen, so the mode is in place before anyone can.
    struct stat info {};
    // The device and inode read here let shutDown() recognise this very socket later.
    if (::chmod(socket.c_str(), 0600) != 0 || ::stat(socket.c_str(), &info) != 0 ||
        ::listen(listener, 16) != 0) {
        // Built before the clean-up calls, which may overwrite errno.
        const Error error = posixError(errno, "set up", socket.string());
        ::unlink(socket.c_str());
        return fail(error);
    }
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) {
        const Error error = posixError(errno, "create an event for", socket.string());
        ::unlink(socket.c_str());
        return fail(error);
    }
    // The acceptor reads listener_ without a lock, so it is set before the thread starts, as wake_
    // was.
    listener_ = listener;
    socketPath_ = socket;
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    // A new token for each start: tasks left from an earlier run hold the old one and stay dead.
    alive_ = std::make_shared<int>(0);
    acceptor_ =
        std::thread([this, alive = std::weak_ptr<int>(alive_)] { acceptConnections(alive); });
    return std::nullopt;
}

void TextInputService::acceptConnections(std::weak_ptr<int> alive) {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            log(LogLevel::Error, kLogCategory, "waiting for hosts failed; no longer accepting");
            return;
        }
        // The event is never read, so once shutDown() writes to it every later poll sees it too,
        // including the short wait below. It is looked at before the listener, so no host is
        // accepted after that.
        if (fds[1].revents != 0) return;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: give the process a moment rather than spin.
            if (errno == EMFILE || errno == ENFILE) ::poll(&fds[1], 1, 100);
            continue;
        }
        Error refused;
        if (!textinput::peerIsSameUser(fd, &refused)) {
            log(LogLevel::Warning, kLogCategory,
                refused.description + " (" + refused.failureReason + ")");
            ::close(fd);
            continue;
        }
        textinput::setSendTimeout(fd);
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        // Held until the reader is stored. A host that hangs up at once may have closed() running
        // already; it waits for this lock before finish() looks for a thread to join.
        std::lock_guard lock(connectionsMutex_);
        connections_.push_back(connection);
        connection->reader = std::thread([this, connection, alive] { read(connection, alive); });
    }
}

void TextInputService::read(std::shared_ptr<Connection> connection, std::weak_ptr<int> alive) {
    const textinput::ReadEnd end =
        textinput::readMessages(connection->fd, [&](textinput::Message message) {
            // The token is checked on the loop, not here, because the service may shut down
            // between the post and the task.
            loop_.post([this, alive, connection, message = std::move(message)] {
                if (alive.lock()) handle(connection, message);
            });
        });
    if (end != textinput::ReadEnd::Closed)
        log(LogLevel::Warning, kLogCategory,
            "closed a host's connection: " + std::string(textinput::describe(end)));
    // Posted after the last message, so what the host sent before hanging up is handled first.
    loop_.post([this, alive, connection] {
        if (alive.lock()) closed(connection);
    });
}

void TextInputService::handle(const std::shared_ptr<Connection>& connection,
                              const textinput::Message& message) {
    using Type = textinput::Message::Type;
    if (connection->closed) return;
    switch (message.type) {
    case Type::Focus:
        focus(connection, message);
        break;
    case Type::State:
        if (isFocus(connection, message.field)) state(message);
        break;
    case Type::Notice:
        // Until the first State the keyboard has not been told of the field, so notices about it
        // are dropped.
        if (isFocus(connection, message.field) && focus_->proxy) notice(message.notice);
        break;
    case Type::Blur:
        if (isFocus(connection, message.field)) loseFocus();
        break;
    default:
        // The keyboard's own requests mean nothing coming from a host.
        break;
    }
}

bool TextInputService::isFocus(const std::shared_ptr<Connection>& connection,
                               std::int64_t field) const {
    // Each host numbers its own fields from 1, so two hosts can both have a field 1; the
    // connection tells them apart.
    return focus_ && focus_->connection == connection && focus_->field == field;
}

void TextInputService::focus(const std::shared_ptr<Connection>& connection,
                             const textinput::Message& message) {
    if (message.traits.secureTextEntry) {
        // A secure field keeps the system's keyboard.
        log(LogLevel::Info, kLogCategory, "dropped the focus of a secure field");
        // The field that had focus keeps it, and later messages for the secure one fail isFocus().
        return;
    }
    if (focus_) {
        // When the same field asks again, no Blur goes to the host, which would take it as a
        // release of the field it has just focused. The old proxy still goes, and the next State
        // makes a new one.
        if (!isFocus(connection, message.field)) {
            send(focus_->connection,
                 textinput::Message::of(textinput::Message::Type::Blur, focus_->field));
        }
        loseFocus();
    }
    // A blur left over from advanceToNextInputMode() has to come before the new field's focus
    // call, or it would seem to end the new field.
    deliverPendingBlur();
    focus_ = Focus{connection, message.field, message.traits, nullptr};
    textinput::Message serving =
        textinput::Message::of(textinput::Message::Type::Serving, message.field);
    serving.text = identifier_;
    send(connection, serving);
}

void TextInputService::state(const textinput::Message& message) {
    if (focus_->proxy) {
        focus_->proxy->applyState(message);
        return;
    }
    // The keyboard comes up once it can see the field, as it does on a
    // device: never over an empty stand-in for a field that has text.
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<Connection> connection = focus_->connection;
    focus_->proxy = std::make_shared<RemoteDocumentProxy>(
        message.field, focus_->traits, [this, alive, connection](const textinput::Message& edit) {
            // The keyboard may keep the proxy longer than the service lives, so the token is
            // checked before the service is touched.
            if (alive.lock()) send(connection, edit);
        });
    // Applied before the delegate hears of the field, so that it can read the text within the
    // call.
    focus_->proxy->applyState(message);
    // This copy keeps the proxy alive through the call even if the delegate gives up the focus
    // from inside it.
    const std::shared_ptr<RemoteDocumentProxy> proxy = focus_->proxy;
    delegate_.textInputDidFocus(proxy);
}

// Passed on in the order of arrival: the host sends its State between the will and the did
// notices, so the proxy changes between them here too.
void TextInputService::notice(textinput::Notice notice) {
    TextInputDelegate* delegate = inputDelegate_;
    if (!delegate) return;
    switch (notice) {
    case textinput::Notice::SelectionWillChange:
        delegate->selectionWillChange(nullptr);
        break;
    case textinput::Notice::SelectionDidChange:
        delegate->selectionDidChange(nullptr);
        break;
    case textinput::Notice::TextWillChange:
        delegate->textWillChange(nullptr);
        break;
    case textinput::Notice::TextDidChange:
        delegate->textDidChange(nullptr);
        break;
    }
}

// Returns whether the delegate had been told of the field and so is owed a blur. The callers
// report it in different ways: at once, after the current event, or from stop().
bool TextInputService::dropFocus() {
    if (!focus_) return false;
    const std::shared_ptr<RemoteDocumentProxy> proxy = std::move(focus_->proxy);
    focus_.reset();
    if (!proxy) return false;
    // The keyboard may still hold the proxy; from here on its edits reach no host.
    proxy->detach();
    return true;
}

void TextInputService::loseFocus() {
    if (dropFocus()) delegate_.textInputDidBlur();
}

void TextInputService::deliverPendingBlur() {
    if (!pendingBlur_.isActive()) return;
    // Cancelled first, so that the blur is not reported a second time by the task.
    pendingBlur_.cancel();
    delegate_.textInputDidBlur();
}

RemoteDocumentProxy* TextInputService::textDocumentProxy() const {
    return focus_ ? focus_->proxy.get() : nullptr;
}

void TextInputService::advanceToNextInputMode() {
    if (!focus_) return;
    // Sent before dropFocus(), which forgets the connection and the field.
    send(focus_->connection,
         textinput::Message::of(textinput::Message::Type::NextInputMode, focus_->field));
    if (!dropFocus()) return;
    // The keyboard asks from within its own event; it goes once that is over.
    pendingBlur_ =
        loop_.postAfter(RunLoop::Duration::zero(), [this, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock()) delegate_.textInputDidBlur();
        });
}

void TextInputService::closed(const std::shared_ptr<Connection>& connection) {
    if (focus_ && focus_->connection == connection) loseFocus();
    {
        std::lock_guard lock(connectionsMutex_);
        std::erase(connections_, connection);
    }
    // The join is short and done without the lock: posting this task was the reader's last step.
    finish(*connection);
}

void TextInputService::finish(Connection& connection) {
    // The reader must be done before the descriptor is closed, as its number could be given to
    // another file. A second call does nothing, which matters when the delegate calls stop() from
    // the blur that closed() reports.
    if (connection.reader.joinable()) connection.reader.join();
    if (!connection.closed) ::close(connection.fd);
    connection.closed = true;
}

void TextInputService::send(const std::shared_ptr<Connection>& connection,
                            const textinput::Message& message) {
    if (connection->closed) return;
    if (!textinput::sendLine(connection->fd, textinput::encode(message))) {
        log(LogLevel::Warning, kLogCategory, "a host stopped reading; closing its connection");
        // Its reader sees the end and closes the connection on the loop.
        ::shutdown(connection->fd, SHUT_RDWR);
    }
}

void TextInputService::stop() {
    // Worked out first, since shutDown() clears both. A proxy in use and a waiting blur each lead
    // to one call, made once everything is down.
    const bool hadKeyboard = (focus_ && focus_->proxy) || pendingBlur_.isActive();
    shutDown();
    if (hadKeyboard) delegate_.textInputDidBlur();
}

void TextInputService::shutDown() {
    if (!isServing()) return;
    // The order matters: posted tasks are disarmed first, then the acceptor is joined so that no
    // connection can be added, and only then are the descriptors closed and the list emptied.
    alive_.reset();
    pendingBlur_.cancel();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(wake_, &one, sizeof one);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(wake_);
    wake_ = -1;
    // The socket goes only when it is still ours: a keyboard that replaced
    // it meanwhile keeps its own.
    struct stat info {};
    if (::stat(socketPath_.c_str(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_)
        ::unlink(socketPath_.c_str());
    ::close(listener_);
    listener_ = -1;

    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(connectionsMutex_);
        // Taken out under the lock and finished outside it. Shutting a socket down ends its
        // reader's wait, without which the join in finish() could last as long as the host stays
        // connected.
        connections.swap(connections_);
    }
    for (const std::shared_ptr<Connection>& connection : connections) {
        ::shutdown(connection->fd, SHUT_RDWR);
        finish(*connection);
    }
    // The result is not needed: stop() has already noted whether a blur is due.
    dropFocus();
}

} // namespace vantle
