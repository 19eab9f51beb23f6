#pragma once
// A set that counts how often each member was added, with the three
// dictionary operations the word counting and its callers use: made from a
// {member: count} dictionary, filled from one, and turned back into one.

#include <Value.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vantle {

class CountedSet {
public:
    CountedSet() = default;
    // initWithDictionary: a set filled by addObjectsFromDictionary.
    explicit CountedSet(const Dictionary& dictionary);

    void addObject(std::string_view member, std::uint64_t times = 1);
    // Adds every key as many times as its value says. A value that is not
    // a positive number adds nothing: a stray -1 must not turn into an
    // enormous count.
    void addObjectsFromDictionary(const Dictionary& dictionary);

    std::uint64_t countForObject(std::string_view member) const;
    // Distinct members.
    std::size_t count() const { return counts_.size(); }
    bool empty() const { return counts_.empty(); }

    // {member: count} of every distinct member.
    Dictionary dictionary() const;

private:
    std::map<std::string, std::uint64_t, std::less<>> counts_;
};

} // namespace vantle
