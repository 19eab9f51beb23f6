#pragma once
// The MD5 digest of a file, read in chunks.

#include <cstddef>
#include <optional>
#include <string>

namespace vantle {

// 32 lower-case hexadecimal digits; none when the file cannot be opened or a
// read fails. A chunk size of 0 reads 4096 bytes at a time.
std::optional<std::string> FileMD5HashCreateWithPath(const std::string& filePath,
                                                     std::size_t chunkSizeForReadingData);

} // namespace vantle
