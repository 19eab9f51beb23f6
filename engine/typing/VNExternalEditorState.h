#pragma once
// The host field as the embedding side reports it when the engine asks.

#include "VNUnicodeString.h"

struct VNExternalEditorState {
    // What the host can give of its document (the keyboard side gives the
    // text before the cursor followed by the text after it).
    VNUnicodeString text;
    int selectionStart = 0;
    int selectionEnd = 0;    // equal to selectionStart when nothing is selected
    int composingStart = -1; // -1: the host has no composing region
    int composingEnd = -1;

    // One line for logs and error reports: text, composing pair, selection pair.
    VNUnicodeString displayString() const;
};
