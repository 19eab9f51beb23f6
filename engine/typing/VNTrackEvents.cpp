/*
 * Counts usage events in a map keyed by message text and sends a JSON record to the listener when
 * a counter reaches the threshold. The named event methods only build a code and a message;
 * processEvent does the counting. While tracking is off, nothing is counted or sent, but counters
 * already begun keep their values.
 */
#include "VNTrackEvents.h"

#include <algorithm>
#include <limits>
#include <string>

#include "VantleListenerInterface.h"

namespace {

// The 64-bit parameter holds both the signed counters and the unsigned keyboard numbers without
// changing their value.
VNUnicodeString decimal(int64_t value) {
    return VNUnicodeString(std::to_string(value));
}

// The names the keyboard side's counters use for the pages it can switch to.
const char* keyboardName(VNKeyboardID keyboard) {
    switch (static_cast<uint32_t>(keyboard)) {
    case 1:
        return "QWERTY";
    case 2:
        return "Numbers";
    case 3:
        return "Symbols";
    case 5:
        return "Emojis";
    default:
        return "";
    }
}

} // namespace

// Only a reference is kept, so the listener has to outlive the tracker.
VNTrackEvents::VNTrackEvents(VantleListenerInterface& listener) : listener_(listener) {}

// The threshold becomes part of the message, and so of the counter's key: "Space Bar x10".
VNUnicodeString VNTrackEvents::counted(const char* what) const {
    return VNUnicodeString(what) + " x" + decimal(threshold_);
}

void VNTrackEvents::backspaceButtonPress() {
    processEvent("BB", counted("Backspace Button"));
}
void VNTrackEvents::swipeLeft() {
    processEvent("SL", counted("Swiped Left"));
}
void VNTrackEvents::spaceBarPress() {
    processEvent("SB", counted("Space Bar"));
}
void VNTrackEvents::swipeRight() {
    processEvent("SR", counted("Swiped Right"));
}
void VNTrackEvents::wordTyped() {
    processEvent("WT", counted("Words Typed"));
}
void VNTrackEvents::swipeUp() {
    processEvent("SU", counted("Swipe Up"));
}
void VNTrackEvents::swipeDown() {
    processEvent("SD", counted("Swipe Down"));
}

// Any velocity other than zero counts as a swipe, negative ones included.
void VNTrackEvents::swipeRight(float velocity) {
    if (velocity != 0)
        swipeRight();
    else
        spaceBarPress();
}

// The message is the same for every code, so all codes share one counter, and the record carries
// the code of the call that reached the threshold.
void VNTrackEvents::wordCorrected(const char* code) {
    processEvent(code, counted("Words Corrected"));
}

void VNTrackEvents::wordCorrectedInternal(const char* code) {
    processEvent(code, counted("Words Corrected Internal"));
}

void VNTrackEvents::missedAllCharacters() {
    processEvent("MISSED_ALL_CHARS", counted("Missed All Characters"));
}

// The page number is in the message, so each page has its own counter, even one without a name.
void VNTrackEvents::switchedKeyboard(VNKeyboardID keyboard) {
    VNUnicodeString message = VNUnicodeString("Switched to KB[") +
                              decimal(static_cast<uint32_t>(keyboard)) + "]-" +
                              keyboardName(keyboard);
    processEvent("SKB", message + " x" + decimal(threshold_));
}

// Adds a whole count at once, so the reported value can exceed the threshold: 7 and then 7 again
// sends 14. The excess is not carried over, as the counter returns to 0.
void VNTrackEvents::correctedCharacters(int count) {
    if (!tracking_) return;
    int32_t& counter = counters_["CC"];
    // Kept within the counter's range whatever count the caller passes.
    int64_t sum = std::clamp<int64_t>(int64_t{counter} + count, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max());
    counter = static_cast<int32_t>(sum);
    if (counter >= threshold_) {
        sendEvent(createEventJSON("CC", "CC", counter));
        counter = 0;
    }
}

// Reported at once without a counter; the tracking test in sendEvent is the one that applies here.
void VNTrackEvents::addedWordToDictionary() {
    sendEvent(createEventJSON("AW", "Added Word To Dictionary", 1));
}

// With a threshold of 10, nine calls only count; the tenth sends the value 10 and resets the
// counter. A message seen for the first time starts from 0.
void VNTrackEvents::processEvent(const char* code, const VNUnicodeString& message) {
    if (!tracking_) return;
    int32_t& counter = counters_[message];
    ++counter;
    if (counter >= threshold_) {
        sendEvent(createEventJSON(code, message, counter));
        counter = 0;
    }
}

VNUnicodeString VNTrackEvents::createEventJSON(const char* code, const VNUnicodeString& message,
                                               int32_t value) {
    return VNUnicodeString("{\"event\":\"") + code + "\",\"message\":\"" + message +
           "\",\"value\":" + decimal(value) + "}";
}

void VNTrackEvents::sendEvent(const VNUnicodeString& text) {
    if (tracking_) listener_.onMessageReceived(VNMessageType_EVENT, text);
}
