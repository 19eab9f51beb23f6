/*
 * Drives the keyboard controller through its life. Presenting first dismisses whatever the
 * caller's pointer holds, then connects the field, adds the view and lays it out; dismissing
 * undoes this and empties the pointer. The caller owns the controller throughout.
 */
#include "KeyboardPresentation.h"

#include <UIScreen.h>

namespace vantle {

bool presentKeyboard(std::shared_ptr<ExtensionPointKeyboardViewController>& keyboard,
                     UIWindow& window, TextDocumentProxy& proxy, const NoticeRouting& route,
                     const std::function<void()>& layout, Error* error) {
    dismissKeyboard(keyboard, route);
    keyboard = std::make_shared<ExtensionPointKeyboardViewController>();
    // Proxy and notice route are in place before view() is asked for, so code run by loading the
    // view can already reach the field.
    keyboard->setTextDocumentProxy(&proxy);
    route(keyboard.get());
    NSExtensionContext context;
    keyboard->beginRequestWithExtensionContext(context);
    keyboard->setTraitCollection(UIScreen::mainScreen().traitCollection());
    window.addSubview(keyboard->view());
    keyboard->beginAppearanceTransition(true, false);
    layout();
    keyboard->endAppearanceTransition();
    layout();
    VantleEngineManager* engine = keyboard->vantleEngineManager();
    if (!engine || !engine->isResourceLoaded()) {
        if (error)
            *error = Error{"vantle.keyboard", 1, "No language pack to type with",
                           "the keyboard found no language pack for its language"};
        return false;
    }
    return true;
}

void dismissKeyboard(std::shared_ptr<ExtensionPointKeyboardViewController>& keyboard,
                     const NoticeRouting& route) {
    if (!keyboard) return;
    keyboard->beginAppearanceTransition(false, false);
    keyboard->endAppearanceTransition();
    if (keyboard->isViewLoaded()) keyboard->view()->removeFromSuperview();
    // The route was handed a raw pointer, so it is cleared before reset() gives up the controller.
    route(nullptr);
    keyboard->setTextDocumentProxy(nullptr);
    keyboard.reset();
}

} // namespace vantle
