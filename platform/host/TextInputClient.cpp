#include "TextInputClient.h"

#include <InputModes.h>
#include <Log.h>
#include <VNUnicodeString.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vantle {
namespace {

constexpr const char* kLogCategory = "text-input";

// The context next to the selection, cut to what a state may carry.
std::optional<std::string> nearContext(std::optional<std::string> text, bool before) {
    // A UTF-8 text has at least as many bytes as UTF-16 units.
    if (!text || text->size() <= textinput::kMaxContextUnits) return text;
    const std::u16string units = VNUnicodeString(*text).units();
    const std::u16string_view kept = before
                                         ? textinput::tailUnits(units, textinput::kMaxContextUnits)
                                         : textinput::headUnits(units, textinput::kMaxContextUnits);
    return VNUnicodeString(std::u16string(kept)).utf8String();
}

} // namespace

TextInputClient::TextInputClient(RunLoop& loop) : loop_(loop) {}

TextInputClient::~TextInputClient() {
    closeConnection();
    if (document_) document_->setInputDelegate(nullptr);
}

MaybeError TextInputClient::connect(const std::filesystem::path& socket) {
    if (isConnected()) return Error{"vantle.textinput", 7, "already connected to a keyboard", {}};
    sockaddr_un address{};
    const std::string path = socket.string();
    if (!textinput::socketAddress(socket, address))
        return Error{"vantle.textinput", 6, "the socket path " + path + " is too long", {}};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return posixError(errno, "create a socket for", path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const Error error = posixError(errno, "connect to", path);
        ::close(fd);
        return error;
    }
    // What the user types goes to the keyboard: never to another user's.
    Error refused;
    if (!textinput::peerIsSameUser(fd, &refused)) {
        ::close(fd);
        return refused;
    }
    textinput::setSendTimeout(fd);
    fd_ = fd;
    alive_ = std::make_shared<int>(0);
    reader_ = std::thread([this, fd, alive = std::weak_ptr<int>(alive_)] { read(fd, alive); });
    if (document_) sendFocus();
    return std::nullopt;
}

void TextInputClient::read(int fd, std::weak_ptr<int> alive) {
    const textinput::ReadEnd end = textinput::readMessages(fd, [&](textinput::Message m) {
        loop_.post([this, alive, m = std::move(m)] {
            if (alive.lock()) handle(m);
        });
    });
    if (end != textinput::ReadEnd::Closed)
        log(LogLevel::Warning, kLogCategory,
            "closed the keyboard's connection: " + std::string(textinput::describe(end)));
    loop_.post([this, alive] {
        if (!alive.lock()) return;
        closeConnection();
        if (delegate_) delegate_->textInputDidDisconnect();
    });
}

void TextInputClient::disconnect() {
    closeConnection();
}

void TextInputClient::closeConnection() {
    if (fd_ < 0) return;
    alive_.reset();
    ::shutdown(fd_, SHUT_RDWR);
    if (reader_.joinable()) reader_.join();
    ::close(fd_);
    fd_ = -1;
    focusSent_ = released_ = served_ = false;
    clearInputMode();
}

void TextInputClient::focus(HostDocument& document) {
    if (document_) blur();
    document_ = &document;
    field_ = ++lastField_;
    focusSent_ = released_ = served_ = false;
    applied_ = 0;
    document.setInputDelegate(this);
    if (isConnected()) sendFocus();
}

void TextInputClient::blur() {
    if (!document_) return;
    if (focusSent_ && !released_)
        send(textinput::Message::of(textinput::Message::Type::Blur, field_));
    document_->setInputDelegate(nullptr);
    document_ = nullptr;
    // The keyboard stays the current one: a field that resigns lowers it
    // without leaving it.
    focusSent_ = released_ = served_ = false;
}

void TextInputClient::sendFocus() {
    if (document_->traits().secureTextEntry) return;
    textinput::Message focus = textinput::Message::of(textinput::Message::Type::Focus, field_);
    focus.traits = document_->traits();
    focusSent_ = true;
    send(focus);
    sendState();
}

bool TextInputClient::sharing() {
    if (!isConnected() || !document_ || !focusSent_ || released_) return false;
    if (!document_->traits().secureTextEntry) return true;
    // A field that turned secure leaves the keyboard before any of its
    // text goes out.
    send(textinput::Message::of(textinput::Message::Type::Blur, field_));
    release(false);
    return false;
}

void TextInputClient::sendState() {
    if (!sharing()) return;
    TextDocumentProxy& proxy = document_->textDocumentProxy();
    textinput::Message state = textinput::Message::of(textinput::Message::Type::State, field_);
    state.before = nearContext(proxy.documentContextBeforeInput(), true);
    state.after = nearContext(proxy.documentContextAfterInput(), false);
    state.selection = document_->selection();
    state.applied = applied_;
    send(state);
}

void TextInputClient::sendNotice(textinput::Notice notice) {
    if (!sharing()) return;
    textinput::Message m = textinput::Message::of(textinput::Message::Type::Notice, field_);
    m.notice = notice;
    send(m);
}

void TextInputClient::send(const textinput::Message& m) {
    if (!isConnected()) return;
    if (!textinput::sendLine(fd_, textinput::encode(m))) {
        log(LogLevel::Warning, kLogCategory, "the keyboard stopped reading; disconnecting");
        // The reader sees the end and reports the disconnection on the loop.
        ::shutdown(fd_, SHUT_RDWR);
    }
}

// The field's new state goes between the will and the did notices, as the
// keyboard's proxy of a field in its own process catches up there.
void TextInputClient::selectionWillChange(TextInput*) {
    sendNotice(textinput::Notice::SelectionWillChange);
}
void TextInputClient::textWillChange(TextInput*) {
    sendNotice(textinput::Notice::TextWillChange);
}
void TextInputClient::textDidChange(TextInput*) {
    sendState();
    sendNotice(textinput::Notice::TextDidChange);
}
void TextInputClient::selectionDidChange(TextInput*) {
    sendNotice(textinput::Notice::SelectionDidChange);
}

bool TextInputClient::isCurrent(std::int64_t field) const {
    return document_ && focusSent_ && !released_ && field == field_;
}

void TextInputClient::handle(const textinput::Message& m) {
    using Type = textinput::Message::Type;
    if (m.type == Type::Insert || m.type == Type::DeleteBackward || m.type == Type::Adjust) {
        // The keyboard may still be typing into a field that has since lost
        // focus; that field's text is no longer its to change.
        if (!isCurrent(m.field)) {
            log(LogLevel::Debug, kLogCategory, "ignored an edit for a field without focus");
            return;
        }
        TextDocumentProxy& proxy = document_->textDocumentProxy();
        if (m.type == Type::Insert)
            proxy.insertText(m.text);
        else if (m.type == Type::DeleteBackward)
            proxy.deleteBackward();
        else
            proxy.adjustTextPositionByCharacterOffset(m.offset);
        applied_ = m.seq;
        const bool changed = document_->hasPendingNotices();
        // An edit that changed nothing brings no notices; the keyboard still
        // needs to hear that it was applied.
        if (!changed) sendState();
        if (changed && delegate_) delegate_->textInputDidEdit();
        return;
    }
    if (!isCurrent(m.field)) return;
    switch (m.type) {
    case Type::Serving:
        served_ = true;
        inputModeSet_ = true;
        setCurrentInputMode(m.text);
        if (delegate_) delegate_->textInputWasServed(m.text);
        break;
    case Type::Blur:
        // Another field took the keyboard: it is still the current one.
        release(false);
        break;
    case Type::NextInputMode:
        release(true);
        break;
    default:
        // The host's own messages mean nothing coming from a keyboard.
        break;
    }
}

void TextInputClient::release(bool keyboardLeft) {
    released_ = true;
    served_ = false;
    if (keyboardLeft) clearInputMode();
    if (delegate_) delegate_->textInputWasReleased();
}

void TextInputClient::clearInputMode() {
    if (!inputModeSet_) return;
    inputModeSet_ = false;
    setCurrentInputMode(std::nullopt);
}

} // namespace vantle
