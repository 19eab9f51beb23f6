#pragma once
// Orders candidates by their blended score, best first, keeps at most three
// two-word matches, and drops candidates whose score fell below 0.

#include "VNRankSortPolicyIfc.h"

class VNBlendSortPolicy : public VNRankSortPolicyIfc {
public:
    void sort(std::vector<VNScoredWords>& candidates) override;

    // The blend order of one pair: true when a goes before b. Not a strict
    // weak ordering over whole lists (see order()), so it is never handed to
    // std::sort.
    static bool blendSort(const VNScoredWords& a, const VNScoredWords& b);
    // Puts a list into the blend order: by score, best first, with every
    // twin that differs only in case moved directly ahead of a capitalised
    // candidate that carries the flag.
    static void order(std::vector<VNScoredWords>& candidates);
};
