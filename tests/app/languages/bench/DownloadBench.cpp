// How long the app takes to list the store, then fetch, verify and install
// a 6.4 MB pack, over loopback from s3rver; and the longest the main thread
// is kept from its loop meanwhile. Run by hand:
//   build/release/tests/app/languages/vantle-languages-bench [--runs N] [--megabytes M]

#include <S3rver.h>
#include <TempDir.h>

#include <AccessPolicy.h>
#include <Analytics.h>
#include <Log.h>
#include <Paths.h>
#include <RunLoop.h>
#include <VantleCloudManager.h>
#include <VantleProcess.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace vantle;
using Watch = std::chrono::steady_clock;

namespace {

double ms(Watch::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class Reports : public VNDownloadOperationDelegate {
public:
    void setProgress(float, const std::string&, const Value&) override { ++progress; }
    void didFinishDownloadForLanguagePack(const std::string&, int withStatus, const Value&) override {
        status = withStatus;
        finished = true;
    }
    int progress = 0;
    int status = -1;
    bool finished = false;
};

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double megabytes = 6.4;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--megabytes") megabytes = std::atof(argv[i + 1]);
    }
    test::TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    AnalyticsSink::setShared(std::make_shared<RecordingAnalyticsSink>());
    setLogLevel(LogLevel::Warning);

    test::S3rver s3rver(home / "s3rver", "packs");
    VantlePackStore store{s3rver.endpoint(), "packs", "us-east-1", test::S3rver::kAccessKeyId,
                          test::S3rver::kSecretAccessKey, 0};
    std::string pack(static_cast<std::size_t>(megabytes * 1e6), '\0');
    std::mt19937 random(7);
    for (char& c : pack) c = static_cast<char>(random());
    net::ObjectStorageClient uploader(store.storageConfiguration());
    if (!uploader.putObject("packs", "3013.2/", "") ||
        !uploader.putObject("packs", "3013.2/resourceArchive-de-DE.jet", pack)) {
        std::fprintf(stderr, "cannot upload the pack to s3rver\n");
        return 1;
    }

    std::vector<double> listing, installing, stalls;
    for (int run = 0; run < runs; ++run) {
        Reports reports;
        auto catalogue = VantleCloudManager::initWithDelegate(&reports, store);
        // The language screen waits for the listing on the main thread.
        auto start = Watch::now();
        if (!catalogue->getResourceDictionary()) {
            std::fprintf(stderr, "the listing failed\n");
            return 1;
        }
        listing.push_back(ms(Watch::now() - start));

        start = Watch::now();
        catalogue->downloadLanguagePack("de-DE", Value("German"));
        Watch::duration longest{};
        while (!reports.finished) {
            const auto before = Watch::now();
            RunLoop::main().runUntilIdle();
            longest = std::max(longest, Watch::now() - before);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        installing.push_back(ms(Watch::now() - start));
        stalls.push_back(ms(longest));
        if (reports.status != VNDownloadStatusSuccess) {
            std::fprintf(stderr, "the download failed\n");
            return 1;
        }
        catalogue->setDelegate(nullptr);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("pack of %.1f MB over loopback from s3rver, %d runs (median, max):\n", megabytes,
                runs);
    std::printf("  listing (main thread waits):         %7.1f ms  %7.1f ms\n", median(listing),
                *std::max_element(listing.begin(), listing.end()));
    std::printf("  fetch + verify + install:            %7.1f ms  %7.1f ms\n", median(installing),
                *std::max_element(installing.begin(), installing.end()));
    std::printf("  longest main-thread task meanwhile:  %7.3f ms  %7.3f ms\n", median(stalls),
                *std::max_element(stalls.begin(), stalls.end()));
    return 0;
}
