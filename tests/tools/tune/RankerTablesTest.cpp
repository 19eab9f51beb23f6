// The searched tables: read as the engine reads them, written so that the
// engine reads back exactly what was scored.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <json/reader.h>

#include "RankerTables.h"
#include "VNLinearWeightRanker.h"

namespace vantle::tune {
namespace {

Json::Value parse(const std::string& text) {
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

// What the engine's ranker uses for each word length after reading the
// settings.
struct EngineTables {
    std::vector<double> shape, transposition, spaceBreak, missTap;
    std::vector<std::array<double, 3>> weights;
    bool operator==(const EngineTables&) const = default;
};

EngineTables engineReading(const Json::Value& settings) {
    auto ranker = std::make_shared<VNLinearWeightRanker>();
    if (settings.isMember("ranker"))
        VNLinearWeightRanker::initLinearWeightRanker(ranker, settings["ranker"]);
    EngineTables t;
    for (int length = 0; length <= 24; ++length) {
        t.shape.push_back(VNLinearWeightRanker::getForWordLength(ranker->shapeWeightStandard(), length));
        t.transposition.push_back(
            VNLinearWeightRanker::getForWordLength(ranker->transpositionShapeDiscount(), length));
        t.spaceBreak.push_back(
            VNLinearWeightRanker::getForWordLength(ranker->spaceBreakShapeDiscount(), length));
        t.missTap.push_back(
            VNLinearWeightRanker::getForWordLength(ranker->missTapShapeDiscount(), length));
        t.weights.push_back(VNLinearWeightRanker::getForWordLength(ranker->nGramWeights(), length));
    }
    return t;
}

const char* const kHandWritten = R"({
  "usesCaps": "true",
  "ranker": {
    "type": "LinearWeight",
    "shapeWeightStandard": {"default": 0.94, "2": 0.88, "3": 0.84, "12": 0.7},
    "transpositionShapeDiscount": {"default": 1.75, "2": 3.75},
    "missTapShapeDiscount": {"default": 1.1},
    "nGramWeights": {"default": [0.0001, 0.01, 0.9899], "2": [0.0001, 0.5, 0.4999]}
  },
  "backoffThreshold": {"singleWord": 100.0}
})";

TEST(RankerTables, WrittenBackTheEngineReadsTheSameTables) {
    // From hand-written tables, from the built-in ones (no "ranker"), and
    // from malformed ones (which the engine replaces by the built-in ones).
    for (const char* text :
         {kHandWritten, R"({"usesCaps": "false"})",
          R"({"ranker": {"type": "LinearWeight", "nGramWeights": {"default": [1, 2]}}})"}) {
        const Json::Value settings = parse(text);
        const RankerTables tables = RankerTables::fromSettings(settings);
        const Json::Value written = tables.applyTo(settings);
        EXPECT_EQ(engineReading(written), engineReading(settings)) << text;
        EXPECT_EQ(written["ranker"]["type"].asString(), "LinearWeight") << text;
        // Other members and the tables that are not searched stay.
        for (const std::string& key : settings.getMemberNames()) {
            if (key == "ranker") continue;
            EXPECT_EQ(written[key], settings[key]) << key;
        }
        if (settings["ranker"].isMember("missTapShapeDiscount")) {
            EXPECT_EQ(written["ranker"]["missTapShapeDiscount"],
                      settings["ranker"]["missTapShapeDiscount"]);
        }
    }
}

TEST(RankerTables, EveryLengthUpToTheLastRowGetsARowOfItsOwn) {
    const RankerTables tables = RankerTables::fromSettings(parse(kHandWritten), 6);
    std::vector<int> rows;
    for (const auto& [row, value] : tables.shapeWeight())
        rows.push_back(row);
    // Rows 2..6 and the default, and row 12 that the settings gave.
    EXPECT_EQ(rows, (std::vector<int>{0, 2, 3, 4, 5, 6, 12}));
    EXPECT_DOUBLE_EQ(tables.shapeWeight().at(5), 0.94);
    EXPECT_EQ(tables.nGramWeights().size(), 7u); // default and 1..6
    EXPECT_EQ(tables.coordinates().size(), tables.coordinateSteps().size());
}

TEST(RankerTables, AStepRoundsOnlyTheValueThatMoved) {
    RankerTables tables = RankerTables::fromSettings(parse(kHandWritten));
    const Point start = tables.coordinates();
    // Coordinates: shape rows, transposition rows, space-break rows, then
    // two for each n-gram row (the default row first).
    const size_t shapeRows = tables.shapeWeight().size();
    const size_t firstWeights =
        shapeRows + tables.transposition().size() + tables.spaceBreak().size();
    Point moved = start;
    moved[1] += 0.4;                // shape weight of length 2
    moved[firstWeights] += 2.3;     // unigram weight of the default row
    tables.setCoordinates(moved);

    const double d = tables.shapeWeight().at(2);
    EXPECT_GT(d, 0.88);
    EXPECT_LT(d, 0.999);
    EXPECT_DOUBLE_EQ(d, std::round(d * 1000) / 1000);
    // Untouched rows keep their finer values.
    EXPECT_DOUBLE_EQ(tables.shapeWeight().at(3), 0.84);
    EXPECT_DOUBLE_EQ(tables.nGramWeights().at(2)[2], 0.4999);
    const auto& w = tables.nGramWeights().at(0);
    EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-9);
    EXPECT_NEAR(w[0] / w[2], 0.0001 / 0.9899 * std::exp(2.3), 0.0001 * std::exp(2.3) * 0.01);
}

TEST(RankerTables, RoundedPointsStayWhereTheyAre) {
    // The search takes a step, rounds the point and scores the tables of
    // the rounded point: rounding it again must not move it.
    const RankerTables start = RankerTables::fromSettings(parse(kHandWritten));
    const Point origin = start.coordinates();
    const std::vector<double> steps = start.coordinateSteps();
    uint64_t state = 23;
    auto uniform = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int trial = 0; trial < 200; ++trial) {
        Point p = origin;
        for (size_t i = 0; i < p.size(); ++i)
            p[i] += (uniform() * 8 - 4) * steps[i];
        RankerTables once = start;
        once.setCoordinates(p);
        RankerTables twice = start;
        twice.setCoordinates(once.coordinates());
        ASSERT_EQ(twice.tablesJson(), once.tablesJson()) << "trial " << trial;
        for (const auto& [row, w] : once.nGramWeights())
            EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-9) << row;
    }
}

TEST(RankerTables, ValuesStayWithinTheirRanges) {
    RankerTables tables = RankerTables::fromSettings(parse(kHandWritten));
    Point far = tables.coordinates();
    for (size_t i = 0; i < far.size(); ++i)
        far[i] += i % 2 ? 60.0 : -60.0;
    tables.setCoordinates(far);
    for (const auto& [row, d] : tables.shapeWeight()) {
        EXPECT_GT(d, 0) << row;
        EXPECT_LT(d, 1) << row;
    }
    for (const auto* table : {&tables.transposition(), &tables.spaceBreak()})
        for (const auto& [row, v] : *table)
            EXPECT_TRUE(v >= 0.1 && v <= 20) << row << ": " << v;
    for (const auto& [row, w] : tables.nGramWeights())
        for (double x : w)
            EXPECT_TRUE(x > 0 && x <= 1) << row << ": " << x;
}

} // namespace
} // namespace vantle::tune
