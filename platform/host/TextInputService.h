#pragma once
// The keyboard's end of the text-input service: it listens on the socket
// for host processes, takes the field that last gained focus and lends the
// keyboard a proxy of it, the way the system connects a text field to a
// custom keyboard. One keyboard serves one field at a time; a new focus takes
// the keyboard from the field before it, whose host is told.
//
// Every call and callback happens on the run loop's thread; the socket's
// reader threads only post to it.

#include "RemoteDocumentProxy.h"
#include "TextInput.h"
#include "TextInputWire.h"

#include <Error.h>
#include <RunLoop.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantle {

class TextInputServiceDelegate {
public:
    virtual ~TextInputServiceDelegate() = default;
    // A field took the keyboard; its first state has arrived. The proxy
    // reads and edits it until textInputDidBlur; kept longer, it does
    // nothing.
    virtual void textInputDidFocus(const std::shared_ptr<RemoteDocumentProxy>& proxy) = 0;
    // The field lost the keyboard: its host blurred it or went away, another
    // field took the keyboard, or the keyboard moved on to the next input mode.
    virtual void textInputDidBlur() = 0;
};

class TextInputService {
public:
    // The keyboard's identifier is what a served host records as its
    // current input mode.
    TextInputService(std::string keyboardIdentifier, TextInputServiceDelegate& delegate,
                     RunLoop& loop = RunLoop::main());
    // Stops serving without telling the delegate.
    ~TextInputService();
    TextInputService(const TextInputService&) = delete;
    TextInputService& operator=(const TextInputService&) = delete;

    // Listens at the socket (its folder only the user's, the socket 0600).
    // A socket left by a keyboard that died is replaced; while a live one
    // answers there, this fails with "another keyboard is already serving
    // text input at PATH".
    MaybeError start(const std::filesystem::path& socket = textinput::defaultSocketPath());
    // Closes every connection and removes the socket; a focused field's
    // keyboard gets textInputDidBlur.
    void stop();
    bool isServing() const { return listener_ >= 0; }
    const std::filesystem::path& socketPath() const { return socketPath_; }
    const std::string& keyboardIdentifier() const { return identifier_; }

    // Where the focused field's change notices go (not owned; null for none).
    void setInputDelegate(TextInputDelegate* delegate) { inputDelegate_ = delegate; }
    // The focused field's proxy; null while no field has the keyboard.
    RemoteDocumentProxy* textDocumentProxy() const;

    // Gives the field to the next keyboard: its host is told, and the
    // field's keyboard gets textInputDidBlur once its current event is over.
    void advanceToNextInputMode();

private:
    struct Connection;
    struct Focus {
        std::shared_ptr<Connection> connection;
        std::int64_t field = 0;
        TextInputTraits traits;
        std::shared_ptr<RemoteDocumentProxy> proxy; // from the field's first state
    };

    void acceptConnections(std::weak_ptr<int> alive);
    void read(std::shared_ptr<Connection> connection, std::weak_ptr<int> alive);
    void handle(const std::shared_ptr<Connection>& connection, const textinput::Message& message);
    void focus(const std::shared_ptr<Connection>& connection, const textinput::Message& message);
    void state(const textinput::Message& message);
    void notice(textinput::Notice notice);
    bool isFocus(const std::shared_ptr<Connection>& connection, std::int64_t field) const;
    // The focused field lets go of the keyboard; dropFocus tells no one and
    // answers whether a keyboard had come up for the field.
    void loseFocus();
    bool dropFocus();
    void deliverPendingBlur();
    void closed(const std::shared_ptr<Connection>& connection);
    void finish(Connection& connection); // its reader is done or told to finish
    void send(const std::shared_ptr<Connection>& connection, const textinput::Message& message);
    void shutDown();

    std::string identifier_;
    TextInputServiceDelegate& delegate_;
    RunLoop& loop_;
    TextInputDelegate* inputDelegate_ = nullptr;

    std::filesystem::path socketPath_;
    int listener_ = -1;
    int wake_ = -1; // tells the accepting thread to finish
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    std::thread acceptor_;
    // Tasks posted by the threads run only while this token lives.
    std::shared_ptr<int> alive_;

    std::mutex connectionsMutex_;
    std::vector<std::shared_ptr<Connection>> connections_;

    std::optional<Focus> focus_;
    RunLoop::TaskHandle pendingBlur_;
};

} // namespace vantle
