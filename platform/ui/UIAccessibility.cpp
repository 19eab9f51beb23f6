/*
 * Keeps one process-wide flag and posts the status notification when a call changes it.
 */
#include "UIAccessibility.h"

#include <NotificationCenter.h>

#include <atomic>

namespace vantle {

namespace {
std::atomic<bool> voiceOver{false};
} // namespace

bool UIAccessibilityIsVoiceOverRunning() {
    return voiceOver.load();
}

void UIAccessibilitySetVoiceOverRunning(bool running) {
    // The swap yields the old value, so repeating a value posts nothing.
    if (voiceOver.exchange(running) == running) return;
    NotificationCenter::defaultCenter().post(UIAccessibilityVoiceOverStatusDidChangeNotification);
}

} // namespace vantle
