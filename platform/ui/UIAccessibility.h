#pragma once
// The screen reader. There is none here: it runs only when a test says it
// does. Turning it on or off posts the status notification, as the system
// does when the user switches it.

namespace vantle {

inline constexpr const char* UIAccessibilityVoiceOverStatusDidChangeNotification =
    "UIAccessibilityVoiceOverStatusDidChangeNotification";

bool UIAccessibilityIsVoiceOverRunning();
void UIAccessibilitySetVoiceOverRunning(bool running);

} // namespace vantle
