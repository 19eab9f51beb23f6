#pragma once
// What the three flag bytes of a candidate record mean, and how a candidate
// was reached. The recognizer writes them; the rankers and sort policies read
// them, and only through this header.

#include <cstdint>

using VNScoredWordsCorrectionsType = int32_t;

// How a candidate was reached; every candidate carries exactly one of these.
// Plain decodes and transpositions keep the values the candidate records have
// always used; the two further searches take bits of their own. The recognizer
// tries at most one correction per word: a transposition is never combined
// with a skipped letter, and neither half of a two-word match skips a letter.
// A missing-tap candidate also carries kMissingTap in its flag byte 1, which
// is what the rankers read.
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
// The word holds one letter for which there was no tap (the finger skipped
// it). Set together with the correction type kVNCorrectionMissingTap.
inline constexpr uint8_t kMissingTap = 0x04;

// Bits of flag byte 3.
// The candidate is two words split at a space (correction type
// kVNCorrectionSpaceBreak, word count 2).
inline constexpr uint8_t kTwoWordMatch = 0x01;
} // namespace VNCandidateFlag

// The flag the blend sort looks at: set on a word whose form came from the
// user dictionary.
inline bool vnHasBlendFlag(uint64_t flag1) { return (flag1 & VNCandidateFlag::kUserWord) != 0; }
