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

    // What a host field does with new composing text: it replaces the
    // composing region (an empty one at the cursor when there is none), the
    // region then covers the new text, and the cursor keeps its place after
    // the region, or its distance from the region's end inside it (unless
    // the new text ends with a space, which the cursor follows).
    void replaceComposingText(const VNUnicodeString& with);
};
