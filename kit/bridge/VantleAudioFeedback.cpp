#include "VantleAudioFeedback.h"

#include <Log.h>
#include <SharedSlot.h>
#include <VantleSettingsManager.h>

#include <string>

namespace {

constexpr const char* kCategory = "audio";

class LoggedAudioFeedback final : public VantleAudioFeedback {
public:
    void playFlickSound() override {
        vantle::log(vantle::LogLevel::Debug, kCategory, "flick sound");
    }
    void playFlickUpdDownSound() override {
        vantle::log(vantle::LogLevel::Debug, kCategory, "up/down flick sound");
    }
    void announceKeyboardForID(VNKeyboardID keyboardID) override {
        vantle::log(vantle::LogLevel::Debug, kCategory,
                    "announce keyboard " + std::to_string(static_cast<unsigned>(keyboardID)));
    }
    void performAudioFeedbackFromString(std::string_view text) override {
        vantle::log(vantle::LogLevel::Debug, kCategory,
                    "speak " + std::to_string(text.size()) + " bytes");
    }
};

vantle::SharedSlot<VantleAudioFeedback>& slot() {
    static vantle::SharedSlot<VantleAudioFeedback> instance(
        [] { return std::make_shared<LoggedAudioFeedback>(); });
    return instance;
}

} // namespace

void VantleAudioFeedback::initSounds() {
    soundsInitialized_.store(true);
    vantle::log(vantle::LogLevel::Debug, kCategory, "sounds ready");
}

void VantleAudioFeedback::playTock() {
    if (!soundsInitialized()) return;
    if (!vantle::VantleSettingsManager::sharedSettingsManager().boolSetting(
            vantle::VANTLE_SETTINGS_KEYBOARD_CLICKS))
        return;
    playTockSound();
}

void VantleAudioFeedback::playTockSound() {
    vantle::log(vantle::LogLevel::Debug, kCategory, "click sound");
}

std::shared_ptr<VantleAudioFeedback> VantleAudioFeedback::shared() {
    return slot().get();
}

void VantleAudioFeedback::setShared(std::shared_ptr<VantleAudioFeedback> feedback) {
    slot().set(std::move(feedback));
}
