#pragma once
// Recording stand-ins for the keyboard interface around the engine manager:
// the main controller (control delegate) and the extension's input view
// controller over a simulated host field (data delegate), plus a recording
// audio service.

#include <HostDocument.h>
#include <VNDictionaryManager.h>
#include <VantleAudioFeedback.h>
#include <VantleEngineManager.h>
#include <VantleEngineManagerControlDelegate.h>
#include <VantleKeyboardExtensionInputVCDelegate.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle::test {

class RecordingControlDelegate : public VantleEngineManagerControlDelegate {
public:
    std::vector<std::string> calls;       // one line per call
    std::vector<std::string> suggestions; // the last list shown
    std::vector<std::string> offered;     // the last list that was not empty
    // When set, dictionary changes reach the word lists as the main
    // controller passes them on.
    VNDictionaryManager* wordLists = nullptr;

    void noNextSuggestion() override { calls.push_back("noNextSuggestion"); }
    void noPreviousSuggestion() override { calls.push_back("noPreviousSuggestion"); }
    void showSuggestions(const std::vector<std::string>& words, int selectedIndex,
                         VNSuggestionsType type) override;
    void selectSuggestionWithIndex(int index) override {
        calls.push_back("selectSuggestionWithIndex " + std::to_string(index));
    }
    void dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                     const std::string& word) override;
    void enableReturnKeyNow() override { calls.push_back("enableReturnKeyNow"); }
    void undoUserInvokedEmojiKeyboard() override {
        calls.push_back("undoUserInvokedEmojiKeyboard");
    }
    void teardown() override { calls.push_back("teardown"); }
    VNKeyboardID keyboardID() const override { return keyboardID_; }
    void setKeyboardID(VNKeyboardID id) override { keyboardID_ = id; }
    VantleKeyboardLayoutState keyboardLayoutState() const override {
        return VantleKeyboardLayoutState_SPACEBAR_ROW;
    }
    VantleKeyboardLayoutState getKeyboardState() const override { return keyboardLayoutState(); }
    void initialLoadLanguageDidFailWithError(const Error& error) override {
        calls.push_back("initialLoadLanguageDidFailWithError " + error.description);
    }

    std::size_t count(const std::string& call) const;

private:
    VNKeyboardID keyboardID_ = kVNKeyboardIDQWERTY;
};

// The input view controller: lends the engine manager the host field's
// proxy and passes the field's notices on, remembering which of them
// started a typing session.
class HostedInputViewController : public VantleKeyboardExtensionInputVCDelegate,
                                  public TextInputDelegate {
public:
    explicit HostedInputViewController(HostDocument& document) : document_(document) {
        document_.setInputDelegate(this);
    }
    ~HostedInputViewController() override { document_.setInputDelegate(nullptr); }

    void attach(VantleEngineManager& manager) { manager_ = &manager; }

    TextDocumentProxy* getTextDocumentProxy() override { return &document_.textDocumentProxy(); }
    bool isInLandscape() const override { return false; }
    void addUserWordsToEngine() override;

    void selectionWillChange(TextInput* input) override {
        if (manager_) manager_->selectionWillChange(input);
    }
    void selectionDidChange(TextInput* input) override {
        if (manager_) manager_->selectionDidChange(input);
    }
    void textWillChange(TextInput* input) override {
        if (manager_) manager_->textWillChange(input);
    }
    void textDidChange(TextInput* input) override {
        if (manager_) sessionStarts.push_back(manager_->textDidChange(input));
    }

    std::vector<bool> sessionStarts; // one per text-did-change notice
    std::unique_ptr<VNDictionaryManager> wordLists;

private:
    HostDocument& document_;
    VantleEngineManager* manager_ = nullptr;
};

class RecordingAudioFeedback : public VantleAudioFeedback {
public:
    std::vector<std::string> calls;
    void playFlickSound() override { calls.push_back("flick"); }
    void playFlickUpdDownSound() override { calls.push_back("flickUpDown"); }
    void announceKeyboardForID(VNKeyboardID id) override {
        calls.push_back("announce " + std::to_string(static_cast<unsigned>(id)));
    }
    void performAudioFeedbackFromString(std::string_view text) override {
        calls.push_back("speak " + std::string(text));
    }
};

} // namespace vantle::test
