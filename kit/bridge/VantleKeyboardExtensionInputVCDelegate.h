#pragma once
// What the engine manager asks of the extension's input view controller.

#include <TextDocumentProxy.h>

class VantleKeyboardExtensionInputVCDelegate {
public:
    virtual ~VantleKeyboardExtensionInputVCDelegate() = default;

    // The host's proxy; null while no host field is attached.
    virtual vantle::TextDocumentProxy* getTextDocumentProxy() = 0;
    virtual bool isInLandscape() const = 0;
    // Creates the word lists when needed, links them to the engine manager's
    // API manager and loads the user's words into the engine.
    virtual void addUserWordsToEngine() = 0;
};
