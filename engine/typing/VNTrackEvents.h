#pragma once
// Counts the usage events the keyboard side keeps counters for, and every
// threshold-th occurrence of one reports it to the listener as an event
// message carrying a small JSON record.

#include <cstdint>
#include <map>

#include "VNFacadeEnumerations.h"
#include "VNUnicodeString.h"

class VantleListenerInterface;

class VNTrackEvents {
public:
    explicit VNTrackEvents(VantleListenerInterface& listener);

    void backspaceButtonPress();
    void swipeLeft();
    // A swipe with no velocity is the space bar.
    void swipeRight(float velocity);
    void spaceBarPress();
    void swipeRight();
    void wordTyped();
    void swipeUp();
    void swipeDown();
    void wordCorrected(const char* code);
    void wordCorrectedInternal(const char* code);
    void missedAllCharacters();
    void switchedKeyboard(VNKeyboardID keyboard);
    void correctedCharacters(int count);
    void addedWordToDictionary();

    void setIsTracking(bool tracking) { tracking_ = tracking; }
    bool isTrackingEvents() const { return tracking_; }

    // Adds one to the message's counter; at the threshold the record is sent
    // and the counter starts again.
    void processEvent(const char* code, const VNUnicodeString& message);
    // {"event":"<code>","message":"<message>","value":<value>}, unescaped: the
    // pieces are the tracker's own constants and never hold a quote.
    static VNUnicodeString createEventJSON(const char* code, const VNUnicodeString& message,
                                           int32_t value);
    void sendEvent(const VNUnicodeString& text);

    int32_t threshold() const { return threshold_; }

private:
    VNUnicodeString counted(const char* what) const;

    VantleListenerInterface& listener_;
    int32_t threshold_ = 10;
    bool tracking_ = false;
    std::map<VNUnicodeString, int32_t> counters_;
};
