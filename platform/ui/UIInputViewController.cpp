/*
 * Connects a custom keyboard to its host: it supplies a default view, passes on the request for
 * the next keyboard and delivers the lexicon later on the main run loop. The next-keyboard handler
 * is shared by all controllers in the process.
 */
#include "UIInputViewController.h"

#include <Log.h>
#include <RunLoop.h>

#include <mutex>

namespace vantle {

namespace {
std::mutex handlerMutex;
// Returns a reference to the shared handler, so callers hold handlerMutex while they use it.
std::function<void()>& nextInputModeHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

UIInputView* UIInputViewController::inputView() {
    return dynamic_cast<UIInputView*>(view().get());
}

void UIInputViewController::loadView() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    setView(std::make_shared<UIInputView>(CGRectMake(0, 0, screen.size.width, 216),
                                          UIInputViewStyle::Keyboard));
}

void UIInputViewController::setNextInputModeHandler(std::function<void()> handler) {
    std::lock_guard lock(handlerMutex);
    nextInputModeHandler() = std::move(handler);
}

void UIInputViewController::advanceToNextInputMode() {
    std::function<void()> handler;
    {
        std::lock_guard lock(handlerMutex);
        // Copied out so that it runs unlocked; a handler that installs another one would otherwise
        // deadlock.
        handler = nextInputModeHandler();
    }
    if (handler)
        handler();
    else
        log(LogLevel::Info, "ui", "next input mode asked for: this host has no other keyboard");
}

void UIInputViewController::requestSupplementaryLexiconWithCompletion(
    std::function<void(const UILexicon&)> completion) {
    if (!completion) return;
    // The task captures the completion but not the controller, and reads the lexicon when it runs,
    // not when it was requested.
    RunLoop::main().post([completion = std::move(completion)] {
        completion(UILexicon::systemLexicon());
    });
}

} // namespace vantle
