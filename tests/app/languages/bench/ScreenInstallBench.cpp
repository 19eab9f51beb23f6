// The language screen installing a pack as the user drives it, on the real
// clock: the app launched, the screen pushed (its view waits for the store's
// listing), the German row selected, until the pack is installed. Reports how
// long the push and the install take and the longest single stretch the
// main thread spent away from its loop (the push's listing wait apart).
// Run by hand:
//   build/release/tests/app/languages/vantle-languages-screen-bench [--runs N] [--megabytes M]

#include "PackBench.h"

#include <S3rver.h>
#include <TempDir.h>

#include <AccessPolicy.h>
#include <AppClasses.h>
#include <Analytics.h>
#include <InputModes.h>
#include <LanguageViewController.h>
#include <Log.h>
#include <Paths.h>
#include <RunLoop.h>
#include <UIApplication.h>
#include <UINavigationController.h>
#include <UIScreen.h>
#include <UIStoryboard.h>
#include <VantleAppHost.h>
#include <VantleExtensionSetupStatus.h>
#include <VantlePackStore.h>
#include <VantleProcess.h>
#include <VantleSettingsManager.h>

#include <PropertyList.h>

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

int main(int argc, char** argv) {
    const bench::Options options = bench::options(argc, argv);
    const int runs = options.runs;
    test::TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    paths::setBundleResourcesDirectory(VANTLE_APP_RESOURCES);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    paths::provisionProcessFolders();
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, VantleAppHost::kScreenWidth, VantleAppHost::kScreenHeight));
    AccessPolicy::setLevel(AccessLevel::Full);
    AnalyticsSink::setShared(std::make_shared<RecordingAnalyticsSink>());
    setLogLevel(LogLevel::Warning);

    test::S3rver s3rver(home / "s3rver", "packs");
    const VantlePackStore store = bench::storeOf(s3rver);
    if (!bench::uploadRandomPack(store, options.megabytes)) return 1;
    const auto settings = home / "store.plist";
    if (plist::writeFile(Value(Dictionary{{VANTLE_PACK_STORE_ENDPOINT_KEY, store.endpoint},
                                          {VANTLE_PACK_STORE_BUCKET_KEY, store.bucket},
                                          {VANTLE_PACK_STORE_REGION_KEY, store.region},
                                          {VANTLE_PACK_STORE_ACCESS_KEY_ID_KEY, encode(store.accessKeyId)},
                                          {VANTLE_PACK_STORE_SECRET_KEY, encode(store.secretAccessKey)}}),
                         settings)) {
        std::fprintf(stderr, "cannot write the store's settings\n");
        return 1;
    }
    ::setenv(VANTLE_PACK_STORE_ENVIRONMENT, settings.c_str(), 1);

    registerAppClasses();
    VantleExtensionSetupStatus::load();
    if (VantleAppHost::addKeyboardToSettings()) {
        std::fprintf(stderr, "cannot add the keyboard\n");
        return 1;
    }
    setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID);
    VantleAppHost host;
    host.launch();
    auto* navigation = dynamic_cast<UINavigationController*>(host.appWindow()->rootViewController().get());
    if (!navigation) {
        std::fprintf(stderr, "the app has no navigation stack\n");
        return 1;
    }

    std::vector<double> pushes, installs, stalls;
    for (int run = 0; run < runs; ++run) {
        auto start = Watch::now();
        auto screen = std::dynamic_pointer_cast<LanguageViewController>(
            navigation->storyboard()->instantiateViewControllerWithIdentifier(kLanguageViewControllerScene));
        navigation->pushViewController(screen, false);
        RunLoop::main().runUntilIdle();
        host.appWindow()->layoutIfNeeded();
        pushes.push_back(ms(Watch::now() - start));

        const auto& available = screen->available();
        const auto german = std::find_if(available.begin(), available.end(),
                                         [](const LanguageEntry& entry) { return entry.code == "de-DE"; });
        if (german == available.end()) {
            std::fprintf(stderr, "the screen offers no German row\n");
            return 1;
        }
        // What a tap on the row runs, timed on its own.
        start = Watch::now();
        screen->didSelectRowAtIndexPath(
            screen->tableView(), NSIndexPath::indexPathForRow(static_cast<int>(german - available.begin()), 1));
        Watch::duration longest = Watch::now() - start;
        while (!screen->currentDownloads().empty()) {
            const auto before = Watch::now();
            RunLoop::main().runUntilIdle();
            host.appWindow()->layoutIfNeeded();
            longest = std::max(longest, Watch::now() - before);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        installs.push_back(ms(Watch::now() - start));
        stalls.push_back(ms(longest));
        if (screen->installed().size() != 2) {
            std::fprintf(stderr, "German was not installed\n");
            return 1;
        }
        // The next run downloads it anew.
        screen->vantleCloudManager()->deleteLanguagePack("de-DE");
        navigation->popViewControllerAnimated(false);
        RunLoop::main().runUntilIdle();
        screen.reset();
        Array order{Value("en-US")};
        VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER,
                                                                   Value(std::move(order)));
    }
    std::printf("language screen, pack of %.1f MB over loopback from s3rver, %d runs (median, max):\n",
                options.megabytes, runs);
    bench::printFigure("push (the view waits for the listing):", pushes);
    bench::printFigure("select to installed row:", installs);
    bench::printFigure("longest main-thread stretch meanwhile:", stalls, 3);
    return 0;
}
