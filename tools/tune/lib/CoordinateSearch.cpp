/*
 * Climbs from a start point by stepping along fixed directions, scoring each new snapped point
 * through a callback. The constructor checks that the directions fit the start, and run() does the
 * rest: it remembers the scored points and, for each direction, its step scale, its halvings and
 * doublings, and the way that last helped. All of that is local to run(), so a second call begins
 * again from the same start.
 */
#include "CoordinateSearch.h"

#include <stdexcept>
#include <utility>

#include "Typist.h"

namespace vantle::tune {

CoordinateSearch::CoordinateSearch(Point start, std::vector<Direction> directions,
                                   std::function<Point(const Point&)> snap)
    : start_(std::move(start)), directions_(std::move(directions)), snap_(std::move(snap)) {
    // run() indexes each delta by coordinate without a bounds test, so a mismatch has to be caught
    // here.
    for (const Direction& d : directions_)
        if (d.delta.size() != start_.size())
            throw std::invalid_argument("a direction of the wrong dimension");
}

// Each direction is zero except at its own coordinate: steps {0.4, 0.3} give {0.4, 0} and {0,
// 0.3}.
std::vector<Direction> CoordinateSearch::axes(const std::vector<double>& steps) {
    std::vector<Direction> directions;
    for (size_t i = 0; i < steps.size(); ++i) {
        Direction d;
        d.delta.assign(steps.size(), 0.0);
        d.delta[i] = steps[i];
        directions.push_back(std::move(d));
    }
    return directions;
}

Outcome CoordinateSearch::run(const std::function<Evaluation(const Point&)>& evaluate,
                              const SearchOptions& options,
                              const std::function<void(const Step&)>& progress) {
    std::map<Point, Evaluation> scored;
    Outcome best;
    // The start is scored before the limit is looked at, so even maxEvaluations = 0 costs one
    // evaluation.
    best.point = snap_(start_);
    best.evaluation = evaluate(best.point);
    scored.emplace(best.point, best.evaluation);
    best.evaluations = 1;
    if (progress) progress({best.point, -1, best.evaluation, true, best.evaluation, 1});

    const size_t n = directions_.size();
    std::vector<double> scale(n, 1.0);
    std::vector<int> halved(n, 0);
    std::vector<int> doubled(n, 0);
    std::vector<int> preferred(n, +1);
    // The shuffle is the tools' own generator, so the order is the same
    // wherever the search runs.
    vantle::tools::TapNoise random(options.seed);

    for (;;) {
        std::vector<size_t> order;
        std::vector<size_t> rest;
        for (size_t i = 0; i < n; ++i)
            (directions_[i].leading ? order : rest).push_back(i);
        // A Fisher-Yates shuffle of the other directions; the leading ones keep their index order.
        for (size_t i = rest.size(); i > 1; --i)
            std::swap(rest[i - 1], rest[random.next() % i]);
        order.insert(order.end(), rest.begin(), rest.end());

        bool active = false;
        for (size_t i : order) {
            // With halvings = 3 and no doubling, a failing direction is tried at scales 1, 1/2,
            // 1/4 and 1/8; the fourth halving spends it.
            if (halved[i] > options.halvings) continue;
            active = true;
            bool improved = false;
            int unchanged = 0; // ways that were scored and changed nothing
            // Both ways are read before the loop starts, so updating preferred[i] inside it only
            // affects later sweeps.
            for (int way : {preferred[i], -preferred[i]}) {
                for (;;) {
                    Point candidate = best.point;
                    for (size_t k = 0; k < candidate.size(); ++k)
                        candidate[k] += way * scale[i] * directions_[i].delta[k];
                    candidate = snap_(candidate);
                    // A point seen before was no better than the best of its
                    // time, and the best has only risen since.
                    if (candidate == best.point || scored.count(candidate)) break;
                    if (best.evaluations >= options.maxEvaluations) return best;
                    Evaluation e = evaluate(candidate);
                    scored.emplace(candidate, e);
                    ++best.evaluations;
                    const bool better = e.feasible && e.objective > best.evaluation.objective;
                    if (!better && e.feasible == best.evaluation.feasible &&
                        e.objective == best.evaluation.objective)
                        ++unchanged;
                    if (better) {
                        best.point = candidate;
                        best.evaluation = e;
                    }
                    if (progress)
                        progress({candidate, static_cast<int>(i), e, better, best.evaluation,
                                  best.evaluations});
                    if (!better) break;
                    improved = true;
                    preferred[i] = way;
                }
                if (improved) break;
            }
            if (improved) continue;
            // Without an improvement each way scores at most one point, so 2 means both were new
            // and equalled the best. A way that ended on a known point is not counted, and the
            // step is then halved.
            if (unchanged == 2) {
                // The objective is flat here: a longer step may reach where
                // it is not; a direction that stays flat is left alone.
                if (doubled[i]++ < options.doublings && halved[i] == 0) {
                    scale[i] *= 2;
                } else {
                    halved[i] = options.halvings + 1;
                }
            } else {
                scale[i] /= 2;
                ++halved[i];
            }
        }
        if (!active) return best;
    }
}

} // namespace vantle::tune
