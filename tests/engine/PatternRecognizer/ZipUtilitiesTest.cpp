/*
 * Checks unzipBytes and zipFile against streams that zlib itself makes here. Repeatable text from
 * noise goes through deflateString, and the tests hand the stream to unzipBytes whole, cut short,
 * damaged or in a gzip wrapper; another sends a file through zipFile and inflates what it wrote.
 * The last test turns off a static setting of ZipUtilities and must turn it on again, or later
 * calls in the same process would fail.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>

#include "RecordingLogSink.h"
#include "TempDir.h"
#include "ZipUtilities.h"

namespace {

std::string deflateString(const std::string& data, int windowBits = 15) {
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // deflateBound gives the largest size a one-pass compression can need, so a single deflate
    // with Z_FINISH reaches Z_STREAM_END; the buffer is then cut to the bytes really written.
    std::string out(deflateBound(&stream, uLong(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The fixed seed gives the same letters a to g on each run. Seven about equally likely letters
// carry some 2.8 bits each, so 300000 of them still take over 100000 bytes compressed.
std::string noise(size_t n) {
    std::mt19937 random(7);
    std::string out(n, '\0');
    for (auto& c : out)
        c = char(random() % 7 + 'a');
    return out;
}

TEST(ZipUtilities, InflatesAndAppends) {
    std::string data = noise(300000); // several 64 KiB chunks in and out
    std::string out = "prefix:";
    std::string compressed = deflateString(data);
    ASSERT_TRUE(ZipUtilities::unzipBytes(compressed.data(), compressed.size(), out));
    EXPECT_EQ(out, "prefix:" + data);
}

TEST(ZipUtilities, IncompleteStreamFails) {
    std::string compressed = deflateString(noise(5000));
    std::string out;
    // The last four bytes are zlib's checksum, so cutting five also takes a byte of the deflate
    // data.
    EXPECT_FALSE(ZipUtilities::unzipBytes(compressed.data(), compressed.size() - 5, out));
    out.clear();
    EXPECT_FALSE(ZipUtilities::unzipBytes(compressed.data(), 0, out));
}

TEST(ZipUtilities, GzipStreamAndGarbageFail) {
    // Adding 16 to the window bits makes zlib write a gzip header and trailer, which unzipBytes
    // refuses although the data inside are intact.
    std::string gzip = deflateString("hello hello hello", 15 + 16);
    std::string out;
    EXPECT_FALSE(ZipUtilities::unzipBytes(gzip.data(), gzip.size(), out));
    std::string garbage = "this is not a zlib stream";
    EXPECT_FALSE(ZipUtilities::unzipBytes(garbage.data(), garbage.size(), out));
    EXPECT_FALSE(ZipUtilities::unzipBytes(nullptr, 4, out));
}

TEST(ZipUtilities, ZipFileRoundTrip) {
    vantle::test::TempDir dir;
    std::string data = noise(40000) + "end";
    auto input = dir.write("in.txt", data);
    auto output = dir / "out.z";
    ASSERT_EQ(ZipUtilities::zipFile(input.string(), output.string()), 0);
    std::string compressed = vantle::test::readFile(output);
    std::string out;
    ASSERT_TRUE(ZipUtilities::unzipBytes(compressed.data(), compressed.size(), out));
    EXPECT_EQ(out, data);
    EXPECT_EQ(ZipUtilities::zipFile((dir / "missing").string(), output.string()), -1);
    EXPECT_EQ(ZipUtilities::zipFile(input.string(), (dir / "no/such/dir/x").string()), -1);
}

TEST(ZipUtilities, DamagedDataFailsSayingWhy) {
    std::string compressed = deflateString(noise(2000));
    // A flipped byte inside the stream breaks either its codes or its check.
    compressed[compressed.size() / 2] ^= 0x55;
    vantle::test::RecordingLogSink log;
    std::string out;
    EXPECT_FALSE(ZipUtilities::unzipBytes(compressed.data(), compressed.size(), out));
    EXPECT_TRUE(log.has(VNLogLevel::Error, "Error decompressing: the compressed data are damaged"));
}

TEST(ZipUtilities, UnusableZlibFailsBothOperations) {
    ZipUtilities::setUsableForTesting(false);
    // deflateString calls zlib directly, so it still works with the setting off.
    std::string compressed = deflateString("abc");
    std::string out;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZipUtilities::unzipBytes(compressed.data(), compressed.size(), out));
    EXPECT_EQ(ZipUtilities::zipFile("/dev/null", "/dev/null"), -1);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Unable to decompress:  Error linking to the zlib dynamic library."),
              std::string::npos);
    EXPECT_NE(printed.find("Unable to compress:  Error linking to the zlib dynamic library."),
              std::string::npos);
    ZipUtilities::setUsableForTesting(true);
}

} // namespace
