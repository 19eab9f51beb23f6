#pragma once
// What the system does for vantle-keyboard: a screen with a notes field
// (a simulated host field) above the keyboard, the keyboard extension
// presented on that field the way a host presents a custom keyboard (a
// fresh principal controller each time, destroyed after it disappears),
// and the system's layout of the input view at the bottom of the screen.

#include "KeyboardPresentation.h"
#include "NotesFieldView.h"

#include <Error.h>
#include <ExtensionPointKeyboardViewController.h>
#include <HostDocument.h>
#include <UITouchScript.h>
#include <UIWindow.h>
#include <ViewRenderer.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle {

class KeyboardHost {
public:
    // A key of the drawn keyboard, in the input view's coordinates.
    struct Key {
        std::string label;
        CGRect frame;
    };

    // The screen is the main screen's size at the time.
    KeyboardHost();
    ~KeyboardHost();
    KeyboardHost(const KeyboardHost&) = delete;
    KeyboardHost& operator=(const KeyboardHost&) = delete;

    // Presents a fresh keyboard on the notes field. False, with the error,
    // when the keyboard has no language pack to type with.
    bool present(Error* error = nullptr);
    // Sends it away and destroys it.
    void dismiss();

    UIWindow& window() const { return *window_; }
    const std::shared_ptr<UIWindow>& windowPointer() const { return window_; }
    HostDocument& document() { return document_; }
    NotesFieldView& notes() const { return *notes_; }
    ExtensionPointKeyboardViewController* keyboard() const { return keyboard_.get(); }
    UIView* inputView() const;

    // Lays the input view out at the bottom of the screen (until its
    // height settles) and the notes field above it.
    void layout();
    // The current page's letter keys, then the control pad's keys (named
    // "123", "shift", "space", "backspace", "return") while it shows.
    std::vector<Key> keys();

    // Plays a script of touches in the input view's coordinates.
    MaybeError play(const UITouchScript& script);
    // Lets the keyboard's delayed work run for that long.
    void settle(double seconds);
    RenderedImage render();

private:
    NoticeRouting routeNotices();

    std::shared_ptr<UIWindow> window_;
    HostDocument document_;
    std::shared_ptr<NotesFieldView> notes_;
    std::shared_ptr<ExtensionPointKeyboardViewController> keyboard_;
};

} // namespace vantle
