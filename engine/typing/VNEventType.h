#pragma once
// The kinds of usage event. Each enumerator is named by its short code; the
// values are fixed because the counters and the auto-learn history key on them.

#include <cstdint>

enum class VNEventType : int32_t {
    SL = 0, // swipe left or backspace button (velocity)
    SR = 1, // swipe right or space bar (velocity)
    SU = 2,
    SD = 3,
    RSW = 4,
    RSP = 5,
    P = 6, // tap
    MC = 7,
    SH = 8,
    KB = 9, // keyboard switched (keyboard id)
    STS = 10,
    ETS = 11,
    CAPS = 12,
    AW = 13, // word added by the user
    RW = 14,
    AC = 15,
    MS = 16,
    NL = 17,
    KS = 18,
    UNNAMED_19 = 19,
    DEL = 20,
    ST = 21,
    ET = 22,
    FA = 23,
    LP = 24,
    WT = 25, // word typed
    ATW = 26,
    ALW = 27, // word learned automatically
    // The next two live only in auto-learn's own history and never reach the
    // data collector: a tap that starts a new word, and a word that was
    // recognised or chosen from the suggestions.
    NEW_WORD_TAP = 28,
    WORD_SELECTED = 29,
    CC = 30, // corrected characters (count)
    WC = 31,
    WCINTERNAL = 32,
    MISSED_ALL_CHARS = 33,
    SEL_DEL = 34,
    REPARSE = 35,
    TD = 36,
    TI = 37,
    SUW = 38,
    SUP = 39,
    SDW = 40,
    SDP = 41,
    TBS = 42,
};
