#include "VNBlendSortPolicy.h"

#include <algorithm>

namespace {

bool flaggedCapital(const VNScoredWords& w) {
    return vnHasBlendFlag(w.flag1) && !w.word.empty() && w.word.isGraphemeAtIndexUpperCase(0);
}

} // namespace

bool VNBlendSortPolicy::blendSort(const VNScoredWords& a, const VNScoredWords& b) {
    if (!(a.word.lowerCaseString() == b.word.lowerCaseString())) return a.blended() > b.blended();
    bool aFlag = vnHasBlendFlag(a.flag1), bFlag = vnHasBlendFlag(b.flag1);
    if (!aFlag && !bFlag) return a.blended() > b.blended();
    if (flaggedCapital(a)) return false;
    return flaggedCapital(b) || a.blended() > b.blended();
}

// The pairwise rule mixes two criteria (score across words, case within one
// word) and can form cycles ("Rome" flagged 1.0, "home" 0.7, "rome" 0.5), so
// sorting with it directly is undefined. Instead: a stable sort by score,
// then each flagged capitalised word lets its twins step in front of it. The
// result satisfies the pairwise rule for every pair it can satisfy.
void VNBlendSortPolicy::order(std::vector<VNScoredWords>& candidates) {
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const VNScoredWords& a, const VNScoredWords& b) { return a.blended() > b.blended(); });
    std::vector<VNUnicodeString> lower;
    lower.reserve(candidates.size());
    for (const VNScoredWords& c : candidates)
        lower.push_back(c.word.lowerCaseString());
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!flaggedCapital(candidates[i])) continue;
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            if (!(lower[j] == lower[i]) || flaggedCapital(candidates[j])) continue;
            std::rotate(candidates.begin() + long(i), candidates.begin() + long(j),
                        candidates.begin() + long(j) + 1);
            std::rotate(lower.begin() + long(i), lower.begin() + long(j),
                        lower.begin() + long(j) + 1);
            ++i; // the flagged word moved one place on; look for further twins
        }
    }
}

void VNBlendSortPolicy::sort(std::vector<VNScoredWords>& candidates) {
    if (candidates.size() <= 1) return;
    order(candidates);
    int twoWord = 0;
    for (VNScoredWords& c : candidates)
        if (c.wordCount == 2 && ++twoWord > 3) c.setBlended(-1);
    order(candidates);
    while (!candidates.empty() && candidates.back().blended() < 0)
        candidates.pop_back();
}
