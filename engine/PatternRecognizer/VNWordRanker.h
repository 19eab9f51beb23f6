#pragma once
// A ranker gives every candidate of a request one blended score from its
// shape score and the probabilities of its words after the words before them,
// then lets its sort policy order the list.

#include <array>
#include <memory>
#include <vector>

#include "VNAny.h"
#include "VNContextProbabilityIfc.h"
#include "VNFoundWord.h"
#include "VNUnicodeString.h"

class VNRankSortPolicyIfc;

class VNWordRanker {
public:
    VNWordRanker();
    virtual ~VNWordRanker();
    VNWordRanker(const VNWordRanker&) = delete;
    VNWordRanker& operator=(const VNWordRanker&) = delete;

    // wordLength: the number of taps of the request.
    virtual void rank(int wordLength) = 0;
    virtual void initParams(const VNAny& params) { (void)params; }
    // Clears the candidates and the context words pushed while ranking.
    virtual void reset();

    // The models of order 1, 2 and 3, in that order; an empty slot gives 0.
    std::vector<std::shared_ptr<VNContextProbabilityIfc>>& models() { return models_; }

    // The words before the request, oldest first; the last two are used.
    void setContext(std::vector<VNUnicodeString> words) { context_ = std::move(words); }
    const std::vector<VNUnicodeString>& context() const { return context_; }

    std::vector<VNScoredWords>& candidates() { return candidates_; }
    void addCandidate(const VNScoredWords& candidate) { candidates_.push_back(candidate); }

    void setSortPolicy(std::shared_ptr<VNRankSortPolicyIfc> policy);
    const std::shared_ptr<VNRankSortPolicyIfc>& sortPolicy() const { return sortPolicy_; }

    // Mirrors of the recognizer's switches; ranking does not read them.
    void setSpaceBreaksEnabled(bool on) { spaceBreaksEnabled_ = on; }
    bool getSpaceBreaksEnabled() const { return spaceBreaksEnabled_; }
    void setMissingTapsEnabled(bool on) { missingTapsEnabled_ = on; }
    bool getMissingTapsEnabled() const { return missingTapsEnabled_; }

    // [unigram, bigram, trigram] probabilities of word after the context
    // (the request's context followed by the words pushed so far).
    void calcContextProb(const VNUnicodeString& word, std::array<double, 3>& probabilities);
    void calcContextProbOfUnseen(std::array<double, 3>& probabilities);

protected:
    std::vector<std::shared_ptr<VNContextProbabilityIfc>> models_;
    std::vector<VNUnicodeString> context_;
    std::vector<VNScoredWords> candidates_;
    std::shared_ptr<VNRankSortPolicyIfc> sortPolicy_;
    // Earlier words of the candidate being ranked; emptied for each candidate.
    std::vector<VNUnicodeString> contextWords_;
    bool spaceBreaksEnabled_ = false;
    bool missingTapsEnabled_ = false;
};
