/*
 * Opens a file or a byte range inside an already open one, and hands out its bytes as a pointer, a
 * deciphered string or lines of text. Both kinds of constructor end in open(), which checks the
 * range and fetches the contents at once, so a constructed object already has its pointer. A view
 * asks its parent for that pointer and shares its memory; only a file opened by path has a mapping
 * or buffer to release. Deciphering and inflating work on private strings, in that order, and
 * leave the shared bytes as they were.
 */
#include "VNFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "EncryptionUtilities.h"
#include "VNException.h"
#include "ZipUtilities.h"

std::atomic<int> VNFile::nVNFiles{0};

VNFile::VNFile(const VNUnicodeString& path) : name_(path) {
    std::string utf8 = path.utf8String();
    fd_ = ::open(utf8.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) VN_THROW(FileException, "open() failed.");
    open(false, 0);
}

// A null parent passes length 0 here so that the constructor delegated to can raise the exception
// instead of this line dereferencing null.
VNFile::VNFile(const std::shared_ptr<VNFile>& parent, const VNUnicodeString& name,
               int64_t startOffset)
    : VNFile(parent, name, startOffset, parent ? parent->getLength() : 0) {}

VNFile::VNFile(const std::shared_ptr<VNFile>& parent, const VNUnicodeString& name,
               int64_t startOffset, size_t length)
    : parent_(parent), startOffset_(startOffset) {
    if (!parent_) VN_THROW(FileException, "_parent == NULL");
    if (startOffset < 0 || uint64_t(startOffset) > parent_->getLength())
        VN_THROW(FileException, "invalid offset.");
    name_ = parent_->getName() + "->" + name;
    open(true, length);
}

VNFile::~VNFile() {
    cleanup();
}

// Releases everything before throwing, because the destructor does not run for an object whose
// constructor throws.
void VNFile::fail(const char* message) {
    cleanup();
    VN_THROW(FileException, "%s", message);
}

void VNFile::open(bool isView, size_t length) {
    if (startOffset_ < 0) fail("_startOffset < 0");
    serialNumber_ = ++nVNFiles;
    size_t originLength = 0;
    if (isView) {
        length_ = length;
        originLength = parent_->getLength();
    } else {
        if (fd_ < 0) fail("Invalid file descriptor");
        struct stat status;
        if (::fstat(fd_, &status) != 0) fail("fstat failed.");
        if (!S_ISREG(status.st_mode)) fail("not a file");
        length_ = originLength = size_t(status.st_size);
    }
    uint64_t start = uint64_t(startOffset_);
    // The order matters: once start is known not to exceed originLength, the subtraction in the
    // last check cannot wrap. With an origin of 100 bytes, start 40 and length 70, 60 remain and
    // the view is refused.
    if (originLength < length_) fail("length > originsLength");
    if (originLength < start) fail("_startOffset > length");
    if (originLength - start < length_) fail("requested length > remaining length");
    try {
        getContents(true);
    } catch (...) {
        cleanup();
        throw;
    }
}

const unsigned char* VNFile::getContents(bool useMapping) {
    // Since open() has already fetched the contents through the mapping, useMapping makes no
    // difference to later calls.
    if (contents_) return contents_;
    if (parent_) {
        contents_ = parent_->getContentsWithOffset(startOffset_);
    } else {
        if (fd_ < 0) VN_THROW(FileException, "fd not valid.");
        if (useMapping) {
            size_t page = size_t(::sysconf(_SC_PAGESIZE));
            uint64_t start = uint64_t(startOffset_);
            // mmap accepts only page-aligned file offsets. With 4096-byte pages and start 5000,
            // base is 4096 and remainder 904, so contents_ points 904 bytes into the mapping.
            uint64_t base = start - start % page;
            size_t remainder = size_t(start - base);
            size_t mapLength = remainder + length_;
            // mmap refuses a length of zero, so an empty file still gets a page and a non-null
            // pointer, though no byte there may be read.
            if (mapLength == 0) mapLength = page;
            void* map =
                ::mmap(nullptr, mapLength, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd_, off_t(base));
            if (map == MAP_FAILED) VN_THROW(FileException, "mmap failed");
            mapBase_ = map;
            mapLength_ = mapLength;
            mapped_ = true;
            contents_ = static_cast<const unsigned char*>(map) + remainder;
        } else {
            void* buffer = std::malloc(length_ ? length_ : 1);
            if (!buffer) VN_THROW(FileException, "malloc failed.");
            ssize_t got = ::pread(fd_, buffer, length_, off_t(startOffset_));
            if (got < 0 || size_t(got) != length_) {
                std::free(buffer);
                VN_THROW(FileException, "Did not read expected number of bytes.");
            }
            contents_ = static_cast<const unsigned char*>(buffer);
            ownsBuffer_ = true;
        }
        ::close(fd_);
        // The mapping or buffer outlives the descriptor; -1 keeps cleanup() from closing a number
        // that may since have been reused.
        fd_ = -1;
    }
    if (!contents_)
        VN_THROW(FileException, "Internal inconsistency error: this->contents == NULL.");
    return contents_;
}

const unsigned char* VNFile::getContentsWithOffset(int64_t offset) {
    if (offset < 0 || uint64_t(offset) > length_) VN_THROW(FileException, "invalid offset.");
    if (!contents_) VN_THROW(FileException, "Internal inconsistency error: result == NULL.");
    return contents_ + offset;
}

std::string VNFile::getDecryptedBytes(const char* key) {
    const unsigned char* contents = getContents(true);
    if (length_ < 16) VN_THROW(FileException, "Enciphered member is shorter than 16 bytes.");
    if (length_ % 16 != 0)
        VN_THROW(FileException, "Enciphered member length is not a multiple of 16.");
    // Deciphered into a private copy: the shared mapping keeps the enciphered
    // bytes, so reading the member again (through any view) gives the same text.
    std::string buffer(reinterpret_cast<const char*>(contents), length_);
    size_t plainLength = 0;
    void* plain = EncryptionUtilities::decrypt(buffer.data(), buffer.size(), plainLength, key);
    if (!plain) {
        size_t keyLength = key ? std::strlen(key) : 0;
        if (keyLength != 16 && keyLength != 24 && keyLength != 32)
            VN_THROW(FileException, "Unusable key for an enciphered member.");
        VN_THROW(FileException, "Enciphered member's stored length exceeds its data.");
    }
    // The text starts at byte 16, so the front goes before the tail is trimmed: 48 bytes with
    // plainLength 20 become 32, then 20.
    buffer.erase(0, 16);
    buffer.resize(plainLength);
    return buffer;
}

std::vector<VNUnicodeString> VNFile::getLines(bool decrypt, bool inflate, const char* key) {
    std::string owned;
    const char* bytes = nullptr;
    size_t length = 0;
    if (decrypt) {
        owned = getDecryptedBytes(key);
        bytes = owned.data();
        length = owned.size();
    } else {
        bytes = reinterpret_cast<const char*>(getContents(true));
        length = length_;
    }
    if (inflate) {
        // A separate output string is needed because bytes may still point into owned.
        std::string inflated;
        if (!ZipUtilities::unzipBytes(bytes, length, inflated))
            VN_THROW(FileException, "Failed to decompress file.");
        owned = std::move(inflated);
        bytes = owned.data();
        length = owned.size();
    }
    VNUnicodeString text;
    text.setToUTF8String(reinterpret_cast<const unsigned char*>(bytes ? bytes : ""), length);
    return text.split("\n", -1);
}

int VNFile::mlockContents() {
    return ::mlock(contents_, length_);
}

// Memory locks do not nest, so unlocking a view also unlocks pages it shares with its parent or
// neighbouring views.
int VNFile::munlockContents() {
    return ::munlock(contents_, length_);
}

// Safe to repeat, as every released handle is reset, but it invalidates pointers already given
// out, including those held by views.
void VNFile::cleanup() {
    if (mapped_ && mapBase_) ::munmap(mapBase_, mapLength_);
    if (ownsBuffer_) std::free(const_cast<unsigned char*>(contents_));
    mapped_ = ownsBuffer_ = false;
    mapBase_ = nullptr;
    mapLength_ = 0;
    contents_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
