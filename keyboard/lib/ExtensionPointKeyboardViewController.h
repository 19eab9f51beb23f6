#pragma once
// The keyboard extension's principal class: the input view controller the
// host presents. It owns the input view, makes the keyboard's main
// controller, passes the host field's notices to the engine manager, reads
// the notification strings the containing app types into its own field,
// and gives the engine the user's words and the system's lexicon.
//
// The host makes a fresh one for every presentation and destroys it after
// viewWillDisappear.

#include "MyInputView.h"

#include <NotificationCenter.h>
#include <RunLoop.h>
#include <UIInputViewController.h>
#include <UILexicon.h>
#include <VNDictionaryManager.h>
#include <VantleEngineManager.h>
#include <VantleKeyboardExtensionInputVCDelegate.h>
#include <VantleViewController.h>

#include <memory>
#include <string>

namespace vantle {

// The crash reporter's key, a setting of the build (40 lower-case
// hexadecimal digits); never logged.
const char* crashReporterKey();

class ExtensionPointKeyboardViewController : public UIInputViewController,
                                             public VantleKeyboardExtensionInputVCDelegate {
public:
    // What the extension does as it is loaded, before any controller:
    // records that the keyboard runs (its extension-status key).
    static void load();

    ExtensionPointKeyboardViewController() = default;
    ~ExtensionPointKeyboardViewController() override;

    bool engineLoaded() const { return engineLoaded_; }
    VantleEngineManager* vantleEngineManager() const { return vantleEngineManager_; }
    VantleViewController* vantleViewController() const { return vantleViewController_.get(); }
    VNDictionaryManager* dictionaryManager() const { return dictionaryManager_.get(); }
    MyInputView* myInputView();

    // --- Lifecycle --------------------------------------------------------------
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void traitCollectionDidChange(const UITraitCollection* previous) override;
    void didReceiveMemoryWarning() override;
    void beginRequestWithExtensionContext(NSExtensionContext& context) override;

    // --- The host field's notices ------------------------------------------------
    void textWillChange(TextInput* textInput) override;
    void textDidChange(TextInput* textInput) override;
    void selectionWillChange(TextInput* textInput) override;
    void selectionDidChange(TextInput* textInput) override;

    // --- VantleKeyboardExtensionInputVCDelegate --------------------------------------
    TextDocumentProxy* getTextDocumentProxy() override { return textDocumentProxy(); }
    bool isInLandscape() const override;
    // Posted to the main loop: the word lists are made, given the engine
    // and loaded, then the system's lexicon follows.
    void addUserWordsToEngine() override;

    void showNextKeyboard();
    void addLexiconEntriesToEngine();
    void settingsChanged(const Notification& notification);

    // The words a lexicon gives the engine: each entry's text (capitalised
    // when it equals what was typed), filtered, keyed by itself.
    static Dictionary lexiconWords(const UILexicon& lexicon);

private:
    void dropMainController();

    bool engineLoaded_ = false;
    VantleEngineManager* vantleEngineManager_ = nullptr;
    std::shared_ptr<VantleViewController> vantleViewController_;
    std::unique_ptr<VNDictionaryManager> dictionaryManager_;
    // The engine lives as long as the process; this one is kept after the
    // controller let go of it, to leave it no pointer here.
    VantleEngineManager* engineForCleanup_ = nullptr;
    RunLoop::TaskHandle addUserWords_;
};

} // namespace vantle
