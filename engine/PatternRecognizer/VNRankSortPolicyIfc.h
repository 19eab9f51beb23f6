#pragma once
// The one interface every candidate sort policy offers, so that the
// taps-to-words stage can hold any of them behind a shared pointer.

#include <vector>

#include "VNAny.h"
#include "VNFoundWord.h"

class VNRankSortPolicyIfc {
public:
    virtual ~VNRankSortPolicyIfc() = default;
    virtual void initParams(const VNAny& params) { (void)params; }
    // Reorders the candidates and removes the ones the policy rejects.
    virtual void sort(std::vector<VNScoredWords>& candidates) = 0;
};
