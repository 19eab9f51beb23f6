#pragma once
// The enumerations that cross the engine facade in either direction. The
// keyboard side hard-codes their values, so every enumerator carries its value
// explicitly and every type is int-sized; a value outside the named ones still
// passes through unchanged.

// Keyboard page identifiers (VNKeyboardID) cross the facade too; they belong
// to the keyboard layout model.
#include "VNKeyboardID.h"

// Second argument of VantleListenerInterface::onMessageReceived.
enum VNMessageType : int {
    VNMessageType_DEBUG = 0,
    VNMessageType_NO_NEXT_SUGGESTION = 1,
    VNMessageType_NO_PREVIOUS_SUGGESTION = 2,
    VNMessageType_EVENT = 3, // the text is one JSON usage-event record
    VNMessageType_ERROR = 4, // consistency-check failure report
    VNMessageType_RESERVED_5 = 5,
    VNMessageType_RESERVED_6 = 6,
    VNMessageType_CURSOR_DIAGNOSTIC = 7,
    VNMessageType_DELETION_ERROR = 8, // report followed by the last session's events
    VNMessageType_BACKSPACE = 9,      // the host deletes one character; empty text
    VNMessageType_UPLOAD_DATA_FILE = 10,
    VNMessageType_SPACEBAR_STATE_PUNCTUATION = 11,
    VNMessageType_SPACEBAR_STATE_CLEAR = 12,
};

enum VNCapitalizationMode : int {
    VNCapitalizationMode_SENTENCES = 0,
    VNCapitalizationMode_WORDS = 1,
    VNCapitalizationMode_ALL_CHARACTERS = 2, // caps lock
    VNCapitalizationMode_NONE = 3,
};

enum VNDictionaryChangeEvent : int {
    VNDictionaryChangeEvent_ADDED_BY_USER = 0,
    VNDictionaryChangeEvent_REMOVED_BY_USER = 1,
    VNDictionaryChangeEvent_AUTO_LEARNED = 2,
};

enum VNSuggestionsType : int {
    VNSuggestionsType_WORDS = 0,
    VNSuggestionsType_PUNCTUATION = 1,
    VNSuggestionsType_EMPTY = 2,
};

// Action of the host's return key.
enum VNFieldAction : int {
    VNFieldAction_SEARCH = 0,
    VNFieldAction_GO = 1,
    VNFieldAction_NEXT = 2,
    VNFieldAction_JOIN_OR_ROUTE = 3,
    VNFieldAction_DEFAULT_OR_SEND = 4,
    VNFieldAction_DONE = 5,
    // Enter types an emoticon instead of a line; no return key maps here.
    VNFieldAction_EMOTICON = 6,
    // What a plain typing-session start records; it names no return key.
    VNFieldAction_SESSION_START = 7,
};

enum VNTextFieldType : int {
    VNTextFieldType_TEXT = 0,
    VNTextFieldType_EMAIL_OR_URL = 2,
    VNTextFieldType_AUTOCORRECTION_OFF_BY_USER = 4,
};

enum VNCorrectionMode : int {
    VNCorrectionMode_NORMAL = 1,
    VNCorrectionMode_NO_AUTOCORRECTION = 2,
};

enum VNDeleteMode : int {
    VNDeleteMode_NORMAL = 0,
    VNDeleteMode_FAST = 1,
};

// Selects one of the typing controller's punctuation grammar sets; the
// language pack's own grammar is installed under set 2.
enum VNPunctuationSpaceMode : int {
    VNPunctuationSpaceMode_0 = 0,
    VNPunctuationSpaceMode_1 = 1,
    VNPunctuationSpaceMode_SETTINGS = 2,
};

// Recorded in usage events; one value also changes the next tap.
enum VNLongPressType : int {
    VNLongPressType_NONE = 0,
    // The letter of the next tap is typed as pressed and never corrected.
    VNLongPressType_ACCURATE = 1,
};

// The following are only recorded in usage events; nothing depends on values
// beyond the ones the facade passes itself.

enum VNKeyboardSize : int {
    VNKeyboardSize_DEFAULT = 4,
};

enum VNKeyboardLayout : int {
    VNKeyboardLayout_DEFAULT = 2,
};

enum VNKeyboardAlpha : int {
    VNKeyboardAlpha_DEFAULT = 2,
};
