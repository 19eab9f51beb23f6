#pragma once
// A deterministic pattern search for a costly objective that may also rule
// a point out (a constraint). It moves along a fixed set of directions,
// usually one per coordinate plus a few that move groups of coordinates
// together. Sweep after sweep, the leading directions first and then the
// others in an order the seed shuffles anew each time, each direction is
// stepped forwards and backwards; a step that improves is kept and repeated
// while it keeps improving, and a direction where neither way helps has its
// step halved. A direction is tried at its first step and at `halvings`
// halvings of it. Where a step either way changes nothing at all, a
// smaller one would not either: the step is doubled instead, up to
// `doublings` times, and a direction that stays flat is dropped. The search
// ends when every direction is spent or the evaluations run out.
//
//   CoordinateSearch search(start, directions, snap);
//   Outcome best = search.run([](const Point& x) { return score(x); }, options);

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantle::tune {

using Point = std::vector<double>;

// One step along a direction moves the point by delta.
struct Direction {
    Point delta;
    bool leading = false;
};

struct Evaluation {
    double objective = 0; // higher is better
    bool feasible = true;
};

struct SearchOptions {
    uint64_t seed = 1;
    size_t maxEvaluations = 200; // the start's included
    int halvings = 3;
    int doublings = 2;
};

struct Outcome {
    Point point;
    Evaluation evaluation;
    size_t evaluations = 0; // distinct points scored
};

// What the search reports after each evaluation: the point, the direction
// it was reached along (-1 for the start), its evaluation, whether it was
// kept, and the best so far.
struct Step {
    const Point& point;
    int direction;
    const Evaluation& evaluation;
    bool kept;
    const Evaluation& best;
    size_t evaluations;
};

class CoordinateSearch {
public:
    // snap turns any point into the nearest point the objective can take
    // (rounded values within their ranges); two points that snap alike are
    // the same point and are scored once.
    CoordinateSearch(Point start, std::vector<Direction> directions,
                     std::function<Point(const Point&)> snap);

    // One direction along each coordinate, with these first steps.
    static std::vector<Direction> axes(const std::vector<double>& steps);

    Outcome run(const std::function<Evaluation(const Point&)>& evaluate,
                const SearchOptions& options,
                const std::function<void(const Step&)>& progress = nullptr);

private:
    Point start_;
    std::vector<Direction> directions_;
    std::function<Point(const Point&)> snap_;
};

} // namespace vantle::tune
