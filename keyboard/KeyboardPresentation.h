#pragma once
// How the system brings the keyboard extension up on a field and takes it
// down: a fresh principal controller each time, lent the field's proxy and
// told of the field's changes, its view in the window with the appearance
// calls around the first layouts; and after it disappears, destroyed.

#include <Error.h>
#include <ExtensionPointKeyboardViewController.h>
#include <TextDocumentProxy.h>
#include <TextInput.h>
#include <UIWindow.h>

#include <functional>
#include <memory>

namespace vantle {

// Where the field's change notices go (null: nowhere).
using NoticeRouting = std::function<void(TextInputDelegate*)>;

// Presents a fresh keyboard on the proxy in the window; layout lays the
// window out as the system does. False, with the error, when the keyboard
// came up with no language pack to type with (it stays presented).
bool presentKeyboard(std::shared_ptr<ExtensionPointKeyboardViewController>& keyboard,
                     UIWindow& window, TextDocumentProxy& proxy, const NoticeRouting& route,
                     const std::function<void()>& layout, Error* error = nullptr);
// Sends the keyboard away and destroys it; nothing when none is presented.
void dismissKeyboard(std::shared_ptr<ExtensionPointKeyboardViewController>& keyboard,
                     const NoticeRouting& route);

} // namespace vantle
