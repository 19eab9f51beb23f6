#pragma once
// Identifiers of the keyboard pages shared by the engine and the keyboard
// interface. Ids index tables of kVNKeyboardIDCount entries.

#include <cstdint>

enum VNKeyboardID : uint32_t {
    kVNKeyboardIDLetters = 0, // second letter page (required)
    kVNKeyboardIDQWERTY = 1,  // main letter page (required)
    kVNKeyboardIDNumbers = 2,
    kVNKeyboardIDSymbols = 3,
    kVNKeyboardIDEmail = 4, // letters for address and e-mail fields (required)
    kVNKeyboardIDEmojis = 5,
    kVNKeyboardIDNumberPad = 6,
    kVNKeyboardIDNumberPadSymbols = 7,
    kVNKeyboardIDExtra1 = 8, // extra layouts of the language pack,
    kVNKeyboardIDExtra2 = 9, // valid only when present
    kVNKeyboardIDExtra3 = 10,
    kVNKeyboardIDAltNumbers = 11, // system-style number page
    kVNKeyboardIDAltSymbols = 12, // system-style symbol page
    kVNKeyboardIDCount = 13,      // never valid
};
