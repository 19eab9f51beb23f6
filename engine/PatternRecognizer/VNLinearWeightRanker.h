#pragma once
// The ranker in use: a linear blend of the shape score and the three n-gram
// probabilities, weighted by tables keyed by word length (row 0 is the
// default row), which the "ranker" object of the engine settings can replace.

#include <array>
#include <map>
#include <memory>

#include <json/value.h>

#include "VNWordRanker.h"

class VNLinearWeightRanker : public VNWordRanker {
public:
    using Table = std::map<int, double>;
    using WeightsTable = std::map<int, std::array<double, 3>>;

    // Made with the default tables.
    VNLinearWeightRanker();

    // Reads the tables of the settings' "ranker" object into ranker when it is
    // a linear-weight ranker. A table that is given is rebuilt from its
    // "default" member (row 0; without one the built-in row 0 stays) and its
    // members "2" to "19"; "nGramWeights" rows are set from "default" and "0"
    // to "19", each three numbers. A value of the wrong JSON type puts every
    // table back to its defaults.
    static void initLinearWeightRanker(const std::shared_ptr<VNWordRanker>& ranker,
                                       const Json::Value& settings);

    void initDefaultParamValues();
    // Takes any of the five tables from the bundle, under its settings key
    // ("shapeWeightStandard", ..., "nGramWeights"), as a Table (a WeightsTable
    // for "nGramWeights"); an entry of another type is ignored.
    void initParams(const VNAny& params) override;

    void rank(int wordLength) override;

    double getShapeWeight(int length) const { return getForWordLength(shapeWeight_, length); }
    // The row for length, else row 0, else 0.
    static double getForWordLength(const Table& table, int length);
    static std::array<double, 3> getForWordLength(const WeightsTable& table, int length);

    Table& shapeWeightStandard() { return shapeWeight_; }
    Table& missTapShapeDiscount() { return missTap_; }
    Table& transpositionShapeDiscount() { return transposition_; }
    Table& spaceBreakShapeDiscount() { return spaceBreak_; }
    WeightsTable& nGramWeights() { return nGramWeights_; }

private:
    Table shapeWeight_;
    Table missTap_;
    Table transposition_;
    Table spaceBreak_;
    WeightsTable nGramWeights_;
};
