#pragma once
// Reader of the language-pack container (".jet"): checks the header, reads the
// info block (table of contents, build commit, language tag) and hands out
// members by name as VNFile views inside the archive's one mapping. Every
// format error raises Vantle::PlainException from the constructor.
//
// Layout (little-endian): "VNsa", major (16, must be 3), minor (16), info
// length L (32), contents length K (32); the info block of L bytes (tags of
// 32-bit type, 32-bit value length and the value; then at most 7 bytes of
// 0xFF); padding to a multiple of 4; the K bytes of contents, where member i
// starts at O(i), O(0) = 0 and O(i+1) = roundup4(O(i) + length(i)).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "VNFile.h"

struct VNFileEntry {
    const char* name; // NUL-terminated, inside the mapping
    uint32_t length;
    uint64_t offset; // in the contents block
};

class VNResourceArchive {
public:
    enum TagType : uint32_t { kTableOfContents = 1, kGitCommit = 2, kLanguage = 3 };
    static constexpr uint16_t kJetMajor = 3;
    static constexpr int kUnknownLanguage = 63;

    explicit VNResourceArchive(const std::shared_ptr<VNFile>& file);
    ~VNResourceArchive();
    VNResourceArchive(const VNResourceArchive&) = delete;
    VNResourceArchive& operator=(const VNResourceArchive&) = delete;

    // The entry named name (strcmp), or null.
    const VNFileEntry* getFileEntry(const char* name) const;
    // A view of the member, or an empty pointer when there is none.
    std::shared_ptr<VNFile> VNFileForFileName(const char* name) const;
    // Reads the enciphered JSON member name (lines joined without separators)
    // into out; false when it is missing, empty or not JSON (VNJsonReader:
    // nested too deep is not JSON either). For text that is not JSON, errors
    // receives the reason.
    static bool parseJson(VNResourceArchive& archive, std::string name, Json::Value& out,
                          std::string* errors = nullptr);

    std::string getLanguageCode() const { return languageTag_ ? languageTag_ : ""; }
    int getLanguage() const { return languageIndex(getLanguageCode()); }
    // Position of tag in the table of 63 language tags, else 63.
    static int languageIndex(const std::string& tag);
    uint16_t getLanguageNumber(int which) const { return languageNumbers_[which ? 1 : 0]; }
    std::string getGitCommit() const { return gitCommit_ ? gitCommit_ : ""; }
    uint16_t getJetMajor() const { return major_; }
    uint16_t getJetMinor() const { return minor_; }

    // The entries, sorted by name.
    const std::vector<VNFileEntry>& entries() const { return entries_; }
    const std::shared_ptr<VNFile>& file() const { return file_; }

    int mlockContents() { return file_->mlockContents(); }
    int munlockContents() { return file_->munlockContents(); }

private:
    void parseArchive();
    void parseArchiveInfo();
    void parseTableOfContents(const unsigned char* value, uint32_t n);
    void parseGitCommitTag(const unsigned char* value, uint32_t n);
    void parseLanguageTag(const unsigned char* value, uint32_t n);
    // The text at value (n bytes) when NUL-terminated by the archive's rule,
    // else null.
    const char* terminatedText(const unsigned char* value, size_t n) const;

    std::shared_ptr<VNFile> file_;
    const unsigned char* start_ = nullptr;
    size_t length_ = 0;
    const char* gitCommit_ = nullptr;
    uint16_t languageNumbers_[2] = {0, 0};
    const char* languageTag_ = nullptr;
    uint16_t major_ = 0;
    uint16_t minor_ = 0;
    const unsigned char* infoStart_ = nullptr;
    uint32_t infoLength_ = 0;
    const unsigned char* contentsStart_ = nullptr;
    uint32_t contentsLength_ = 0;
    std::vector<VNFileEntry> entries_;
};
