#pragma once
// Interpolated Kneser-Ney probabilities of order 2 and 3 with an absolute
// discount. Each model reads every count from its own map: the trigram map
// also stores the continuation counts of its one- and two-word targets, so
// the order-2 model inside the trigram model works against the trigram map.

#include <cstdint>
#include <vector>

#include "VNNGramProbability.h"

template <int N> class VNKneserNey;

// The bottom of the recursion: no probability of its own, only 1/V.
template <> class VNKneserNey<1> : public VNNGramProbability<1> {
public:
    double prob(const std::vector<VNUnicodeString>&) override { return 0.0; }
};

// What the models of order 2 and 3 share: the discount D, the unseen
// probability 1/U of their own map, and the discounted count term.
template <int N> class VNKneserNeyBase : public VNNGramProbability<N> {
public:
    explicit VNKneserNeyBase(double discount) : D_(discount) {}

    double probOfUnseen() override { return this->disabled_ ? 0.0 : unseen_; }
    void setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) override;
    // max(cnt(n-gram) - D, 0) / max(a, 1), with a = cnt(context); 0 when the
    // context is unseen.
    double discountCntProb(const std::vector<VNUnicodeString>& words, uint64_t a) const;

    double discount() const { return D_; }

protected:
    double D_;
    double unseen_ = 0.0;
};

template <> class VNKneserNey<2> : public VNKneserNeyBase<2> {
public:
    explicit VNKneserNey(double discount = 0.75) : VNKneserNeyBase<2>(discount) {}

    double prob(const std::vector<VNUnicodeString>& words) override;
    // The lower-order term of the trigram model, computed against the trigram
    // map's facade f3 with a = N1+(h2 •).
    double probRecurse(const std::vector<VNUnicodeString>& words,
                       const VNNGramContextMapFascade& f3, uint64_t a);

private:
    VNKneserNey<1> lower_;
};

template <> class VNKneserNey<3> : public VNKneserNeyBase<3> {
public:
    explicit VNKneserNey(double discount = 0.75) : VNKneserNeyBase<3>(discount) {}

    double prob(const std::vector<VNUnicodeString>& words) override;

private:
    VNKneserNey<2> lower_{0.75};
};

extern template class VNKneserNeyBase<2>;
extern template class VNKneserNeyBase<3>;
