#pragma once
// The controller of a custom keyboard. The host that presents it lends it
// the field's text document proxy and sends it the field's change notices
// (it is the field's TextInputDelegate); the keyboard asks it for the next
// input mode and for the system's supplementary lexicon.

#include "UIInputView.h"
#include "UILexicon.h"
#include "UIViewController.h"

#include <TextDocumentProxy.h>
#include <TextInput.h>

#include <functional>

namespace vantle {

// What the host hands a keyboard extension when it starts a request;
// nothing the keyboard reads.
struct NSExtensionContext {};

class UIInputViewController : public UIViewController, public TextInputDelegate {
public:
    UIInputViewController() = default;

    // The field's proxy; null while no field is attached.
    TextDocumentProxy* textDocumentProxy() const { return proxy_; }
    // The host's side: the proxy stays the host's.
    void setTextDocumentProxy(TextDocumentProxy* proxy) { proxy_ = proxy; }

    // The view, when it is an input view.
    UIInputView* inputView();

    // Hands over to the next keyboard: whatever the host installed does it.
    void advanceToNextInputMode();
    static void setNextInputModeHandler(std::function<void()> handler);

    // Answers on the run loop, after the call, as the system does: the
    // completion may run after the controller went away, so it should hold
    // the controller weakly.
    void requestSupplementaryLexiconWithCompletion(std::function<void(const UILexicon&)> completion);

    // The field's notices; the argument is always null for a custom
    // keyboard (it reads the field through its proxy).
    void selectionWillChange(TextInput* textInput) override { (void)textInput; }
    void selectionDidChange(TextInput* textInput) override { (void)textInput; }
    void textWillChange(TextInput* textInput) override { (void)textInput; }
    void textDidChange(TextInput* textInput) override { (void)textInput; }

    // A keyboard extension's request begins.
    virtual void beginRequestWithExtensionContext(NSExtensionContext& context) { (void)context; }

    // An input view of the screen's width and the platform's keyboard height.
    void loadView() override;

private:
    TextDocumentProxy* proxy_ = nullptr;
};

} // namespace vantle
