#include "RankerTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "VNLinearWeightRanker.h"

namespace vantle::tune {

namespace {

// The settings can name rows 2 to 19 of the shape tables and 0 to 19 of the
// n-gram weights; a shape table written out loses any row 1 it had, which
// only the built-in tables have, and theirs equal their default rows.
constexpr int kLastRow = 19;
constexpr const char* kShapeWeight = "shapeWeightStandard";
constexpr const char* kTransposition = "transpositionShapeDiscount";
constexpr const char* kSpaceBreak = "spaceBreakShapeDiscount";
constexpr const char* kNGramWeights = "nGramWeights";

// Ranges the search stays in: a shape weight of 0 or 1 would leave one of
// the two scores without any say, and n-gram weights are kept within a
// factor of e^12 of each other.
constexpr double kShapeWeightMin = 0.01;
constexpr double kShapeWeightMax = 0.999;
constexpr double kDiscountMin = 0.1;
constexpr double kDiscountMax = 20;
constexpr double kLogRatioLimit = 12;
constexpr double kWeightFloor = 1e-5;

double roundTo(double value, double unit) {
    return std::round(value / unit) * unit;
}

double roundSignificant(double value, int digits) {
    if (value == 0 || !std::isfinite(value)) return value;
    double magnitude = std::floor(std::log10(std::fabs(value)));
    double scale = std::pow(10.0, digits - 1 - magnitude);
    return std::round(value * scale) / scale;
}

double roundShapeWeight(double d) {
    return std::clamp(roundTo(d, 0.001), kShapeWeightMin, kShapeWeightMax);
}

double roundDiscount(double v) {
    return std::clamp(roundSignificant(v, 3), kDiscountMin, kDiscountMax);
}

// Three weights that sum to one (as the hand-written tables do), from the
// logarithms of the unigram's and the bigram's weight over the trigram's.
// The trigram's weight is what the other two leave, so that the weights
// give back the same ratios: rounding them again changes nothing.
std::array<double, 3> weightsFromRatios(double unigram, double bigram) {
    unigram = std::clamp(unigram, -kLogRatioLimit, kLogRatioLimit);
    bigram = std::clamp(bigram, -kLogRatioLimit, kLogRatioLimit);
    const double sum = std::exp(unigram) + std::exp(bigram) + 1.0;
    std::array<double, 3> w;
    w[0] = std::max(roundSignificant(std::exp(unigram) / sum, 3), kWeightFloor);
    w[1] = std::max(roundSignificant(std::exp(bigram) / sum, 3), kWeightFloor);
    w[2] = std::max(1.0 - w[0] - w[1], kWeightFloor);
    return w;
}

std::array<double, 2> ratiosFromWeights(const std::array<double, 3>& w) {
    auto positive = [](double x) { return std::max(x, kWeightFloor); };
    return {std::log(positive(w[0]) / positive(w[2])), std::log(positive(w[1]) / positive(w[2]))};
}

double logit(double d) {
    return std::log(d / (1 - d));
}

double logistic(double u) {
    return 1 / (1 + std::exp(-u));
}

// Rows 0 and 2..lastRow for a shape table (row 1 cannot be written), 0 and
// 1..lastRow for the n-gram weights, each from the engine's fallback for
// that length; rows beyond lastRow stay when the table has them.
template <typename T>
std::map<int, T> withRows(const std::map<int, T>& table, int firstRow, int lastRow) {
    std::map<int, T> rows;
    for (const auto& [row, value] : table)
        if (row == 0 || (row >= firstRow && row <= kLastRow)) rows[row] = value;
    for (int row = firstRow; row <= lastRow; ++row)
        if (!rows.count(row)) rows[row] = VNLinearWeightRanker::getForWordLength(table, row);
    rows[0] = VNLinearWeightRanker::getForWordLength(table, 0);
    return rows;
}

std::string rowName(const char* table, int row) {
    return std::string(table) + "[" + (row == 0 ? std::string("default") : std::to_string(row)) +
           "]";
}

// Enough digits for every value the search writes, and for a start value
// of a hand-written file.
std::string number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

Json::Value tableJson(const RankerTables::Table& table) {
    Json::Value object(Json::objectValue);
    for (const auto& [row, value] : table)
        object[row == 0 ? std::string("default") : std::to_string(row)] = value;
    return object;
}

} // namespace

RankerTables RankerTables::fromSettings(const Json::Value& settings, int lastRow) {
    if (lastRow < 2 || lastRow > kLastRow)
        throw std::invalid_argument("table rows go up to a length from 2 to 19");
    // The engine's own reading of the settings, with its own fallbacks.
    auto ranker = std::make_shared<VNLinearWeightRanker>();
    if (settings.isObject() && settings.isMember("ranker"))
        VNLinearWeightRanker::initLinearWeightRanker(ranker, settings["ranker"]);
    RankerTables t;
    t.shapeWeight_ = withRows(ranker->shapeWeightStandard(), 2, lastRow);
    t.transposition_ = withRows(ranker->transpositionShapeDiscount(), 2, lastRow);
    t.spaceBreak_ = withRows(ranker->spaceBreakShapeDiscount(), 2, lastRow);
    t.nGramWeights_ = withRows(ranker->nGramWeights(), 1, lastRow);
    return t;
}

Json::Value RankerTables::tablesJson() const {
    Json::Value ranker(Json::objectValue);
    ranker[kShapeWeight] = tableJson(shapeWeight_);
    ranker[kTransposition] = tableJson(transposition_);
    ranker[kSpaceBreak] = tableJson(spaceBreak_);
    Json::Value weights(Json::objectValue);
    for (const auto& [row, w] : nGramWeights_) {
        Json::Value triple(Json::arrayValue);
        for (double x : w)
            triple.append(x);
        weights[row == 0 ? std::string("default") : std::to_string(row)] = triple;
    }
    ranker[kNGramWeights] = weights;
    return ranker;
}

Json::Value RankerTables::applyTo(const Json::Value& settings) const {
    Json::Value result = settings.isObject() ? settings : Json::Value(Json::objectValue);
    Json::Value& ranker = result["ranker"];
    if (!ranker.isObject()) ranker = Json::Value(Json::objectValue);
    if (!ranker.isMember("type")) ranker["type"] = "LinearWeight";
    Json::Value tables = tablesJson();
    for (const std::string& key : tables.getMemberNames())
        ranker[key] = tables[key];
    return result;
}

std::vector<double> RankerTables::coordinates() const {
    std::vector<double> x;
    for (const auto& [row, d] : shapeWeight_)
        x.push_back(logit(d));
    for (const Table* table : {&transposition_, &spaceBreak_})
        for (const auto& [row, v] : *table)
            x.push_back(std::log(v));
    for (const auto& [row, w] : nGramWeights_) {
        auto ratios = ratiosFromWeights(w);
        x.push_back(ratios[0]);
        x.push_back(ratios[1]);
    }
    return x;
}

void RankerTables::setCoordinates(const std::vector<double>& point) {
    const std::vector<double> current = coordinates();
    if (point.size() != current.size())
        throw std::invalid_argument("a point of the wrong dimension for these tables");
    // Only the values that move are rounded, so that a step of one
    // coordinate changes nothing else (the start may hold values finer than
    // the rounding).
    auto moved = [&](size_t i) { return point[i] != current[i]; };
    size_t i = 0;
    for (auto& [row, d] : shapeWeight_) {
        if (moved(i)) d = roundShapeWeight(logistic(point[i]));
        ++i;
    }
    for (Table* table : {&transposition_, &spaceBreak_}) {
        for (auto& [row, v] : *table) {
            if (moved(i)) v = roundDiscount(std::exp(point[i]));
            ++i;
        }
    }
    for (auto& [row, w] : nGramWeights_) {
        if (moved(i) || moved(i + 1)) w = weightsFromRatios(point[i], point[i + 1]);
        i += 2;
    }
}

std::vector<double> RankerTables::coordinateSteps() const {
    std::vector<double> steps;
    steps.insert(steps.end(), shapeWeight_.size(), 0.4);
    steps.insert(steps.end(), transposition_.size() + spaceBreak_.size(), 0.3);
    steps.insert(steps.end(), 2 * nGramWeights_.size(), 1.0);
    return steps;
}

namespace {
// The whole-table directions, in the order directions() gives them.
constexpr const char* kGroupNames[] = {
    "shapeWeightStandard, every row", "transpositionShapeDiscount, every row",
    "spaceBreakShapeDiscount, every row", "nGramWeights, every row's unigram",
    "nGramWeights, every row's bigram"};
constexpr size_t kGroups = std::size(kGroupNames);
} // namespace

std::vector<Direction> RankerTables::directions() const {
    const std::vector<double> steps = coordinateSteps();
    const size_t n = steps.size();
    const size_t shape = shapeWeight_.size();
    const size_t transposition = transposition_.size();
    const size_t spaceBreak = spaceBreak_.size();
    std::vector<Direction> directions;
    auto group = [&](size_t first, size_t count, size_t stride) {
        Direction d{Point(n, 0.0), true};
        for (size_t k = 0; k < count; ++k)
            d.delta[first + k * stride] = steps[first + k * stride];
        directions.push_back(std::move(d));
    };
    group(0, shape, 1);
    group(shape, transposition, 1);
    group(shape + transposition, spaceBreak, 1);
    const size_t weights = shape + transposition + spaceBreak;
    group(weights, nGramWeights_.size(), 2);
    group(weights + 1, nGramWeights_.size(), 2);
    for (Direction& axis : CoordinateSearch::axes(steps))
        directions.push_back(std::move(axis));
    return directions;
}

std::string RankerTables::describeDirection(size_t direction) const {
    if (direction >= kGroups) return describeRow(direction - kGroups);
    // The group's default row stands for it.
    const size_t defaultRow[] = {0, shapeWeight_.size(),
                                 shapeWeight_.size() + transposition_.size(),
                                 shapeWeight_.size() + transposition_.size() + spaceBreak_.size(),
                                 shapeWeight_.size() + transposition_.size() + spaceBreak_.size()};
    std::string row = describeRow(defaultRow[direction]);
    return std::string(kGroupNames[direction]) + ": " + row.substr(row.find('[') );
}

std::string RankerTables::tablesText() const {
    auto key = [](int row) {
        return "\"" + (row == 0 ? std::string("default") : std::to_string(row)) + "\"";
    };
    auto weights = [](const std::array<double, 3>& w) {
        return "[" + number(w[0]) + ", " + number(w[1]) + ", " + number(w[2]) + "]";
    };
    std::string text;
    for (auto [name, table] : {std::pair{kShapeWeight, &shapeWeight_},
                               std::pair{kTransposition, &transposition_},
                               std::pair{kSpaceBreak, &spaceBreak_}}) {
        text += "\"" + std::string(name) + "\": {\n  ";
        // std::map puts row 0, the default, first.
        for (auto row = table->begin(); row != table->end(); ++row)
            text += (row == table->begin() ? "" : ", ") + key(row->first) + ": " +
                    number(row->second);
        text += "\n},\n";
    }
    text += "\"" + std::string(kNGramWeights) + "\": {\n";
    for (auto row = nGramWeights_.begin(); row != nGramWeights_.end(); ++row)
        text += "  " + key(row->first) + ": " + weights(row->second) +
                (std::next(row) == nGramWeights_.end() ? "\n" : ",\n");
    return text + "}\n";
}

std::string RankerTables::describeRow(size_t coordinate) const {
    size_t i = coordinate;
    for (auto [name, table] : {std::pair{kShapeWeight, &shapeWeight_},
                               std::pair{kTransposition, &transposition_},
                               std::pair{kSpaceBreak, &spaceBreak_}}) {
        if (i < table->size()) {
            auto row = std::next(table->begin(), static_cast<long>(i));
            return rowName(name, row->first) + " = " + number(row->second);
        }
        i -= table->size();
    }
    if (i / 2 >= nGramWeights_.size()) return "?";
    auto row = std::next(nGramWeights_.begin(), static_cast<long>(i / 2));
    return rowName(kNGramWeights, row->first) + " = [" + number(row->second[0]) + ", " +
           number(row->second[1]) + ", " + number(row->second[2]) + "]";
}

} // namespace vantle::tune
