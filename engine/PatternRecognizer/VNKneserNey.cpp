#include "VNKneserNey.h"

#include <algorithm>
#include <cfloat>

namespace {

// Results this small are rounding noise, not probabilities.
constexpr double kNegligible = DBL_EPSILON; // 2^-52

template <typename Model>
double discountedCount(const Model& model, const VNNGramContextMapFascade& fascade,
                       const std::vector<VNUnicodeString>& words, uint64_t a, double d) {
    const uint64_t b = fascade.frequency(model.trimPhrase(words));
    double numerator = 0.0;
    double denominator = 1.0;
    if (a > 0 || b == 0) {
        denominator = double(std::max<uint64_t>(a, 1));
        numerator = double(b);
    }
    return std::max(numerator - d, 0.0) / denominator;
}

} // namespace

void VNKneserNey<2>::setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) {
    VNNGramProbability<2>::setContextMap(std::move(map));
    unseen_ = disabled_ ? 0.0 : 1.0 / double(fascade_.uniqueGrams());
}

double VNKneserNey<2>::discountCntProb(const std::vector<VNUnicodeString>& words,
                                       uint64_t a) const {
    return discountedCount(*this, fascade_, words, a, D_);
}

double VNKneserNey<2>::prob(const std::vector<VNUnicodeString>& words) {
    lower_.setVocabularySize(V_);
    if (words.size() < 2 || disabled_ || fascade_.uniqueGrams() == 0) return 0.0;
    const VNUnicodeString& h1 = words[words.size() - 2];
    const uint64_t a = fascade_.uniquePrefix(h1);
    const uint64_t b = fascade_.frequency(h1);
    const double u = double(fascade_.uniqueGrams());
    const double lowerOrder = double(fascade_.uniqueTarget(words.back())) / u +
                              lower_.probOfUnseen();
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
        std::max(double(f3.uniqueTarget(vnJoinWords(words, words.size() - 2, words.size()))) -
                     D_,
                 0.0) /
        u;
    const double r = continuation + (double(f3.uniqueTarget(words.back())) / u +
                                     lower_.probOfUnseen()) *
                                        (double(a) * D_ / u);
    return r <= kNegligible ? 0.0 : r;
}

void VNKneserNey<3>::setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) {
    VNNGramProbability<3>::setContextMap(std::move(map));
    unseen_ = disabled_ ? 0.0 : 1.0 / double(fascade_.uniqueGrams());
}

double VNKneserNey<3>::discountCntProb(const std::vector<VNUnicodeString>& words,
                                       uint64_t a) const {
    return discountedCount(*this, fascade_, words, a, D_);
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
