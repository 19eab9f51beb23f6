#pragma once
// The final sort policy of the taps-to-words stage. Its bounding-box rule is
// not defined yet, so it orders candidates exactly as the blend sort does; it
// already keeps its named parameters, the ranker whose shape weights the rule
// will read, and the typed letters and statistics the stage reads back.

#include <cstdint>
#include <memory>

#include <json/value.h>

#include "VNBlendSortPolicy.h"
#include "VNUnicodeString.h"

class VNWordRanker;

class VNBBoxSortPolicy : public VNRankSortPolicyIfc {
public:
    VNBBoxSortPolicy();

    void initParams(const VNAny& params) override { params_ = params; }
    void sort(std::vector<VNScoredWords>& candidates) override;

    // Takes the members of the "boundingBox" settings subtree as the policy's
    // named parameters (each kept as its JSON value).
    static void initBoxSortPolicy(const std::shared_ptr<VNBBoxSortPolicy>& policy,
                                  const Json::Value& settings);

    const VNAny& params() const { return params_; }
    void setRanker(std::shared_ptr<VNWordRanker> ranker) { ranker_ = std::move(ranker); }
    const std::shared_ptr<VNWordRanker>& ranker() const { return ranker_; }
    void setTypedLetters(const VNUnicodeString& letters) { typedLetters_ = letters; }
    const VNUnicodeString& typedLetters() const { return typedLetters_; }

    // Statistics of the last sort: the score gap between the first two
    // candidates and the area of their boxes. Without a box rule there is
    // nothing to measure, and both stay 0.
    uint64_t scoreGapStat() const { return scoreGapStat_; }
    uint64_t areaStat() const { return areaStat_; }

private:
    VNAny params_;
    std::shared_ptr<VNRankSortPolicyIfc> fallback_;
    std::shared_ptr<VNWordRanker> ranker_;
    VNUnicodeString typedLetters_;
    uint64_t scoreGapStat_ = 0;
    uint64_t areaStat_ = 0;
};
