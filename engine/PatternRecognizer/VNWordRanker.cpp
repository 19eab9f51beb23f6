#include "VNWordRanker.h"

#include "VNRankSortPolicyIfc.h"

VNWordRanker::VNWordRanker() : models_(3) {}
VNWordRanker::~VNWordRanker() = default;

void VNWordRanker::reset() {
    candidates_.clear();
    contextWords_.clear();
}

void VNWordRanker::setSortPolicy(std::shared_ptr<VNRankSortPolicyIfc> policy) {
    sortPolicy_ = std::move(policy);
}

void VNWordRanker::calcContextProb(const VNUnicodeString& word,
                                   std::array<double, 3>& probabilities) {
    std::vector<VNUnicodeString> words;
    words.reserve(3);
    for (const auto* list : {&context_, &contextWords_})
        words.insert(words.end(), list->begin(), list->end());
    if (words.size() > 2) words.erase(words.begin(), words.end() - 2);
    words.push_back(word);
    for (size_t i = 0; i < probabilities.size(); ++i)
        probabilities[i] = i < models_.size() && models_[i] ? models_[i]->prob(words) : 0.0;
}

void VNWordRanker::calcContextProbOfUnseen(std::array<double, 3>& probabilities) {
    for (size_t i = 0; i < probabilities.size(); ++i)
        probabilities[i] = i < models_.size() && models_[i] ? models_[i]->probOfUnseen() : 0.0;
}
