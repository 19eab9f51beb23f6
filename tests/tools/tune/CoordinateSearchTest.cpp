// The coordinate search on objectives cheap enough to know their answer.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "CoordinateSearch.h"

namespace vantle::tune {
namespace {

// Points on a grid of 0.01, as rounded table values are.
Point onGrid(const Point& p) {
    Point q = p;
    for (double& x : q)
        x = std::round(x * 100) / 100;
    return q;
}

// A hill with its top at (1.3, -0.7, 0.25).
double hill(const Point& p) {
    const double top[] = {1.3, -0.7, 0.25};
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i)
        sum -= (p[i] - top[i]) * (p[i] - top[i]);
    return sum;
}

TEST(CoordinateSearch, ClimbsToTheTopOfAHill) {
    CoordinateSearch search({0, 0, 0}, CoordinateSearch::axes({0.5, 0.5, 0.5}), onGrid);
    SearchOptions options;
    options.maxEvaluations = 500;
    options.halvings = 6;
    Outcome best = search.run([](const Point& p) { return Evaluation{hill(p), true}; }, options);
    ASSERT_EQ(best.point.size(), 3u);
    EXPECT_NEAR(best.point[0], 1.3, 0.011);
    EXPECT_NEAR(best.point[1], -0.7, 0.011);
    EXPECT_NEAR(best.point[2], 0.25, 0.011);
    EXPECT_DOUBLE_EQ(best.evaluation.objective, hill(best.point));
    EXPECT_LE(best.evaluations, options.maxEvaluations);
}

TEST(CoordinateSearch, NeverKeepsAPointTheConstraintRulesOut) {
    // The hill's top lies beyond x0 <= 0.8; the best allowed point is on
    // that edge.
    CoordinateSearch search({0, 0, 0}, CoordinateSearch::axes({0.5, 0.5, 0.5}), onGrid);
    SearchOptions options;
    options.maxEvaluations = 500;
    options.halvings = 6;
    bool keptRuledOut = false;
    Outcome best = search.run(
        [](const Point& p) { return Evaluation{hill(p), p[0] <= 0.8}; }, options,
        [&](const Step& step) { keptRuledOut |= step.kept && !step.evaluation.feasible; });
    EXPECT_FALSE(keptRuledOut);
    EXPECT_LE(best.point[0], 0.8);
    EXPECT_NEAR(best.point[0], 0.8, 0.07);
    EXPECT_NEAR(best.point[1], -0.7, 0.011);
}

TEST(CoordinateSearch, SameSeedSamePointsEachScoredOnceWithinTheBudget) {
    auto trace = [](uint64_t seed, size_t budget) {
        std::vector<Point> scored;
        CoordinateSearch search({0, 0, 0, 0}, CoordinateSearch::axes({0.3, 0.3, 0.3, 0.3}), onGrid);
        SearchOptions options;
        options.seed = seed;
        options.maxEvaluations = budget;
        Outcome best = search.run(
            [&](const Point& p) {
                scored.push_back(p);
                return Evaluation{hill({p[0], p[1], p[2]}) - p[3] * p[3], true};
            },
            options);
        EXPECT_EQ(best.evaluations, scored.size());
        return scored;
    };
    const std::vector<Point> first = trace(7, 40);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(trace(7, 40), first);
    EXPECT_EQ(std::set<Point>(first.begin(), first.end()).size(), first.size());
    // The seed orders the coordinates: another seed walks another way.
    EXPECT_NE(trace(8, 40), first);
}

TEST(CoordinateSearch, StopsWhenEveryStepIsSpent) {
    // From the top of a hill every step is worse: each direction is tried
    // both ways at its step and at each halving of it, then the search ends.
    // Along a direction where nothing changes the step doubles instead,
    // until the direction is dropped.
    struct Case {
        const char* what;
        double (*objective)(const Point&);
        size_t calls;
    };
    const Case cases[] = {
        {"a peak", [](const Point& p) { return -(p[0] * p[0] + p[1] * p[1]); }, 1 + 2 * 2 * 3},
        {"a ridge along x1", [](const Point& p) { return -p[0] * p[0]; }, 1 + 2 * 3 + 2 * 2},
        {"a plain", [](const Point&) { return 1.0; }, 1 + 2 * 2 * 2},
    };
    for (const Case& c : cases) {
        size_t calls = 0;
        CoordinateSearch search({0, 0}, CoordinateSearch::axes({0.4, 0.4}), onGrid);
        SearchOptions options;
        options.maxEvaluations = 1000;
        options.halvings = 2;
        options.doublings = 1;
        Outcome best = search.run(
            [&](const Point& p) {
                ++calls;
                return Evaluation{c.objective(p), true};
            },
            options);
        EXPECT_EQ(best.point, (Point{0, 0})) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST(CoordinateSearch, LeadingDirectionsGoFirstInEverySweep) {
    // The hill's top lies along the diagonal, which leads.
    std::vector<Direction> directions = CoordinateSearch::axes({0.5, 0.5});
    directions.push_back({{0.5, 0.5}, true});
    std::vector<Point> scored;
    CoordinateSearch search({0, 0}, directions, onGrid);
    SearchOptions options;
    options.maxEvaluations = 4;
    Outcome best = search.run(
        [&](const Point& p) {
            scored.push_back(p);
            return Evaluation{-(p[0] - 1) * (p[0] - 1) - (p[1] - 1) * (p[1] - 1), true};
        },
        options);
    ASSERT_EQ(scored.size(), 4u);
    EXPECT_EQ(scored[1], (Point{0.5, 0.5}));
    EXPECT_EQ(scored[2], (Point{1, 1}));
    EXPECT_EQ(best.point, (Point{1, 1}));
}

} // namespace
} // namespace vantle::tune
