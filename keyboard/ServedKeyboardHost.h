#pragma once
// What the system does for vantle-keyboard --serve: the keyboard serves
// text input to fields of other processes. A window holds the keyboard
// only, at its bottom; each field that takes the keyboard gets a fresh
// principal controller over the field's proxy, and it goes when the field
// lets go. The keyboard's next-input-mode hands the field on.

#include "KeyboardPresentation.h"

#include <Error.h>
#include <ExtensionPointKeyboardViewController.h>
#include <RemoteDocumentProxy.h>
#include <RunLoop.h>
#include <TextInputService.h>
#include <UILabel.h>
#include <UITouchScript.h>
#include <UIWindow.h>
#include <ViewRenderer.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace vantle {

class ServedKeyboardHost final : public TextInputServiceDelegate {
public:
    // The identifier hosts record as their current input mode while served.
    static constexpr const char* kKeyboardIdentifier = "com.morravine.Vantle.extension";

    // The window is as wide as the main screen and as tall as the tallest
    // keyboard size.
    explicit ServedKeyboardHost(RunLoop& loop = RunLoop::main());
    ~ServedKeyboardHost() override;
    ServedKeyboardHost(const ServedKeyboardHost&) = delete;
    ServedKeyboardHost& operator=(const ServedKeyboardHost&) = delete;

    // Fails while another keyboard serves at the socket.
    MaybeError start(const std::filesystem::path& socket = textinput::defaultSocketPath());
    // Disconnects every field.
    void stop();
    const std::filesystem::path& socketPath() const { return service_.socketPath(); }

    // Told when a field takes the keyboard and when it lets go; a keyboard
    // that came up without a language pack is reported with the focus.
    void setFocusHandler(std::function<void(const MaybeError&)> handler) {
        onFocus_ = std::move(handler);
    }
    void setBlurHandler(std::function<void()> handler) { onBlur_ = std::move(handler); }

    UIWindow& window() const { return *window_; }
    const std::shared_ptr<UIWindow>& windowPointer() const { return window_; }
    ExtensionPointKeyboardViewController* keyboard() const { return keyboard_.get(); }
    UIView* inputView() const;
    // The focused field's proxy, or the last field's as it was when it
    // let go; null before any field.
    RemoteDocumentProxy* proxy() const { return proxy_.get(); }
    // What the proxy shows of the field, before and after the cursor.
    std::string fieldText() const;

    void layout();
    // Plays touches in the input view's coordinates; fails with no keyboard up.
    MaybeError play(const UITouchScript& script);
    RenderedImage render();

    void textInputDidFocus(const std::shared_ptr<RemoteDocumentProxy>& proxy) override;
    void textInputDidBlur() override;

private:
    NoticeRouting routeNotices();

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UILabel> idle_;
    TextInputService service_;
    std::shared_ptr<RemoteDocumentProxy> proxy_;
    std::shared_ptr<ExtensionPointKeyboardViewController> keyboard_;
    std::function<void(const MaybeError&)> onFocus_;
    std::function<void()> onBlur_;
};

} // namespace vantle
