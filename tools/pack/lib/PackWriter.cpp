/*
 * Collects named members in memory and serialises them as a header, a block of info tags and a
 * block of contents. The add methods all end in addRawMember, which checks the name and size and
 * stores a copy, so members_ keeps the order of adding while names_ catches duplicates. bytes()
 * builds the archive afresh from that state and changes nothing, so more members can be added and
 * bytes() called again. write() puts the same bytes on disk. The functions in format hold the byte
 * layout and keep no state of their own.
 */
#include "PackWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "EncryptionUtilities.h"
#include "VNDAWGBuilder.h"
#include "VNKeys.h"

namespace vantle::pack {

namespace format {

// Low byte first, whatever the byte order of the host: 0x0102 is stored as 02 01.
void put16(std::string& out, uint16_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

void put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

std::string header(uint32_t infoLength, uint32_t contentsLength, uint16_t major, uint16_t minor) {
    std::string out = "VNsa";
    put16(out, major);
    put16(out, minor);
    put32(out, infoLength);
    put32(out, contentsLength);
    return out;
}

// The length counts the value alone, not the 8 bytes before it, and no padding follows: a 5-byte
// value makes a 13-byte tag.
std::string tag(uint32_t type, std::string_view value) {
    std::string out;
    put32(out, type);
    put32(out, uint32_t(value.size()));
    out.append(value);
    return out;
}

// count is written as given and not compared with entries; the overload below passes the true
// number.
std::string tableOfContents(const std::vector<TocEntry>& entries, uint32_t count) {
    std::string out;
    put32(out, count);
    for (const auto& entry : entries) {
        put32(out, entry.length);
        out += entry.name;
        out.push_back('\0');
    }
    return out;
}

std::string tableOfContents(const std::vector<TocEntry>& entries) {
    return tableOfContents(entries, uint32_t(entries.size()));
}

std::string language(const std::string& tag, uint16_t n0, uint16_t n1) {
    std::string out;
    put16(out, n0);
    put16(out, n1);
    out += tag;
    out.push_back('\0');
    return out;
}

std::string gitCommit(const std::string& commit) {
    return commit + std::string(1, '\0');
}

// The outer % 4 turns a full 4 into 0: n = 5 gives 3 bytes, n = 8 gives none.
std::string padding(size_t n) {
    return std::string((4 - n % 4) % 4, '\0');
}

// The header records the info length without its padding, so a reader has to round it up to find
// the contents. With 13 bytes of info the header says 13, and the contents start at 16 + 13 + 3 =
// 32.
std::string archive(const std::string& info, const std::string& contents, uint16_t major,
                    uint16_t minor) {
    return header(uint32_t(info.size()), uint32_t(contents.size()), major, minor) + info +
           padding(info.size()) + contents;
}

} // namespace format

PackWriter::PackWriter() : memberKey_(kVNPackMemberKey) {}

PackWriter::PackWriter(std::string memberKey) : memberKey_(std::move(memberKey)) {}

void PackWriter::setInfo(const std::string& gitCommit, const std::string& languageTag,
                         uint16_t languageNumber0, uint16_t languageNumber1) {
    gitCommit_ = gitCommit;
    languageTag_ = languageTag;
    languageNumbers_[0] = languageNumber0;
    languageNumbers_[1] = languageNumber1;
}

void PackWriter::setVersion(uint16_t major, uint16_t minor) {
    major_ = major;
    minor_ = minor;
}

void PackWriter::addRawMember(const std::string& name, std::string_view bytes) {
    if (name.empty()) throw std::invalid_argument("pack member name is empty");
    // The table of contents ends each name with a NUL, so a name holding one would be cut short
    // there and shift the entries after it.
    if (name.find('\0') != std::string::npos)
        throw std::invalid_argument("pack member name holds a NUL: " +
                                    name.substr(0, name.find('\0')));
    if (bytes.size() > UINT32_MAX) throw std::invalid_argument("pack member too large: " + name);
    // The insert both tests and records the name. It comes after the other checks so that a member
    // refused by them does not leave its name taken.
    if (!names_.insert(name).second)
        throw std::invalid_argument("pack member added twice: " + name);
    members_.push_back({name, std::string(bytes)});
}

void PackWriter::addMember(const std::string& name, std::string_view bytes) {
    static const std::string kEnciphered = ".xxx";
    // The size test has to come first: for a name shorter than the suffix the subtraction would
    // wrap around and compare would throw std::out_of_range.
    bool encipher =
        name.size() >= kEnciphered.size() &&
        name.compare(name.size() - kEnciphered.size(), kEnciphered.size(), kEnciphered) == 0;
    if (!encipher) {
        addRawMember(name, bytes);
        return;
    }
    std::string enciphered = EncryptionUtilities::encryptBytes(bytes, memberKey_.c_str());
    if (enciphered.empty()) throw std::invalid_argument("pack member key is not usable");
    addRawMember(name, enciphered);
}

void PackWriter::addMember(const std::string& name, const std::basic_string<unsigned char>& bytes) {
    addMember(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void PackWriter::addWordGraph(const std::string& name, const std::vector<std::string>& words,
                              std::vector<std::string>* refused) {
    // The set sorts the words and drops repeats, so callers may pass them in any order. Refused
    // words are appended to the caller's list as often as they occur.
    std::set<std::string> accepted;
    for (const auto& word : words) {
        if (VNDAWGBuilder::isAcceptableWord(word))
            accepted.insert(word);
        else if (refused)
            refused->push_back(word);
    }
    auto graph = VNDAWGBuilder::encode(accepted);
    if (!graph) throw std::runtime_error("word graph too large to encode: " + name);
    // Going through addMember means that a graph whose name ends in ".xxx" is enciphered too.
    addMember(name, *graph);
}

bool PackWriter::hasMember(const std::string& name) const {
    return names_.count(name) > 0;
}

std::string PackWriter::bytes() const {
    using namespace format;
    std::string info;
    if (!members_.empty()) {
        std::vector<TocEntry> entries;
        for (const auto& member : members_)
            entries.push_back({member.name, uint32_t(member.bytes.size())});
        // The table holds lengths but no offsets, so its order must match the loop over the
        // contents below. A member's place follows from the lengths before it, each rounded up to
        // 4: after a 5-byte member the next one starts at 8.
        info += tag(1, tableOfContents(entries));
    }
    if (!gitCommit_.empty()) info += tag(2, gitCommit(gitCommit_));
    if (!languageTag_.empty())
        info += tag(3, language(languageTag_, languageNumbers_[0], languageNumbers_[1]));
    std::string contents;
    for (size_t i = 0; i < members_.size(); ++i) {
        contents += members_[i].bytes;
        // No padding after the last member: the contents end where it does.
        if (i + 1 < members_.size()) contents += padding(contents.size());
    }
    // The header has 32 bits for each length, and the casts in archive would silently drop the
    // higher bits.
    if (info.size() > UINT32_MAX || contents.size() > UINT32_MAX)
        throw std::runtime_error("pack too large");
    return format::archive(info, contents, major_, minor_);
}

void PackWriter::write(const std::string& path) const {
    std::string data = bytes();
    std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // The temporary file sits beside the target, which keeps the rename within one folder, and the
    // process id keeps two running processes from sharing it.
    temporary += ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data.data(), std::streamsize(data.size()));
        // Flushing before the test brings out errors that buffered data would hide until the
        // close. The test also catches a file that could not be opened.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace vantle::pack
