#include "CountedSet.h"

#include <limits>

namespace vantle {

namespace {

// Dictionaries hold signed 64-bit numbers; a count never wraps past them.
constexpr std::uint64_t kMaximumCount =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

} // namespace

CountedSet::CountedSet(const Dictionary& dictionary) {
    addObjectsFromDictionary(dictionary);
}

void CountedSet::addObject(std::string_view member, std::uint64_t times) {
    if (times == 0) return;
    auto it = counts_.find(member);
    if (it == counts_.end()) it = counts_.emplace(std::string(member), 0).first;
    it->second = times > kMaximumCount - it->second ? kMaximumCount : it->second + times;
}

void CountedSet::addObjectsFromDictionary(const Dictionary& dictionary) {
    for (const auto& [member, value] : dictionary) {
        if (!value.isNumber()) continue;
        const std::int64_t times = value.integerValue();
        if (times > 0) addObject(member, static_cast<std::uint64_t>(times));
    }
}

std::uint64_t CountedSet::countForObject(std::string_view member) const {
    auto it = counts_.find(member);
    return it == counts_.end() ? 0 : it->second;
}

Dictionary CountedSet::dictionary() const {
    Dictionary out;
    for (const auto& [member, count] : counts_)
        out.emplace(member, Value(count));
    return out;
}

} // namespace vantle
