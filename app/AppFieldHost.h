#pragma once
// What the system does for the app's text fields: the field that becomes
// first responder is handed, over the text-input service, to the keyboard
// serving text input (vantle-keyboard --serve), and the keyboard sees every
// change of it — the user's typing, the app's own changes of its text — as
// the host field's change notices. What the keyboard types comes back into
// the field as the user's typing.
//
// A field's insertion point is always at the end of its text, so that is
// where the keyboard reads what precedes the cursor. Without a keyboard
// serving, the host tries again every kRetrySeconds while a field is
// focused. The current input mode follows the serving keyboard
// (TextInputClient.h): a field that resigns leaves it as it is.
//
// Main thread only; the socket's reader thread only posts to the run loop.

#include <HostDocument.h>
#include <NotificationCenter.h>
#include <RunLoop.h>
#include <TextInputClient.h>
#include <TextInputWire.h>
#include <UITextField.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vantle {

class AppFieldHost final : private TextInputClientDelegate {
public:
    static constexpr double kRetrySeconds = 1.0;

    // The app's one host; it lives as long as the process.
    static AppFieldHost& shared();

    explicit AppFieldHost(RunLoop& loop = RunLoop::main());
    ~AppFieldHost() override;
    AppFieldHost(const AppFieldHost&) = delete;
    AppFieldHost& operator=(const AppFieldHost&) = delete;

    // Follows the app's fields from now on, offering each to the keyboard
    // at the socket.
    void start(std::filesystem::path socket = textinput::defaultSocketPath());
    // Lets the focused field go and closes the connection.
    void stop();

    bool isConnected() const { return client_.isConnected(); }
    bool isServed() const { return client_.isServed(); }
    // The focused field as the keyboard sees it; null while none is focused.
    const HostDocument* document() const { return document_.get(); }

private:
    void fieldBegan(const UITextField* field);
    void fieldEnded(const UITextField* field);
    void fieldChanged(const UITextField* field);
    void connect();
    void scheduleRetry();

    void textInputDidEdit() override;
    void textInputDidDisconnect() override;

    RunLoop& loop_;
    TextInputClient client_;
    std::filesystem::path socket_;
    bool started_ = false;
    bool failureLogged_ = false;
    std::weak_ptr<UITextField> field_;
    const UITextField* fieldAddress_ = nullptr;
    std::unique_ptr<HostDocument> document_;
    RunLoop::TaskHandle retry_;
};

} // namespace vantle
