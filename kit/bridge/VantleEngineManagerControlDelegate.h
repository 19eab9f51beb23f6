#pragma once
// What the engine manager asks of the keyboard's main controller.

#include <Error.h>
#include <VNFacadeEnumerations.h>
#include <VNKeyboardID.h>

#include <string>
#include <vector>

// The main controller's layout state.
enum VantleKeyboardLayoutState : int {
    VantleKeyboardLayoutState_UNKNOWN = 0,
    VantleKeyboardLayoutState_INVISIBLE = 2,
    VantleKeyboardLayoutState_MINIMAL = 3, // no space-bar row
    VantleKeyboardLayoutState_SPACEBAR_ROW = 4,
};

class VantleEngineManagerControlDelegate {
public:
    virtual ~VantleEngineManagerControlDelegate() = default;

    virtual void noNextSuggestion() = 0;
    virtual void noPreviousSuggestion() = 0;
    // Type 1: the strip shows punctuation; any other type words, and type 2
    // (an empty list) hides the strip.
    virtual void showSuggestions(const std::vector<std::string>& suggestions, int selectedIndex,
                                 VNSuggestionsType type) = 0;
    virtual void selectSuggestionWithIndex(int index) = 0;
    // Shows the change and tells the word lists (see learnsWordForEvent).
    virtual void dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                             const std::string& word) = 0;
    virtual void enableReturnKeyNow() = 0;
    virtual void undoUserInvokedEmojiKeyboard() = 0;
    virtual void teardown() = 0;
    virtual VNKeyboardID keyboardID() const = 0;
    virtual void setKeyboardID(VNKeyboardID keyboardID) = 0;
    virtual VantleKeyboardLayoutState keyboardLayoutState() const = 0;
    virtual VantleKeyboardLayoutState getKeyboardState() const = 0;

    // Optional: the main controller leaves it empty.
    virtual void initialLoadLanguageDidFailWithError(const vantle::Error& error) { (void)error; }

    // Whether a dictionary event saves its word to the user word list (true)
    // or removes it from there (false). A word the engine learned by itself
    // is kept like one the user added, so that it survives the process.
    static bool learnsWordForEvent(VNDictionaryChangeEvent event) {
        return event == VNDictionaryChangeEvent_ADDED_BY_USER ||
               event == VNDictionaryChangeEvent_AUTO_LEARNED;
    }
};
