/*
 * Puts a keyboard in its own window for whichever remote field has focus. The service calls
 * textInputDidFocus(), which hides the idle label and presents a controller on the field's proxy;
 * textInputDidBlur() dismisses it and shows the label again. Notices travel the other way, from
 * the service to the keyboard, through routeNotices().
 */
#include "ServedKeyboardHost.h"

#include <UIInputView.h>
#include <UIInputViewController.h>
#include <UIScreen.h>
#include <VantleSettingsManager.h>
#include <VantleViewController.h>

#include <algorithm>

namespace vantle {

namespace {

// Takes the largest of the three sizes' heights, so the window need not grow when the size setting
// changes: heights of 200, 216 and 240 give 240.
double tallestKeyboard(double width) {
    double tallest = 0;
    for (const char* size :
         {VANTLE_KEYBOARD_SIZE_LARGE, VANTLE_KEYBOARD_SIZE_ORIGINAL, VANTLE_KEYBOARD_SIZE_SMALL})
        tallest = std::max(tallest, VantleViewController::getKeyboardHeightForWidth(width, size));
    return tallest;
}

} // namespace

ServedKeyboardHost::ServedKeyboardHost(RunLoop& loop)
    : service_(kKeyboardIdentifier, *this, loop) {
    const double width = UIScreen::mainScreen().bounds().size.width;
    window_ = std::make_shared<UIWindow>(CGRectMake(0, 0, width, tallestKeyboard(width)));
    window_->setBackgroundColor(UIColor::blackColor());
    // Shown while no field has the keyboard.
    idle_ = std::make_shared<UILabel>(window_->bounds());
    idle_->setText("Waiting for a text field to take the keyboard");
    idle_->setTextAlignment(NSTextAlignment::Center);
    idle_->setTextColor(UIColor::colorWithWhite(1, 0.6));
    idle_->setFont(UIFont::fontWithName("HelveticaNeue", 15));
    window_->addSubview(idle_);
    // The handler is set on the class and captures this, so the destructor has to clear it before
    // the host goes.
    UIInputViewController::setNextInputModeHandler([this] { service_.advanceToNextInputMode(); });
}

ServedKeyboardHost::~ServedKeyboardHost() {
    UIInputViewController::setNextInputModeHandler(nullptr);
    // Stops serving before the keyboard is dismissed. The dismissal still needs service_, whose
    // input delegate it clears; if no keyboard is up it does nothing.
    stop();
    dismissKeyboard(keyboard_, routeNotices());
}

MaybeError ServedKeyboardHost::start(const std::filesystem::path& socket) {
    return service_.start(socket);
}

void ServedKeyboardHost::stop() {
    service_.stop();
}

NoticeRouting ServedKeyboardHost::routeNotices() {
    return [this](TextInputDelegate* keyboard) { service_.setInputDelegate(keyboard); };
}

UIView* ServedKeyboardHost::inputView() const {
    return keyboard_ && keyboard_->isViewLoaded() ? keyboard_->view().get() : nullptr;
}

// A side the proxy cannot supply counts as empty: "Hel" before and "lo" after the cursor give
// "Hello".
std::string ServedKeyboardHost::fieldText() const {
    if (!proxy_) return {};
    return proxy_->documentContextBeforeInput().value_or("") +
           proxy_->documentContextAfterInput().value_or("");
}

void ServedKeyboardHost::textInputDidFocus(const std::shared_ptr<RemoteDocumentProxy>& proxy) {
    // The keyboard receives the proxy as a raw pointer, so this shared pointer is what keeps it
    // alive while the host presents on it.
    proxy_ = proxy;
    idle_->setHidden(true);
    Error error;
    const bool ready =
        presentKeyboard(keyboard_, *window_, *proxy_, routeNotices(), [this] { layout(); }, &error);
    // The handler runs after presentation, with an empty MaybeError on success.
    if (onFocus_) onFocus_(ready ? MaybeError() : MaybeError(error));
}

// Leaves proxy_ set, so fieldText() can still be read after the field lets go.
void ServedKeyboardHost::textInputDidBlur() {
    dismissKeyboard(keyboard_, routeNotices());
    idle_->setHidden(false);
    if (onBlur_) onBlur_();
}

void ServedKeyboardHost::layout() {
    if (UIView* input = inputView()) layoutInputView(*input, window_->bounds().size.width);
    window_->layoutIfNeeded();
}

MaybeError ServedKeyboardHost::play(const UITouchScript& script) {
    // The check comes before layout, so with no keyboard up the call returns its error and touches
    // nothing.
    UIView* input = inputView();
    if (!input) return Error{"vantle.keyboard", 2, "No field has the keyboard", ""};
    layout();
    return script.play(*input);
}

RenderedImage ServedKeyboardHost::render() {
    layout();
    return ViewRenderer::render(*window_);
}

} // namespace vantle
