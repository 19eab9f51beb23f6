#pragma once
// zlib compression of a file and inflation of bytes (zlib stream format).
// zlib is linked directly; whether it is usable is still decided once per
// process (the library must report the major version the engine was built
// against), and an unusable zlib makes both operations fail with a message.

#include <cstddef>
#include <string>

class ZipUtilities {
public:
    // Compresses inputPath into outputPath: 0 on success, -1 on failure.
    static int zipFile(const std::string& inputPath, const std::string& outputPath);

    // Appends the inflated form of the n bytes to out. True only when the
    // bytes hold one complete zlib stream (bytes after its end are ignored).
    static bool unzipBytes(const char* bytes, size_t n, std::string& out);

    // Whether zlib is usable in this process (decided at the first call).
    static bool isUsable();
    // Tests only: forces the usable flag, as if the binding had gone so.
    static void setUsableForTesting(bool usable);
};
