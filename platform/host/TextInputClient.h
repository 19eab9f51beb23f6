#pragma once
// The host's end of the text-input service: it connects a field of this
// process to the keyboard serving text input, as the system does for a
// field that gains focus. The field is a HostDocument, whose edit and notice
// rules stay in charge: the keyboard's requests are made through its proxy,
// and each set of its notices goes to the keyboard in its order, the field's
// new state between the will and the did notices. A secure field is never
// sent.
//
// The process's current input mode becomes the keyboard's identifier when
// the keyboard takes a field of this process, and is cleared when that
// keyboard goes: it closes the connection or moves on to the next input
// mode. A field that resigns, or a field elsewhere taking the keyboard,
// leaves it the current keyboard, as the system's input mode stays.
//
// Every call and callback happens on the run loop's thread; the socket's
// reader thread only posts to it.

#include "HostDocument.h"
#include "TextInput.h"
#include "TextInputWire.h"

#include <Error.h>
#include <RunLoop.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace vantle {

class TextInputClientDelegate {
public:
    virtual ~TextInputClientDelegate() = default;
    // The keyboard took the focused field.
    virtual void textInputWasServed(const std::string& keyboardIdentifier) {
        (void)keyboardIdentifier;
    }
    // The keyboard let go of the field: another field took it, or it moved
    // on to the next input mode. The field keeps its focus.
    virtual void textInputWasReleased() {}
    // The keyboard closed the connection (or it failed).
    virtual void textInputDidDisconnect() {}
    // The keyboard changed the focused document (an insert, a deletion or a
    // move of the insertion point), before the document's notices go out.
    virtual void textInputDidEdit() {}
};

class TextInputClient final : private TextInputDelegate {
public:
    explicit TextInputClient(RunLoop& loop = RunLoop::main());
    ~TextInputClient() override;
    TextInputClient(const TextInputClient&) = delete;
    TextInputClient& operator=(const TextInputClient&) = delete;

    // One attempt; a keyboard of another user is refused.
    MaybeError connect(const std::filesystem::path& socket = textinput::defaultSocketPath());
    void disconnect();
    bool isConnected() const { return fd_ >= 0; }
    void setDelegate(TextInputClientDelegate* delegate) { delegate_ = delegate; }

    // The document gains focus (the one before loses it); it must outlive
    // its focus. The keyboard hears of it once connected.
    void focus(HostDocument& document);
    void blur();
    HostDocument* focusedDocument() const { return document_; }
    // Each focus is a field of its own: requests for an earlier one are ignored.
    std::int64_t focusedField() const { return field_; }
    bool isServed() const { return served_; }

private:
    void selectionWillChange(TextInput*) override;
    void selectionDidChange(TextInput*) override;
    void textWillChange(TextInput*) override;
    void textDidChange(TextInput*) override;

    void read(int fd, std::weak_ptr<int> alive);
    void handle(const textinput::Message& message);
    void sendFocus();
    void sendState();
    void sendNotice(textinput::Notice notice);
    void send(const textinput::Message& message);
    // Whether what happens to the focused field goes to the keyboard; a
    // field that turned secure leaves the keyboard instead.
    bool sharing();
    bool isCurrent(std::int64_t field) const;
    void release(bool keyboardLeft);
    void closeConnection();
    void clearInputMode();

    RunLoop& loop_;
    TextInputClientDelegate* delegate_ = nullptr;
    int fd_ = -1;
    std::thread reader_;
    std::shared_ptr<int> alive_; // the connection's posted tasks run while it lives

    HostDocument* document_ = nullptr;
    std::int64_t field_ = 0;
    std::int64_t lastField_ = 0;
    bool focusSent_ = false; // the keyboard knows the field
    bool released_ = false;  // the keyboard let go of it
    bool served_ = false;
    bool inputModeSet_ = false;
    std::int64_t applied_ = 0; // the last of the keyboard's requests applied
};

} // namespace vantle
