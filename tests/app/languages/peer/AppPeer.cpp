// The containing app in the language tests, as a process of its own on the
// same VANTLE_HOME, with its pack store from $VANTLE_PACK_STORE:
//   vantle_languages_app_peer download <code>
// lists the store, downloads the pack and prints "progress <p>" lines and
// then "finished <code> <status>". Tests kill it mid-way.

#include <AccessPolicy.h>
#include <Paths.h>
#include <RunLoop.h>
#include <VantleCloudManager.h>
#include <VantleProcess.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace vantle;

namespace {

class Reports : public VNDownloadOperationDelegate {
public:
    void setProgress(float progress, const std::string&, const Value&) override {
        std::printf("progress %.3f\n", progress);
        std::fflush(stdout);
    }
    void didFinishDownloadForLanguagePack(const std::string& code, int status,
                                          const Value&) override {
        std::printf("finished %s %d\n", code.c_str(), status);
        std::fflush(stdout);
        finished = true;
    }
    bool finished = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "download") {
        std::fprintf(stderr, "usage: vantle_languages_app_peer download <code>\n");
        return 2;
    }
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    Reports reports;
    auto catalogue = VantleCloudManager::initWithDelegate(&reports);
    if (!catalogue->getResourceDictionary()) {
        std::printf("no catalogue\n");
        return 1;
    }
    std::printf("listed\n");
    std::fflush(stdout);
    catalogue->downloadLanguagePack(argv[2], Value(std::string(argv[2])));
    while (!reports.finished) RunLoop::main().runFor(std::chrono::milliseconds(50));
    catalogue->setDelegate(nullptr);
    return 0;
}
