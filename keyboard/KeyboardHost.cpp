/*
 * Simulates a phone screen in one process: a window holds the notes view, and a keyboard is put up
 * over it through presentKeyboard and dismissKeyboard. Both share document_, which the keyboard
 * edits through its proxy and the notes view reads when drawing. Reading keys, playing touches and
 * rendering go through layout() first, so that frames and text are current.
 */
#include "KeyboardHost.h"

#include <RunLoop.h>
#include <UIInputView.h>
#include <UISeconds.h>
#include <UIScreen.h>

namespace vantle {

KeyboardHost::KeyboardHost()
    : window_(std::make_shared<UIWindow>(UIScreen::mainScreen().bounds())),
      document_(RunLoop::main()) {
    window_->setBackgroundColor(UIColor::blackColor());
    notes_ = std::make_shared<NotesFieldView>(window_->bounds(), document_);
    window_->addSubview(notes_);
}

// Must run while document_ still exists, since dismissing clears the input delegate the document
// holds.
KeyboardHost::~KeyboardHost() {
    dismiss();
}

// Asks isViewLoaded() before view(), so that a mere query does not go on to a view that has not
// been loaded. The pointer is borrowed and lasts no longer than the keyboard.
UIView* KeyboardHost::inputView() const {
    return keyboard_ && keyboard_->isViewLoaded() ? keyboard_->view().get() : nullptr;
}

bool KeyboardHost::present(Error* error) {
    return presentKeyboard(keyboard_, *window_, document_.textDocumentProxy(), routeNotices(),
                           [this] { layout(); }, error);
}

void KeyboardHost::dismiss() {
    dismissKeyboard(keyboard_, routeNotices());
}

NoticeRouting KeyboardHost::routeNotices() {
    return [this](TextInputDelegate* keyboard) { document_.setInputDelegate(keyboard); };
}

// The keyboard's height is settled first because the notes take what is left: on a 480-point
// screen a 216-point keyboard leaves 264, and with none presented they fill the screen.
void KeyboardHost::layout() {
    const CGRect screen = window_->bounds();
    double keyboardHeight = 0;
    if (UIView* input = inputView())
        keyboardHeight = layoutInputView(*input, screen.size.width);
    notes_->setFrame(CGRectMake(0, 0, screen.size.width, screen.size.height - keyboardHeight));
    window_->layoutIfNeeded();
    notes_->refreshIfChanged();
}

std::vector<KeyboardHost::Key> KeyboardHost::keys() {
    layout();
    std::vector<Key> result;
    UIView* input = inputView();
    VantleViewController* controller = keyboard_ ? keyboard_->vantleViewController() : nullptr;
    if (!input || !controller) return result;
    if (VantleKeyPadView* pad = controller->keyPadView()) {
        // In the order the keys stand in the key pad: rows top to bottom.
        if (UIView* container = pad->keysContainerView())
            for (const auto& subview : container->subviews())
                if (auto* key = dynamic_cast<VantleKey*>(subview.get()))
                    result.push_back({key->text(), container->convertRect(key->frame(), input)});
    }
    VantleControlPadVC* controlPad = controller->controlPadVC();
    // A control pad whose view has no superview is not on show, so its keys are left out.
    if (controlPad && controlPad->view()->superview()) {
        static const std::pair<VantleControlPadKey, const char*> names[] = {
            {VantleControlPadKey::Numbers, "123"},
            {VantleControlPadKey::Shift, "shift"},
            {VantleControlPadKey::Space, "space"},
            {VantleControlPadKey::Backspace, "backspace"},
            {VantleControlPadKey::Return, "return"},
        };
        for (const auto& [key, name] : names) {
            const UIButton& button = controlPad->button(key);
            result.push_back({name, controlPad->view()->convertRect(button.frame(), input)});
        }
    }
    return result;
}

MaybeError KeyboardHost::play(const UITouchScript& script) {
    UIView* input = inputView();
    if (!input) return Error{"vantle.keyboard", 2, "No keyboard is presented", ""};
    layout();
    return script.play(*input);
}

// Lays out again after the loop has run, because delayed work may have changed the text or the
// keyboard's height.
void KeyboardHost::settle(double seconds) {
    RunLoop::main().runFor(durationFromSeconds(seconds));
    layout();
}

RenderedImage KeyboardHost::render() {
    layout();
    return ViewRenderer::render(*window_);
}

} // namespace vantle
