/*
 * Turns the n-gram counts of a context map into probabilities. setContextMap decides whether the
 * model is switched on; prob then divides the count of the whole phrase by the count of its
 * leading words, and falls back to 1/V when a count is missing. Both lookup phrases are built by
 * vnJoinWords, so they share one spelling of the key.
 */
#include "VNNGramProbability.h"

#include "VNException.h"
#include "VNNGramContextMap.h"

VNUnicodeString vnJoinWords(const std::vector<VNUnicodeString>& words, size_t from, size_t to) {
    VNUnicodeString phrase;
    for (size_t i = from; i < to; ++i) {
        if (i > from) phrase += " ";
        phrase += words[i];
    }
    return phrase;
}

template <int N>
VNUnicodeString VNNGramProbability<N>::phrasePrefix(const std::vector<VNUnicodeString>& words,
                                                    size_t n) {
    if (words.empty() || n == 0) return {};
    const size_t last = words.size() - 1;
    // With the words a b c d and n = 3, last is 3 and the range is [1, 3), which gives "b c". With
    // fewer than n words the start is 0, because the unsigned subtraction would wrap.
    return vnJoinWords(words, last >= n - 1 ? last - (n - 1) : 0, last);
}

template <int N>
VNUnicodeString VNNGramProbability<N>::trimPhrase(const std::vector<VNUnicodeString>& words) {
    return vnJoinWords(words, words.size() >= size_t(N) ? words.size() - N : 0, words.size());
}

template <int N>
void VNNGramProbability<N>::setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) {
    fascade_.setContextMap(std::move(map));
    disabled_ = !fascade_.hasLoadedMap();
    if (!disabled_ && fascade_.uniqueGrams() == 0)
        VN_THROW(PlainException, "context map of order %d has no count of distinct n-grams.", N);
}

template <int N> double VNNGramProbability<N>::probOfUnseen() {
    return disabled_ ? 0.0 : inverseVocabulary();
}

template <int N> double VNNGramProbability<N>::prob(const std::vector<VNUnicodeString>& words) {
    if (disabled_ || words.size() < size_t(N)) return 0.0;
    if constexpr (N == 1) {
        const uint64_t count = fascade_.frequency(words.back());
        // A map with counts but no total is as good as no counts.
        if (count == 0 || fascade_.unigramSum() == 0) return inverseVocabulary();
        return double(count) / double(fascade_.unigramSum());
    } else {
        const uint64_t a = fascade_.frequency(phrasePrefix(words, N));
        const uint64_t b = fascade_.frequency(trimPhrase(words));
        // For N = 3 this is count("b c d") / count("b c"). Testing a keeps the division away from
        // zero.
        if (a != 0 && b != 0) return double(b) / double(a);
        return inverseVocabulary();
    }
}

template class VNNGramProbability<1>;
template class VNNGramProbability<2>;
template class VNNGramProbability<3>;
