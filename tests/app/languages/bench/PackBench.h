#pragma once
// What the languages benchmarks share: their options, a pack of random
// bytes in s3rver's newest folder, and the figures they print.

#include <S3rver.h>

#include <ObjectStorageClient.h>
#include <VantlePackStore.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace vantle::bench {

using Watch = std::chrono::steady_clock;

inline double ms(Watch::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Options {
    int runs = 5;
    double megabytes = 6.4;
};

inline Options options(int argc, char** argv) {
    Options out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs") out.runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--megabytes") out.megabytes = std::atof(argv[i + 1]);
    }
    return out;
}

inline VantlePackStore storeOf(const test::S3rver& s3rver) {
    return VantlePackStore{s3rver.endpoint(), "packs", "us-east-1", test::S3rver::kAccessKeyId,
                           test::S3rver::kSecretAccessKey, 0};
}

// A German pack of that many megabytes of random bytes in 3013.2; false
// (and a message) when the store refuses it.
inline bool uploadRandomPack(const VantlePackStore& store, double megabytes) {
    std::string pack(static_cast<std::size_t>(megabytes * 1e6), '\0');
    std::mt19937 random(7);
    for (char& c : pack) c = static_cast<char>(random());
    net::ObjectStorageClient uploader(store.storageConfiguration());
    if (uploader.putObject(store.bucket, "3013.2/", "") &&
        uploader.putObject(store.bucket, "3013.2/resourceArchive-de-DE.jet", pack))
        return true;
    std::fprintf(stderr, "cannot upload the pack to s3rver\n");
    return false;
}

// "<what>: <median> ms  <max> ms"
inline void printFigure(const char* what, std::vector<double> values, int decimals = 1) {
    std::sort(values.begin(), values.end());
    std::printf("  %-40s %9.*f ms  %9.*f ms\n", what, decimals, values[values.size() / 2], decimals,
                values.back());
}

} // namespace vantle::bench
