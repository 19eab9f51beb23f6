#include "ZipUtilities.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "VNLog.h"

namespace {

std::mutex bindingMutex;
bool bindingDecided = false;
bool zlibUsable = false;

bool bindZlib() {
    std::lock_guard<std::mutex> lock(bindingMutex);
    if (!bindingDecided) {
        const char* version = zlibVersion();
        zlibUsable = version && version[0] == ZLIB_VERSION[0];
        bindingDecided = true;
    }
    return zlibUsable;
}

constexpr size_t kInflateChunk = 64 * 1024;
constexpr size_t kDeflateChunk = 16 * 1024;

// Why inflating stopped, in zlib's words where it has some.
std::string inflateFailure(int status, const char* detail) {
    std::string reason;
    switch (status) {
    case Z_NEED_DICT:
        reason = "the stream needs a preset dictionary";
        break;
    case Z_DATA_ERROR:
        reason = "the compressed data are damaged";
        break;
    case Z_MEM_ERROR:
        reason = "out of memory";
        break;
    default:
        reason = "the stream is inconsistent";
        break;
    }
    if (detail && *detail) reason += std::string(" (") + detail + ")";
    return "Error decompressing: " + reason + ".";
}

struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

} // namespace

bool ZipUtilities::isUsable() {
    return bindZlib();
}

void ZipUtilities::setUsableForTesting(bool usable) {
    std::lock_guard<std::mutex> lock(bindingMutex);
    bindingDecided = true;
    zlibUsable = usable;
}

bool ZipUtilities::unzipBytes(const char* bytes, size_t n, std::string& out) {
    if (!bindZlib()) {
        vnLog(VNLogLevel::Error,
              "Unable to decompress:  Error linking to the zlib dynamic library.");
        return false;
    }
    if (!bytes) {
        vnLog(VNLogLevel::Error, "compressedBytes == NULL.");
        return false;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) {
        vnLog(VNLogLevel::Error, "Could not init inflate.");
        return false;
    }
    std::vector<unsigned char> buffer(kInflateChunk);
    size_t consumed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END && consumed < n) {
        size_t chunk = std::min(kInflateChunk, n - consumed);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes + consumed));
        stream.avail_in = static_cast<uInt>(chunk);
        consumed += chunk;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR ||
                status == Z_STREAM_ERROR) {
                vnLog(VNLogLevel::Error, inflateFailure(status, stream.msg));
                inflateEnd(&stream);
                return false;
            }
            out.append(reinterpret_cast<const char*>(buffer.data()),
                       buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
    }
    // A stream that stops before its end is not a success, whatever came out.
    bool complete = status == Z_STREAM_END;
    return inflateEnd(&stream) == Z_OK && complete;
}

int ZipUtilities::zipFile(const std::string& inputPath, const std::string& outputPath) {
    if (!bindZlib()) {
        vnLog(VNLogLevel::Error, "Unable to compress:  Error linking to the zlib dynamic library.");
        return -1;
    }
    FileCloser input{std::fopen(inputPath.c_str(), "rb")};
    if (!input.file) return -1;
    FileCloser output{std::fopen(outputPath.c_str(), "wb")};
    if (!output.file) return -1;

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return -1;
    std::vector<unsigned char> in(kDeflateChunk), out(kDeflateChunk);
    int flush = Z_NO_FLUSH;
    do {
        size_t got = std::fread(in.data(), 1, in.size(), input.file);
        if (std::ferror(input.file)) {
            deflateEnd(&stream);
            return -1;
        }
        flush = std::feof(input.file) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            size_t have = out.size() - stream.avail_out;
            if (std::fwrite(out.data(), 1, have, output.file) != have) {
                deflateEnd(&stream);
                return -1;
            }
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    if (std::fflush(output.file) != 0) return -1;
    return 0;
}
