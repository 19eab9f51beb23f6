#include "VNExternalEditorState.h"

#include <string>

VNUnicodeString VNExternalEditorState::displayString() const {
    return "SCREEN: <" + text + ">[" + std::to_string(composingStart).c_str() + "," +
           std::to_string(composingEnd).c_str() + "] [" + std::to_string(selectionStart).c_str() +
           "," + std::to_string(selectionEnd).c_str() + "] ";
}
