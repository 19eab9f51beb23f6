/*
 * Gathers the calls for gestures, session control, settings and inspection as pure virtuals, so a
 * caller can hold the controller without depending on its implementation. Gestures change the
 * block model and the host text together, while cursorSelectionChanged brings the host's cursor
 * back in, echoes of the controller's own edits included. The text block calls expose the live
 * model, so what they return is tied to its current state. The testOnly calls sit in the same
 * interface, and an implementer has to provide them too.
 */
#pragma once
// The operations through which the engine facade drives the typing
// controller. The gesture operations (taps, space, deletion, enter, shift)
// join this interface with the editing code that implements them.

#include <string>
#include <vector>

#include <json/value.h>

#include "VNFacadeEnumerations.h"
#include "VNUnicodeString.h"

// Forward declarations are enough here, since both types appear only as pointers.
class VNTextBlock;
class VNTextBlockCursor;

class VNTypingControllerIfc {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~VNTypingControllerIfc() = default;

    virtual void initializeGrammarRules(const Json::Value& settings) = 0;
    // --- Editing gestures ---
    virtual void sendPoint(float x, float y, long long time, int unused,
                           VNUnicodeString character) = 0;
    virtual void backAndForthSwipe(float velocity) = 0;
    // Velocity decides more than logging: with 0 and the cursor inside a word, the word is split
    // there, while another value ends the whole word unless autocorrection is off.
    virtual void swipeRight(const VNUnicodeString& text, float velocity) = 0;
    virtual void swipeLeft(float velocity) = 0;
    // ---
    virtual void swipeUp(float velocity) = 0;
    virtual void swipeDown(float velocity) = 0;
    virtual void enterSwipe(float velocity) = 0;
    virtual bool setActiveKeyboard(VNKeyboardID id, bool b) = 0;
    virtual VNKeyboardID getActiveKeyboardID() = 0;
    virtual void setCorrectionMode(VNCorrectionMode mode) = 0;
    virtual VNCorrectionMode getCorrectionMode() = 0;
    // A report that arrives during a batch edit is deferred, and one that arrives without an
    // active session is only noted.
    virtual void cursorSelectionChanged(int start, int end) = 0;
    virtual void startTypingSessionWithExtra(bool trackCursorUpdates, VNFieldAction action,
                                             VNKeyboardSize size, VNKeyboardLayout layout,
                                             VNKeyboardAlpha alpha) = 0;
    virtual void endTypingSession() = 0;
    virtual void postLoadSetup() = 0;
    virtual void setCapitalizationMode(VNCapitalizationMode mode) = 0;
    virtual VNCapitalizationMode getCapitalizationMode() = 0;
    virtual void setVoiceFeedback(bool on) = 0;
    virtual void setDeleteMode(VNDeleteMode mode) = 0;
    virtual void setFieldAction(VNFieldAction action) = 0;
    virtual void setPunctuationSpaceMode(VNPunctuationSpaceMode mode) = 0;
    virtual void setTextFieldType(VNTextFieldType type) = 0;
    virtual void longPress(VNLongPressType type, float x, float y) = 0;
    virtual bool isShifted() = 0;
    virtual VNFieldAction getCurrentFieldAction() = 0;
    virtual void setInvertedVerticalSwipe(bool inverted) = 0;
    virtual bool isVerticalSwipeInverted() = 0;
    virtual void setAutoLeaning(bool on) = 0;
    virtual void setUpdateNoiseEstimation(bool on) = 0;
    virtual void setMaxNumberOfSuggestions(int n) = 0;
    virtual VNUnicodeString getVersionNumber() = 0;
    virtual VNUnicodeString getTextFromTextBlocks() const = 0;
    virtual VNTextBlockCursor* getTextBlockCursor() = 0;
    virtual int getUserCursorPos() const = 0;
    virtual std::vector<VNUnicodeString> getWordsInTemporaryDictionary() = 0;
    virtual void setWordsInTemporaryDictionary(std::vector<VNUnicodeString> words) = 0;
    virtual void enableGoatMode() = 0;
    virtual std::string displayString(bool withPoints, bool withBlockLines) const = 0;
    virtual void printTextBlocks(bool withPoints) const = 0;
    virtual void printfTextBlocks(bool withPoints) const = 0;
    // The vector is a copy but its blocks are not. Splits and merges destroy blocks, so do not
    // keep these pointers across an edit.
    virtual std::vector<VNTextBlock*> getTextBlocks() const = 0;
    virtual void updateTextBlockSuggestions(VNTextBlock* block,
                                            std::vector<VNUnicodeString> suggestions) = 0;
    virtual VNTextBlock* findTBMatchingSuggestions(const std::vector<VNUnicodeString>& list) = 0;
    virtual void testTBIntegrity() const = 0;
    virtual VNTextFieldType getTextFieldType() const = 0;
    // A const overload of the getter above; an implementation must override both.
    virtual VNCorrectionMode getCorrectionMode() const = 0;
    virtual void testOnlyDoFakeCorrections(bool on) = 0;
    virtual void testOnlySetOldSchoolSplittage(bool on) = 0;
    virtual bool testOnlyJustDeletedTB() = 0;
    virtual void testOnlyResetJustDeletedTB() = 0;
    virtual bool testOnlyJustSplitWithSpace() = 0;
    virtual void testOnlyResetJustSplitWithSpace() = 0;
};
