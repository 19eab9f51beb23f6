#include <gtest/gtest.h>

#include <cmath>

#include "VNException.h"
#include "VNKeyTapScore.h"
#include "VNRunningStat.h"

namespace {
constexpr float kSigma = 14.79f;
constexpr float kRho = 9.78f;
} // namespace

TEST(VNKeyTapScoreTest, TailScoreTable) {
    struct Case {
        float z;
        float score;
        float tolerance;
    };
    const Case cases[] = {
        {0, 0, 1e-5f},
        {1, 1 / 0.3173105f - 1, 1e-3f},  // two-sided tail beyond one deviation
        {-1, 1 / 0.3173105f - 1, 1e-3f}, // even in z
        {2, 1 / 0.0455003f - 1, 1e-2f},
        {3, 1 / 0.0026998f - 1, 1.0f},
        {40, kVNTailScoreUnderflow, 0}, // the tail underflows: 2^126
    };
    for (const Case& c : cases)
        EXPECT_NEAR(vnTailScore(c.z), c.score, c.tolerance) << c.z;
    EXPECT_EQ(kVNTailScoreUnderflow, std::ldexp(1.0f, 126));
}

TEST(VNKeyTapScoreTest, CandidateScoreTable) {
    struct Case {
        float along, squared;
        uint8_t taps;
        float total;
    };
    const float e1 = kSigma * 2.5f, e = kSigma * 1.25f;
    const Case cases[] = {
        {0, 0, 1, 1.0f}, // a perfect single tap: T(0) + 1 + T(0)
        {0, 0, 5, 1.0f},
        {10, 0, 1, vnTailScore(10 / e1) + 1},
        {10, 0, 3, vnTailScore(10 / e) + 1},
        {0, 3 * 400, 3, 1 + vnTailScore(20 / (2 * kRho))},
        {1e6f, 0, 2, kVNTailScoreUnderflow}, // no +1 on an underflowed term
    };
    for (const Case& c : cases) {
        VNDawgCandidateScore score;
        score.alongRowSum = c.along;
        score.squaredSum = c.squared;
        score.tapCount = c.taps;
        vnCandidateScore(score, kSigma, kRho, 1000);
        EXPECT_FLOAT_EQ(score.totalScore, c.total) << c.along << " " << c.squared;
        float shiftE = c.taps == 1 ? e1 : e;
        float plus = vnTailScore((c.along + kRho) / shiftE);
        EXPECT_FLOAT_EQ(score.plusShiftScore, plus == kVNTailScoreUnderflow ? plus : plus + 1);
    }
    VNDawgCandidateScore perfect;
    perfect.tapCount = 1;
    EXPECT_TRUE(vnCandidateScore(perfect, kSigma, kRho, 1.5f));
    EXPECT_FALSE(vnCandidateScore(perfect, kSigma, kRho, 1.0f)); // strictly below the cutoff
    EXPECT_FLOAT_EQ(perfect.plusShiftScore, perfect.minusShiftScore);
}

TEST(VNKeyTapScoreTest, MeanCutoffIsTheDistanceWhereTheScoreReachesTheCutoff) {
    for (float cutoff : {2.0f, 10.0f, 1000.0f}) {
        float d = vnMeanCutoff(kSigma, cutoff);
        EXPECT_NEAR(vnTailScore(d / (kSigma * 1.25f)), cutoff, cutoff * 0.01f) << cutoff;
    }
    EXPECT_NEAR(vnMeanCutoff(kSigma, 1000), 60.8f, 0.5f);
    EXPECT_FLOAT_EQ(vnMeanCutoff(kSigma, INFINITY), 100.0f);
    EXPECT_TRUE(std::isfinite(vnMeanCutoff(kSigma, NAN)));
}

TEST(VNRunningStatTest, WindowedMeanAndVariance) {
    VNRunningStat stat(3);
    for (double v : {1.0, 2.0, 3.0})
        stat.push(v);
    EXPECT_DOUBLE_EQ(stat.mean(), 2.0);
    EXPECT_DOUBLE_EQ(stat.variance(), 1.0);
    stat.push(10); // 1 leaves the window
    EXPECT_EQ(stat.count(), 3u);
    EXPECT_DOUBLE_EQ(stat.mean(), 5.0);
    EXPECT_NEAR(stat.variance(), 19.0, 1e-9);
    EXPECT_NEAR(stat.meanSquare(), (4 + 9 + 100) / 3.0, 1e-9);
    stat.setWindowSize(1);
    EXPECT_EQ(stat.count(), 1u);
    EXPECT_DOUBLE_EQ(stat.mean(), 10.0);
    EXPECT_DOUBLE_EQ(stat.variance(), 0.0);
}

TEST(VNRunningStatTest, PopClampsTheVarianceAndRefusesAnEmptyStatistic) {
    VNRunningStat stat(10);
    stat.push(0.1);
    stat.push(0.1 + 1e-12);
    stat.pop(0.1 + 1e-12);
    EXPECT_GE(stat.variance(), 0.0);
    // Popping a value that was never pushed cannot drive M2 below 0.
    VNRunningStat drift(10);
    drift.push(5);
    drift.push(5);
    drift.pop(100);
    EXPECT_GE(drift.variance(), 0.0);
    stat.pop(0.1);
    EXPECT_EQ(stat.count(), 0u);
    EXPECT_DOUBLE_EQ(stat.mean(), 0.0);
    EXPECT_THROW(stat.pop(1), Vantle::PlainException);
}
