#pragma once
// Maximum-likelihood n-gram probabilities of order 1, 2 and 3, and the base
// of the Kneser-Ney models: the vocabulary size V and the facade over the
// model's own context map.

#include <cstdint>
#include <memory>
#include <vector>

#include "VNContextProbabilityIfc.h"
#include "VNNGramContextMapFascade.h"

template <int N> class VNNGramProbability : public VNContextProbabilityIfc {
    static_assert(N >= 1 && N <= 3, "n-gram models exist for orders 1 to 3");

public:
    double prob(const std::vector<VNUnicodeString>& words) override;
    double probOfUnseen() override;
    // Attaches the map. A map whose file is missing (never loaded) switches
    // the model off: prob and probOfUnseen then give 0. A loaded map must
    // count its distinct n-grams, or every unseen probability would be 1/0:
    // PlainException otherwise.
    void setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) override;

    // The owner sets V to the number of distinct unigrams. While V is 0 the
    // 1/V terms are 0.
    void setVocabularySize(uint64_t v) { V_ = v; }
    uint64_t vocabularySize() const { return V_; }
    const VNNGramContextMapFascade& fascade() const { return fascade_; }
    bool isDisabled() const { return disabled_; }

    // The n - 1 words before the last one, joined by single spaces.
    static VNUnicodeString phrasePrefix(const std::vector<VNUnicodeString>& words, size_t n);
    // The last N words joined by single spaces.
    static VNUnicodeString trimPhrase(const std::vector<VNUnicodeString>& words);

protected:
    double inverseVocabulary() const { return V_ == 0 ? 0.0 : 1.0 / double(V_); }

    uint64_t V_ = 0;
    VNNGramContextMapFascade fascade_;
    bool disabled_ = false;
};

// words[from, to) joined by single spaces.
VNUnicodeString vnJoinWords(const std::vector<VNUnicodeString>& words, size_t from, size_t to);

extern template class VNNGramProbability<1>;
extern template class VNNGramProbability<2>;
extern template class VNNGramProbability<3>;
