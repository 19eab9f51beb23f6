#include "VNKeyTapScore.h"

#include <cfloat>
#include <cmath>

float vnNormalTail(float z) {
    // Abramowitz-Stegun 7.1.26; its error (below 1.5e-7) is far under what a
    // tap position can tell apart. The tail is even in z, so only |z| counts.
    float x = std::fabs(z) / std::sqrt(2.0f);
    float t = 1.0f / (1.0f + 0.3275911f * x);
    float poly = t * (0.2548296f +
                      t * (-0.28449672f + t * (1.4214138f + t * (-1.4531521f + t * 1.0614054f))));
    float erf = 1.0f - poly * std::exp(-x * x);
    return 1.0f - erf;
}

float vnTailScore(float z) {
    float tail = vnNormalTail(z);
    if (!(tail > FLT_MIN)) return kVNTailScoreUnderflow;
    return 1.0f / tail - 1.0f;
}

namespace {

// T(z) + 1, kept at 2^126 when the tail underflows.
float shiftedTerm(float z) {
    float t = vnTailScore(z);
    return t == kVNTailScoreUnderflow ? t : t + 1.0f;
}

} // namespace

bool vnCandidateScore(VNDawgCandidateScore& score, float sigma, float rho, float cutoff) {
    const float n = score.tapCount > 0 ? float(score.tapCount) : 1.0f;
    const float e = sigma * (score.tapCount == 1 ? 2.5f : 1.25f);
    const float along = shiftedTerm(score.alongRowSum / e);
    const float spread = vnTailScore(std::sqrt(score.squaredSum / n) / (2.0f * rho));
    score.totalScore = along + spread;
    score.plusShiftScore = shiftedTerm((score.alongRowSum + rho) / e);
    score.minusShiftScore = shiftedTerm((score.alongRowSum - rho) / e);
    return score.totalScore < cutoff;
}

float vnMeanCutoff(float sigma, float cutoff) {
    float lo = 0, hi = 100, previous = -FLT_MAX;
    // The score is monotonic in the distance, so bisection converges; the
    // bound on the steps only matters for a cutoff that is not a number.
    for (int step = 0; step < 200; ++step) {
        float mid = (lo + hi) / 2;
        float g = vnTailScore(mid / (sigma * 1.25f));
        if (g < cutoff)
            lo = mid;
        else
            hi = mid;
        if (std::fabs(previous - g) < 0.01f) break;
        previous = g;
    }
    return hi;
}
