// How long the app takes to list the store, then fetch, verify and install
// a 6.4 MB pack, over loopback from s3rver; and the longest the main thread
// is kept from its loop meanwhile. Run by hand:
//   build/release/tests/app/languages/vantle-languages-bench [--runs N] [--megabytes M]

#include "PackBench.h"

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
using bench::ms;
using bench::Watch;

namespace {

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
    const bench::Options options = bench::options(argc, argv);
    const int runs = options.runs;
    test::TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    AnalyticsSink::setShared(std::make_shared<RecordingAnalyticsSink>());
    setLogLevel(LogLevel::Warning);

    test::S3rver s3rver(home / "s3rver", "packs");
    const VantlePackStore store = bench::storeOf(s3rver);
    if (!bench::uploadRandomPack(store, options.megabytes)) return 1;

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
    std::printf("pack of %.1f MB over loopback from s3rver, %d runs (median, max):\n", options.megabytes,
                runs);
    bench::printFigure("listing (main thread waits):", listing);
    bench::printFigure("fetch + verify + install:", installing);
    bench::printFigure("longest main-thread task meanwhile:", stalls, 3);
    return 0;
}
