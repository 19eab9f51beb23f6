#pragma once
// Writes language packs (".jet" archives, see VNResourceArchive.h): header,
// info tags (table of contents, build commit, language), and the members,
// each 4-byte aligned in the contents block, in the order they were added.
// Members whose names end in ".xxx" are enciphered with the pack-member key.
//
//   vantle::pack::PackWriter pack;
//   pack.setInfo("0123abc", "en-US");
//   pack.addMember("engine/settings.json.xxx", settingsJson);   // enciphered
//   pack.addWordGraph("wordlists/wordlist-master-ASCII.dawg", words);
//   pack.write("en-US.jet");          // or pack.bytes() for a pack in memory

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantle::pack {

class PackWriter {
public:
    // key: the key of ".xxx" members; the build's pack-member key by default.
    PackWriter();
    explicit PackWriter(std::string memberKey);

    // The build commit and the language tag (with the two numbers stored
    // beside it). An empty text leaves that tag out.
    void setInfo(const std::string& gitCommit, const std::string& languageTag,
                 uint16_t languageNumber0 = 0, uint16_t languageNumber1 = 0);
    void setVersion(uint16_t major, uint16_t minor);

    // Adds a member, enciphering it when its name ends in ".xxx". Throws
    // std::invalid_argument for an empty name, a name holding a NUL, or a
    // name already added.
    void addMember(const std::string& name, std::string_view bytes);
    void addMember(const std::string& name, const std::basic_string<unsigned char>& bytes);
    // Adds the bytes exactly as given, whatever the name.
    void addRawMember(const std::string& name, std::string_view bytes);
    // Encodes the words as a word graph (VNDAWGBuilder) and adds it. Words
    // the builder refuses are collected in refused (when given). Throws
    // std::runtime_error when the graph is too large to encode.
    void addWordGraph(const std::string& name, const std::vector<std::string>& words,
                      std::vector<std::string>* refused = nullptr);

    bool hasMember(const std::string& name) const;
    size_t memberCount() const { return members_.size(); }

    // The whole archive.
    std::string bytes() const;
    // Writes the archive to path (through a temporary file and a rename).
    // Throws std::runtime_error on failure.
    void write(const std::string& path) const;

private:
    struct Member {
        std::string name;
        std::string bytes; // as stored
    };
    std::string memberKey_;
    std::string gitCommit_;
    std::string languageTag_;
    uint16_t languageNumbers_[2] = {0, 0};
    uint16_t major_ = 3;
    uint16_t minor_ = 0;
    std::vector<Member> members_;
    std::set<std::string> names_;
};

// The pieces of the format, for tests that build malformed archives.
namespace format {
void put16(std::string& out, uint16_t value);
void put32(std::string& out, uint32_t value);
// The 16-byte header.
std::string header(uint32_t infoLength, uint32_t contentsLength, uint16_t major = 3,
                   uint16_t minor = 0);
// One info tag: type, value length, value.
std::string tag(uint32_t type, std::string_view value);
// A table-of-contents value: the count, then each {length, name NUL}.
struct TocEntry {
    std::string name;
    uint32_t length;
};
std::string tableOfContents(const std::vector<TocEntry>& entries, uint32_t count);
std::string tableOfContents(const std::vector<TocEntry>& entries);
// A language value: the two numbers, the tag and its NUL.
std::string language(const std::string& tag, uint16_t n0 = 0, uint16_t n1 = 0);
// A commit value: the text and its NUL.
std::string gitCommit(const std::string& commit);
// A whole archive from an info block and a contents block (padding added).
std::string archive(const std::string& info, const std::string& contents, uint16_t major = 3,
                    uint16_t minor = 0);
// Zero bytes that bring n up to a multiple of 4.
std::string padding(size_t n);
} // namespace format

} // namespace vantle::pack
