#pragma once
// Read access to a whole file, mapped private (copy-on-write), or to a view of
// a byte range inside another VNFile (a member of a language pack). A view
// keeps its parent alive and points into the parent's contents; it owns no
// memory. Every failure raises Vantle::FileException.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "VNUnicodeString.h"

class VNFile {
public:
    // Opens the path read-only and maps it whole.
    explicit VNFile(const VNUnicodeString& path);
    // A view of length bytes at startOffset inside parent; without a length
    // the view runs over the parent's length (and so needs offset 0).
    VNFile(const std::shared_ptr<VNFile>& parent, const VNUnicodeString& name, int64_t startOffset);
    VNFile(const std::shared_ptr<VNFile>& parent, const VNUnicodeString& name, int64_t startOffset,
           size_t length);
    ~VNFile();
    VNFile(const VNFile&) = delete;
    VNFile& operator=(const VNFile&) = delete;

    size_t getLength() const { return length_; }
    // True while the read position is before the end: a file of at least one byte.
    bool good() const { return readPosition_ < length_; }

    // The contents as one block (fetched once, by the constructor, through the
    // mapping). Valid while this file (or, for a view, its parent) lives.
    const unsigned char* getContents(bool useMapping = true);
    // Contents + offset, for 0 <= offset <= length.
    const unsigned char* getContentsWithOffset(int64_t offset);

    // The contents as lines: deciphered (into a private buffer, so the mapping
    // keeps the enciphered bytes and a second call gives the same lines) when
    // decrypt is set, inflated when inflate is set, decoded as UTF-8 and split
    // at line feeds (empty lines disappear).
    std::vector<VNUnicodeString> getLines(bool decrypt, bool inflate, const char* key);

    // The contents after deciphering them as an enciphered member, into a
    // private buffer. Raises FileException for a malformed member.
    std::string getDecryptedBytes(const char* key);

    // Lock or unlock the contents' pages in memory; the system call's result.
    int mlockContents();
    int munlockContents();

    // Unmaps or frees the contents and closes the descriptor.
    void cleanup();

    const VNUnicodeString& getName() const { return name_; }
    int getSerialNumber() const { return serialNumber_; }
    int64_t getStartOffset() const { return startOffset_; }
    const std::shared_ptr<VNFile>& getParent() const { return parent_; }

    // Counts every opening in the process.
    static std::atomic<int> nVNFiles;

private:
    void open(bool hasLength, size_t length);
    void fail(const char* message);

    int serialNumber_ = 0;
    std::shared_ptr<VNFile> parent_;
    VNUnicodeString name_;
    int fd_ = -1;
    int64_t startOffset_ = 0;
    size_t readPosition_ = 0;
    size_t length_ = 0;
    const unsigned char* contents_ = nullptr;
    bool mapped_ = false;
    bool ownsBuffer_ = false;
    void* mapBase_ = nullptr;
    size_t mapLength_ = 0;
};
