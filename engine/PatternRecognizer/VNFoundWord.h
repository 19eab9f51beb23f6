#pragma once
// The three records that carry candidate words from the graph search to the
// rankers and back, and the copies between them.

#include <array>
#include <cstdint>

#include "VNCandidateFlags.h"
#include "VNKeyTapScore.h"
#include "VNUnicodeString.h"

// A finished word as the graph search met it: its two texts (the word as the
// graph stores it, twice), its scores and its word flags (flag bytes 1 and 2).
struct VNDawgCandidate {
    VNUnicodeString word;
    VNUnicodeString form;
    VNDawgCandidateScore score;
    std::array<uint8_t, 2> flags{};
};

// One candidate inside the graph search. Its second and third scores are the
// search's scores with the along-row offset shifted by plus and minus the
// across-row key distance.
struct VNDawgScoredWordsResult {
    VNUnicodeString word;
    VNUnicodeString secondWord; // after the space of a two-word match
    VNUnicodeString form;
    VNUnicodeString secondForm;
    float totalScore = 0; // smaller is better
    float secondScore = 0;
    float thirdScore = 0;
    VNScoredWordsCorrectionsType correctionType = kVNCorrectionPlain;
    std::array<uint8_t, 3> flags{};

    VNDawgScoredWordsResult() = default;
    VNDawgScoredWordsResult(const VNDawgCandidate& candidate, VNScoredWordsCorrectionsType type)
        : word(candidate.word), form(candidate.form), totalScore(candidate.score.totalScore),
          secondScore(candidate.score.plusShiftScore), thirdScore(candidate.score.minusShiftScore),
          correctionType(type), flags{candidate.flags[0], candidate.flags[1], 0} {}
};

// The search's result order: smaller total score first.
inline bool scoredWordsResultCompare(const VNDawgScoredWordsResult& a,
                                     const VNDawgScoredWordsResult& b) {
    return a.totalScore < b.totalScore;
}

struct VNScoredWords;

// The recognizer's and the taps-to-words stage's output.
struct VNFoundWord {
    double thirdScore = 0;
    double secondScore = 0;
    VNUnicodeString word; // two words joined by one space
    VNUnicodeString form;
    uint64_t wordCount = 1;
    uint64_t flag1 = 0;
    uint32_t correctionType = 0;
    double score = 0;       // search total, or the blended score after ranking
    double searchScore = 0; // the search's total score
    uint64_t extra = 0;
    uint64_t extra2 = 0;
    uint64_t extra3 = 0;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;

    VNFoundWord() = default;
    explicit VNFoundWord(const VNScoredWords& scored);
    // A two-word match becomes one text, its words joined by one space.
    explicit VNFoundWord(const VNDawgScoredWordsResult& result);
};

// The rankers' working record.
struct VNScoredWords {
    double thirdScore = 0;
    double secondScore = 0;
    VNUnicodeString word;
    VNUnicodeString form;
    double score = 0; // the shape score the ranker adjusts (lower is better)
    double searchScore = 0;
    uint32_t correctionType = 0;
    uint64_t wordCount = 0;
    uint64_t flag1 = 0;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
    int64_t rankerValue = 0;
    uint64_t extra = 0;
    std::array<int64_t, 3> rankerValues{};
    // Written only by the rankers: the n-gram probabilities [p1, p2, p3] of
    // the candidate's last word, and [blended score, normalised n-gram score,
    // n-gram score]. The sort policies order by blended(), higher first.
    std::array<double, 3> probabilities{};
    std::array<double, 3> blend{};
    double last = 0;

    VNScoredWords() = default;
    explicit VNScoredWords(const VNFoundWord& found);

    double blended() const { return blend[0]; }
    void setBlended(double v) { blend[0] = v; }
};

inline VNFoundWord::VNFoundWord(const VNScoredWords& s)
    : thirdScore(s.thirdScore), secondScore(s.secondScore), word(s.word), form(s.form),
      wordCount(s.wordCount), flag1(s.flag1), correctionType(s.correctionType),
      score(s.blended()), searchScore(s.score), extra(s.extra), flag2(s.flag2),
      flag3(s.flag3) {}

inline VNFoundWord::VNFoundWord(const VNDawgScoredWordsResult& r)
    : thirdScore(r.thirdScore), secondScore(r.secondScore), word(r.word), form(r.form),
      wordCount(r.secondWord.empty() ? 1 : 2), flag1(r.flags[0]),
      correctionType(uint32_t(r.correctionType)), score(r.totalScore), searchScore(r.totalScore),
      flag2(r.flags[1]), flag3(r.flags[2]) {
    if (wordCount == 2) {
        word += " ";
        word += r.secondWord;
        form += " ";
        form += r.secondForm;
    }
}

inline VNScoredWords::VNScoredWords(const VNFoundWord& f)
    : thirdScore(f.thirdScore), secondScore(f.secondScore), word(f.word), form(f.form),
      score(f.score), searchScore(f.searchScore), correctionType(f.correctionType),
      wordCount(f.wordCount), flag1(f.flag1), flag2(f.flag2), flag3(f.flag3), extra(f.extra) {}
