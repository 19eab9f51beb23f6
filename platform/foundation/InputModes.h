#pragma once
// The system's record of which keyboard is the current input mode. The
// program that hosts the keyboards sets it; anyone may ask through the
// run-time registry: class kInputModeClass answers kCurrentInputModeOperation
// with an object whose kInputModeIdentifierOperation gives the current
// keyboard's identifier text (empty when none is current).
// Every change posts kCurrentInputModeDidChangeNotification.

#include <optional>
#include <string>

namespace vantle {

inline constexpr const char* kCurrentInputModeDidChangeNotification =
    "VantleCurrentInputModeDidChangeNotification";
inline constexpr const char* kInputModeClass = "VantleTextInputMode";
inline constexpr const char* kCurrentInputModeOperation = "currentInputMode";
inline constexpr const char* kInputModeIdentifierOperation = "identifier";

// Registers the input-mode class on first use.
void setCurrentInputMode(std::optional<std::string> keyboardIdentifier);
std::optional<std::string> currentInputMode();

} // namespace vantle
