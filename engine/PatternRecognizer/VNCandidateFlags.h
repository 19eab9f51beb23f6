#pragma once
// What the three flag bytes of a candidate record mean, and how a candidate
// was reached. The recognizer writes them; the rankers and sort policies read
// them, and only through this header.

#include <cstdint>

using VNScoredWordsCorrectionsType = int32_t;

// How a candidate was reached. Plain decodes and transpositions keep the
// values the candidate records have always used; the two further searches use
// bits of their own so that a candidate can carry both marks at once.
inline constexpr VNScoredWordsCorrectionsType kVNCorrectionPlain = 0;
inline constexpr VNScoredWordsCorrectionsType kVNCorrectionTransposition = 8;
inline constexpr VNScoredWordsCorrectionsType kVNCorrectionSpaceBreak = 16;
inline constexpr VNScoredWordsCorrectionsType kVNCorrectionMissingTap = 32;

// Flag byte 1 describes the first (or only) word, flag byte 2 the word after
// the space of a two-word match; flag byte 3 describes the candidate as a
// whole. The same word bits serve both word bytes.
namespace VNCandidateFlag {
// The stored form was found in the user dictionary rather than the main one.
// A capitalised form that only the user dictionary holds is ordered after its
// lower-case twin from the main dictionary by the blend sort.
inline constexpr uint8_t kUserWord = 0x01;
// The word is not in either dictionary (for instance the literal typed text);
// rankers score it with the models' probability of an unseen word.
inline constexpr uint8_t kNotInDictionary = 0x02;
// The match skipped a tap or supplied a letter for which there was no tap.
inline constexpr uint8_t kMissingTap = 0x04;

// Bits of flag byte 3.
inline constexpr uint8_t kTwoWordMatch = 0x01;
} // namespace VNCandidateFlag

// The flag the blend sort looks at: set on a word whose form came from the
// user dictionary.
inline bool vnHasBlendFlag(uint64_t flag1) { return (flag1 & VNCandidateFlag::kUserWord) != 0; }
