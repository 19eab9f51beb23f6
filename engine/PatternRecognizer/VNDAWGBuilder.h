#pragma once
// Keeps a set of words (UTF-8, byte order) and encodes it, minimised, into
// the word-graph image that VNDawg reads. The same encoder writes the pack's
// main word graph (vantle-pack) and the user's word graph (VNAsyncDawgManager).

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class VNDAWGBuilder {
public:
    using Bytes = std::basic_string<unsigned char>;
    static constexpr size_t kMaxWordBytes = 255;

    // False when the word is empty, longer than 255 bytes, holds a line feed
    // or U+FFFD once decoded (so malformed UTF-8 too), or is already present.
    bool addWord(const std::string& word);
    // True when the word was present and is removed.
    bool removeWord(const std::string& word);
    // Each under the mutex; true when at least one word changed the set.
    bool addWordsFromVector(const std::vector<std::string>& words);
    bool removeWordsFromVector(const std::vector<std::string>& words);

    // The encoded graph: 4 * (N + 1) bytes, or an empty string for an empty
    // set. Empty as well when the graph cannot be encoded (see tryBuild).
    Bytes build() const;
    // As build, but nullopt when the graph would need nodeLimit() nodes or
    // more (2^20: the child index has 20 bits); the set is unchanged.
    std::optional<Bytes> tryBuild() const;
    // Encodes any set of acceptable words (the same checks as addWord apply;
    // refused words are left out).
    static std::optional<Bytes> encode(const std::set<std::string>& words,
                                       uint32_t nodeLimit = kDefaultNodeLimit);

    size_t wordCount() const;
    bool containsWord(const std::string& word) const;
    std::set<std::string> words() const;

    static bool isAcceptableWord(const std::string& word);

    static constexpr uint32_t kDefaultNodeLimit = 1u << 20;
    uint32_t nodeLimit() const { return nodeLimit_; }
    // Lowers the limit, for tests of the refusal.
    void setNodeLimit(uint32_t limit) { nodeLimit_ = limit; }

private:
    bool addWordLocked(const std::string& word);
    bool removeWordLocked(const std::string& word);

    mutable std::mutex mutex_;
    std::set<std::string> words_;
    uint32_t nodeLimit_ = kDefaultNodeLimit;
};
