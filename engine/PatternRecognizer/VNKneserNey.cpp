/*
 * Scores a word after its context by discounting the observed count of the whole phrase and
 * handing the freed share to a lower-order estimate. The order-2 and order-3 models share the
 * discounted term. The order-3 model passes its own facade into the order-2 model's probRecurse,
 * so both steps count from the trigram map. Setting the map must come before asking for
 * probabilities, since it also fixes the fallback for negligible results.
 */
#include "VNKneserNey.h"

#include <algorithm>
#include <cfloat>

namespace {

// Results this small are rounding noise, not probabilities.
constexpr double kNegligible = DBL_EPSILON; // 2^-52

} // namespace

// The map isn't forwarded to lower_, which works from what its caller passes in.
template <int N>
void VNKneserNeyBase<N>::setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) {
    VNNGramProbability<N>::setContextMap(std::move(map));
    // A loaded map always counts its distinct n-grams (or was refused).
    unseen_ = this->disabled_ ? 0.0 : 1.0 / double(this->fascade_.uniqueGrams());
}

// Here a is the context's count, while in the prob methods the local a counts distinct
// continuations. With D 0.75, a phrase seen 3 times after a context seen 10 times gives 2.25 / 10
// = 0.225.
template <int N>
double VNKneserNeyBase<N>::discountCntProb(const std::vector<VNUnicodeString>& words,
                                           uint64_t a) const {
    const uint64_t b = this->fascade_.frequency(this->trimPhrase(words));
    double numerator = 0.0;
    double denominator = 1.0;
    if (a > 0 || b == 0) {
        denominator = double(std::max<uint64_t>(a, 1));
        numerator = double(b);
    }
    return std::max(numerator - D_, 0.0) / denominator;
}

template class VNKneserNeyBase<2>;
template class VNKneserNeyBase<3>;

double VNKneserNey<2>::prob(const std::vector<VNUnicodeString>& words) {
    lower_.setVocabularySize(V_);
    if (words.size() < 2 || disabled_ || fascade_.uniqueGrams() == 0) return 0.0;
    const VNUnicodeString& h1 = words[words.size() - 2];
    const uint64_t a = fascade_.uniquePrefix(h1);
    const uint64_t b = fascade_.frequency(h1);
    const double u = double(fascade_.uniqueGrams());
    const double lowerOrder =
        double(fascade_.uniqueTarget(words.back())) / u + lower_.probOfUnseen();
    // The second factor is the share freed by discounting: 4 distinct continuations of a context
    // seen 10 times free 4 * 0.75 / 10 = 0.3.
    const double p = discountCntProb(words, b) +
                     lowerOrder * (double(a) * D_ / double(std::max<uint64_t>(b, 1)));
    return p <= kNegligible ? unseen_ : p;
}

double VNKneserNey<2>::probRecurse(const std::vector<VNUnicodeString>& words,
                                   const VNNGramContextMapFascade& f3, uint64_t a) {
    lower_.setVocabularySize(V_);
    const uint64_t u3 = f3.uniqueGrams();
    if (words.size() < 2 || u3 == 0) return 0.0;
    const double u = double(u3);
    const double continuation =
        std::max(double(f3.uniqueTarget(vnJoinWords(words, words.size() - 2, words.size()))) - D_,
                 0.0) /
        u;
    const double r =
        continuation +
        (double(f3.uniqueTarget(words.back())) / u + lower_.probOfUnseen()) * (double(a) * D_ / u);
    // Returns 0 rather than unseen_, leaving the fallback to the caller, which applies it once to
    // the finished sum.
    return r <= kNegligible ? 0.0 : r;
}

double VNKneserNey<3>::prob(const std::vector<VNUnicodeString>& words) {
    lower_.setVocabularySize(V_);
    if (words.size() < 3 || disabled_ || fascade_.uniqueGrams() == 0) return 0.0;
    const VNUnicodeString h2 = phrasePrefix(words, 3);
    const uint64_t a = fascade_.uniquePrefix(h2);
    const uint64_t b = fascade_.frequency(h2);
    const double r = lower_.probRecurse(words, fascade_, a);
    const double p =
        discountCntProb(words, b) + r * (double(a) * D_ / double(std::max<uint64_t>(b, 1)));
    return p <= kNegligible ? unseen_ : p;
}
