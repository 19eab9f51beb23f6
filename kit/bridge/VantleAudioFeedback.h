#pragma once
// Sounds and spoken feedback of the keyboard. The standard service has no
// sound device here and notes each cue in the debug log; tests install a
// recording one. Spoken text never reaches the log, only its length.

#include <VNKeyboardID.h>

#include <atomic>
#include <memory>
#include <string_view>

class VantleAudioFeedback {
public:
    virtual ~VantleAudioFeedback() = default;
    virtual void playFlickSound() = 0;
    virtual void playFlickUpdDownSound() = 0;
    virtual void announceKeyboardForID(VNKeyboardID keyboardID) = 0;
    virtual void performAudioFeedbackFromString(std::string_view text) = 0;

    // Makes the keyboard's sounds. Only a keyboard with full access may
    // play them, so only such a keyboard calls this.
    void initSounds();
    bool soundsInitialized() const { return soundsInitialized_.load(); }
    // The key click, once the sounds exist and while the user wants clicks
    // ("com.vantle.setting.keyboardClicks").
    void playTock();
    // The click itself, whatever the settings say.
    virtual void playTockSound();

    static std::shared_ptr<VantleAudioFeedback> shared();
    // None brings the standard service back.
    static void setShared(std::shared_ptr<VantleAudioFeedback> feedback);

private:
    std::atomic<bool> soundsInitialized_{false};
};
