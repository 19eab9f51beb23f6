#pragma once
// Sounds and spoken feedback of the keyboard. The standard service has no
// sound device here and notes each cue in the debug log; tests install a
// recording one. Spoken text never reaches the log, only its length.

#include <VNKeyboardID.h>

#include <memory>
#include <string_view>

class VantleAudioFeedback {
public:
    virtual ~VantleAudioFeedback() = default;
    virtual void playFlickSound() = 0;
    virtual void playFlickUpdDownSound() = 0;
    virtual void announceKeyboardForID(VNKeyboardID keyboardID) = 0;
    virtual void performAudioFeedbackFromString(std::string_view text) = 0;

    static std::shared_ptr<VantleAudioFeedback> shared();
    // None brings the standard service back.
    static void setShared(std::shared_ptr<VantleAudioFeedback> feedback);
};
