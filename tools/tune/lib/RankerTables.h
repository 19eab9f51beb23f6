#pragma once
// The ranker tables that vantle-tune searches, as the engine reads them from
// a pack's settings, and as a point in the search space: one coordinate per
// table row (two per row of n-gram weights), on a scale where equal steps
// mean comparable changes. Values are rounded to what the settings file
// will hold, so that a setting scored is exactly the setting written.
//
//   RankerTables tables = RankerTables::fromSettings(settings);
//   std::vector<double> x = tables.coordinates();
//   x[3] += tables.coordinateSteps()[3];
//   tables.setCoordinates(x);              // rounds
//   Json::Value fitted = tables.applyTo(settings);

#include <array>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "CoordinateSearch.h"

namespace vantle::tune {

class RankerTables {
public:
    using Table = std::map<int, double>;
    using WeightsTable = std::map<int, std::array<double, 3>>;

    // The tables the engine uses with these settings (the built-in ones where
    // the settings give none, or give them malformed), with rows added from
    // the default row for every length up to lastRow that has none of its
    // own, so that the search can move them apart. Row 0 is the default row.
    static RankerTables fromSettings(const Json::Value& settings, int lastRow = 8);

    // The settings with the "ranker" object's four searched tables replaced
    // by these; every other member stays as it was.
    Json::Value applyTo(const Json::Value& settings) const;
    // The "ranker" object's searched tables alone.
    Json::Value tablesJson() const;
    // The same as members of a "ranker" object in a settings file, one line
    // a table (a line a row for the n-gram weights), default row first.
    std::string tablesText() const;

    std::vector<double> coordinates() const;
    // Takes the point: each value whose coordinate moved is rounded as the
    // settings will hold it and kept inside its range; coordinates() then
    // gives the rounded point.
    void setCoordinates(const std::vector<double>& point);
    // A first step for each coordinate: about a tenth of a shape weight's
    // room, a third of a discount, a factor of e between n-gram weights.
    std::vector<double> coordinateSteps() const;
    // The directions to search: first one for each table as a whole (the
    // n-gram weights have two, the unigram's and the bigram's share), which
    // lead each sweep, then one for each coordinate.
    std::vector<Direction> directions() const;
    // What a step along a direction changed, with the values in these
    // tables: "nGramWeights, every row's unigram: default = [0.1, 0.3, 0.6]".
    std::string describeDirection(size_t direction) const;
    // The row a coordinate belongs to, with its value(s) in these tables:
    // "shapeWeightStandard[3] = 0.861", "nGramWeights[2] = [0.001, 0.3, 0.699]".
    std::string describeRow(size_t coordinate) const;

    const Table& shapeWeight() const { return shapeWeight_; }
    const Table& transposition() const { return transposition_; }
    const Table& spaceBreak() const { return spaceBreak_; }
    const WeightsTable& nGramWeights() const { return nGramWeights_; }

private:
    Table shapeWeight_;
    Table transposition_;
    Table spaceBreak_;
    WeightsTable nGramWeights_;
};

} // namespace vantle::tune
