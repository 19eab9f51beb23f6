#pragma once
// How probable a word is after the words before it, as the rankers ask it.

#include <memory>
#include <vector>

#include "VNUnicodeString.h"

namespace VNNGrams {
class VNNGramContextMap;
}

class VNContextProbabilityIfc {
public:
    virtual ~VNContextProbabilityIfc() = default;
    // words: oldest first, the candidate last.
    virtual double prob(const std::vector<VNUnicodeString>& words) = 0;
    virtual double probOfUnseen() = 0;
    virtual void setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) = 0;
};
