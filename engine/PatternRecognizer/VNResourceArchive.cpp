/*
 * Parses a language-pack container once, in the constructor, and afterwards serves members from
 * the resulting table. Parsing runs from the fixed header to the info block and from there to one
 * parser per tag type, with each length checked against its enclosing block before it is used.
 * Names, commit and language tag are kept as pointers into the file's bytes, so file_ has to live
 * as long as the archive. Lookups return views that are built on that same file.
 */
#include "VNResourceArchive.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "VNException.h"
#include "VNJsonReader.h"
#include "VNKeys.h"

namespace {

// Assembling the value from single bytes makes it independent of the host's byte order and of the
// alignment of p.
uint16_t read16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t read32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Gives 8 for both 5 and 8. The 64-bit type matters: a 32-bit length close to the maximum would
// wrap to 0 when rounded up.
uint64_t roundUp4(uint64_t x) {
    return (x + 3) & ~uint64_t(3);
}

// The position in this table is the number that languageIndex returns, so inserting or reordering
// tags changes the result for existing ones.
const char* const kLanguageTags[] = {
    "ar-AR", "ar-EG", "az-AZ", "be-BY", "bg-BG", "ca-ES", "cs-CZ", "da-DK", "de-DE",
    "el-GR", "en-AU", "en-CA", "en-UK", "en-US", "es-ES", "es-LA", "es-US", "et-EE",
    "eu-ES", "fa-IR", "fi-FI", "fr-CA", "fr-FR", "he-IL", "hi-IN", "hr-BA", "hr-HR",
    "hu-HU", "hy-AM", "id-ID", "is-IS", "it-IT", "ja-JP", "ka-GE", "kk-KZ", "ko-KR",
    "ky-KG", "lt-LT", "lv-LV", "mk-MK", "mn-MN", "ms-MY", "nb-NO", "nl-BE", "nl-NL",
    "no-NO", "pl-PL", "pt-BR", "pt-PT", "ro-RO", "ru-RU", "sk-SK", "sl-SI", "sq-AL",
    "sr-RS", "sv-SE", "th-TH", "tl-PH", "tr-TR", "uk-UA", "uz-UZ", "vi-VN", "zh-CN"};
static_assert(sizeof kLanguageTags / sizeof kLanguageTags[0] == 63);

} // namespace

VNResourceArchive::VNResourceArchive(const std::shared_ptr<VNFile>& file) : file_(file) {
    if (!file_) VN_THROW(PlainException, "archive file is missing!");
    start_ = file_->getContents(true);
    length_ = file_->getLength();
    try {
        parseArchive();
    } catch (...) {
        // The table is emptied before the exception goes on to the caller, so no entry pointing
        // into the file is left behind.
        entries_.clear();
        entries_.shrink_to_fit();
        throw;
    }
}

VNResourceArchive::~VNResourceArchive() = default;

void VNResourceArchive::parseArchive() {
    // The fixed header takes 16 bytes, and this check has to come before the reads below, which go
    // up to offset 15.
    if (length_ < 16) VN_THROW(PlainException, "archive length < 16!");
    if (std::memcmp(start_, "VNsa", 4) != 0)
        VN_THROW(PlainException, "invalid magic number in header!");
    major_ = read16(start_ + 4);
    if (major_ != kJetMajor) VN_THROW(PlainException, "version.major != %d", int(kJetMajor));
    minor_ = read16(start_ + 6);
    infoLength_ = read32(start_ + 8);
    contentsLength_ = read32(start_ + 12);
    uint64_t length = length_;
    // The sum is formed in 64 bits so that a huge infoLength_ cannot wrap past the test.
    if (16 + uint64_t(infoLength_) > length) VN_THROW(PlainException, "invalid info length!");
    infoStart_ = start_ + 16;
    // An info block of 10 bytes ends at offset 26, and the contents then start at 16 + 12 = 28.
    uint64_t contentsOffset = 16 + roundUp4(infoLength_);
    if (infoLength_ % 4 != 0 && contentsOffset > length)
        VN_THROW(PlainException, "invalid contents padding!");
    // Bytes after the contents block are accepted; only a block that ends beyond the file is
    // refused.
    if (contentsOffset > length || contentsOffset + contentsLength_ > length)
        VN_THROW(PlainException, "invalid contents length!");
    contentsStart_ = start_ + contentsOffset;
    parseArchiveInfo();
}

// Walks the tags one after another. An empty block is valid and leaves the table empty and the
// commit and language unset.
void VNResourceArchive::parseArchiveInfo() {
    if (infoLength_ == 0) return;
    uint64_t position = 0;
    while (true) {
        uint64_t remaining = infoLength_ - position;
        const unsigned char* at = infoStart_ + position;
        // A tag needs 8 bytes for type and length, so a shorter rest can only be filler, and each
        // of its bytes must be 0xFF.
        if (remaining < 8) {
            for (uint64_t i = 0; i < remaining; ++i)
                if (at[i] != 0xFF)
                    VN_THROW(PlainException,
                             "less than eight bytes remaining!  Need info tag + length");
            return;
        }
        uint32_t type = read32(at);
        uint32_t n = read32(at + 4);
        // remaining is at least 8 here, so the subtraction cannot wrap. Comparing this way round
        // also avoids adding to n.
        if (uint64_t(n) > remaining - 8)
            VN_THROW(PlainException, "info tag value runs past the info block!");
        switch (type) {
        case kTableOfContents:
            parseTableOfContents(at + 8, n);
            break;
        case kGitCommit:
            parseGitCommitTag(at + 8, n);
            break;
        case kLanguage:
            parseLanguageTag(at + 8, n);
            break;
        default:
            VN_THROW(PlainException, "unknown tag type!");
        }
        position += 8 + uint64_t(n);
        if (position >= infoLength_) return;
    }
}

// Callers may run strlen on the result, because a NUL is known to exist inside the file. The
// returned pointer refers to the file's bytes and is not a copy.
const char* VNResourceArchive::terminatedText(const unsigned char* value, size_t n) const {
    if (std::memchr(value, 0, n)) return reinterpret_cast<const char*>(value);
    // The NUL may be the first byte after the value, inside the file.
    const unsigned char* after = value + n;
    if (after < start_ + length_ && *after == 0) return reinterpret_cast<const char*>(value);
    return nullptr;
}

void VNResourceArchive::parseGitCommitTag(const unsigned char* value, uint32_t n) {
    const char* text = terminatedText(value, n);
    if (!text) VN_THROW(PlainException, "git commit not zero terminated!");
    if (text[0] == 0) VN_THROW(PlainException, "git commit length is zero!");
    gitCommit_ = text;
}

// The value is two 16-bit numbers followed by the tag text, hence the minimum of 4 bytes before n
// - 4 is formed.
void VNResourceArchive::parseLanguageTag(const unsigned char* value, uint32_t n) {
    if (n < 4) VN_THROW(PlainException, "less than four bytes remaining!");
    const char* text = terminatedText(value + 4, n - 4);
    if (!text) VN_THROW(PlainException, "language ID not zero terminated!");
    if (text[0] == 0) VN_THROW(PlainException, "language ID length is zero!");
    languageNumbers_[0] = read16(value);
    languageNumbers_[1] = read16(value + 2);
    languageTag_ = text;
}

void VNResourceArchive::parseTableOfContents(const unsigned char* value, uint32_t n) {
    if (n < 4) VN_THROW(PlainException, "less than four bytes remaining!");
    uint32_t count = read32(value);
    if (count == 0) VN_THROW(PlainException, "tocCount == 0!");
    // The table grows as entries are read: the count is outside input and
    // only bounds how many may follow. A later table replaces an earlier one.
    std::vector<VNFileEntry> entries;
    uint64_t offset = 0;
    uint64_t position = 4;
    // Fewer entries than count are accepted; only an entry beyond count raises.
    while (position < n) {
        if (entries.size() >= count) VN_THROW(PlainException, "tocIndex >= tocCount");
        if (n - position < 4) VN_THROW(PlainException, "less than four bytes remaining!");
        uint32_t memberLength = read32(value + position);
        position += 4;
        // The name may have its NUL just past the value. position then ends at n + 1, which is why
        // the loop tests with < and not for equality.
        const char* name = terminatedText(value + position, size_t(n - position));
        if (!name) VN_THROW(PlainException, "file name not zero terminated!");
        size_t nameLength = std::strlen(name);
        if (nameLength == 0) VN_THROW(PlainException, "file name length is zero!");
        if (offset > UINT32_MAX) VN_THROW(PlainException, "member offset overflows 32 bits!");
        if (offset + memberLength > contentsLength_)
            VN_THROW(PlainException, "member runs past the contents block!");
        entries.push_back({name, memberLength, offset});
        // Offsets are not stored but follow from the lengths in file order: members of 5 and 3
        // bytes start at 0 and 8, and a third would start at 12.
        offset = roundUp4(offset + memberLength);
        position += nameLength + 1;
    }
    // Sorting has to wait until all offsets are computed, since they depend on the order in the
    // file. It also puts equal names side by side, so the duplicate check need only compare
    // neighbours.
    std::sort(entries.begin(), entries.end(), [](const VNFileEntry& a, const VNFileEntry& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    for (size_t i = 1; i < entries.size(); ++i)
        if (std::strcmp(entries[i - 1].name, entries[i].name) == 0)
            VN_THROW(PlainException, "duplicate file name in table of contents!");
    entries_ = std::move(entries);
}

const VNFileEntry* VNResourceArchive::getFileEntry(const char* name) const {
    if (!name) return nullptr;
    for (const auto& entry : entries_)
        if (std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}

std::shared_ptr<VNFile> VNResourceArchive::VNFileForFileName(const char* name) const {
    const VNFileEntry* entry = getFileEntry(name);
    if (!entry) return {};
    uint64_t offset = uint64_t(contentsStart_ - start_) + entry->offset;
    // Both parts of the sum are rounded up to 4 during parsing, so this holds for each entry of a
    // parsed table.
    if (offset % 4 != 0) VN_THROW(PlainException, "Pointer to files contents not %% 4 aligned.");
    return std::make_shared<VNFile>(file_, VNUnicodeString(name), int64_t(offset),
                                    size_t(entry->length));
}

bool VNResourceArchive::parseJson(VNResourceArchive& archive, std::string name, Json::Value& out,
                                  std::string* errors) {
    auto member = archive.VNFileForFileName(name.c_str());
    if (!member || !member->good()) return false;
    std::string text;
    for (const auto& line : member->getLines(true, false, kVNPackMemberKey))
        text += line.utf8String();
    return VNJsonReader::parse(text, out, errors);
}

int VNResourceArchive::languageIndex(const std::string& tag) {
    for (int i = 0; i < 63; ++i)
        if (tag == kLanguageTags[i]) return i;
    return kUnknownLanguage;
}
