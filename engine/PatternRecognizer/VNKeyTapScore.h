#pragma once
// The Gaussian tap model behind the key-tap recognizer: how unlikely a tap
// offset is, how a partial word's taps add up to one score, and the tap
// distance at which a score reaches a cutoff. Single precision throughout,
// since the search evaluates these for every partial word.

#include <cstdint>

// Per partial word: what its taps add up to so far and the scores made of it.
struct VNDawgCandidateScore {
    float alongRowSum = 0;     // sum of along-row offsets
    float squaredSum = 0;      // sum of squared distances to the key centres
    float totalScore = 0;      // smaller is better; a perfect fit scores 1
    float plusShiftScore = 0;  // along-row term with the offset shifted by +rho
    float minusShiftScore = 0; // ... and by -rho
    uint8_t tapCount = 0;
};

// 1 - erf(|z| / sqrt 2): the two-sided tail of a standard normal beyond z.
float vnNormalTail(float z);
// 1 / tail(z) - 1, or 2^126 once the tail underflows; 0 for a perfect fit.
float vnTailScore(float z);
// The value vnTailScore gives once its tail underflows.
inline constexpr float kVNTailScoreUnderflow = 8.507059e37f;

// Fills the three scores of `score` from its sums, with sigma the along-row
// key distance and rho the across-row one; true when the total is below the
// cutoff.
bool vnCandidateScore(VNDawgCandidateScore& score, float sigma, float rho, float cutoff);

// The tap distance whose along-row score equals `cutoff`, by bisection.
float vnMeanCutoff(float sigma, float cutoff);
