// How long the app takes from launch to its first frame, headless: each
// iteration forks a child that launches the app in a fresh home on a
// virtual clock and renders the window once (the app's singletons belong
// to one process), and a second benchmark runs vantle-app itself on a
// one-picture script, start to exit. Run by hand, never as a test.

#include <AppClasses.h>
#include <VantleAppHost.h>

#include <Clock.h>
#include <Paths.h>
#include <Subprocess.h>
#include <TempDir.h>
#include <UIApplication.h>
#include <UIScreen.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleProcess.h>
#include <ViewRenderer.h>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace vantle;

double launchToFirstFrameInChild(const std::filesystem::path& home) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::setenv("VANTLE_HOME", home.c_str(), 1);
        Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
        paths::setBundleResourcesDirectory(VANTLE_APP_RESOURCES);
        paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
        paths::provisionProcessFolders();
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
        Clock::setCurrent(std::make_shared<VirtualClock>(Clock::system()->wallNow()));
        registerAppClasses();
        VantleExtensionSetupStatus::load();
        const auto start = std::chrono::steady_clock::now();
        VantleAppHost host;
        host.launch();
        RenderedImage frame = ViewRenderer::render(*host.appWindow());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(frame.pixelARGB(0, 0));
        ssize_t written = ::write(channel[1], &seconds, sizeof seconds);
        ::_exit(written == sizeof seconds ? 0 : 1);
    }
    ::close(channel[1]);
    double seconds = -1;
    if (::read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seconds;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        test::TempDir home;
        const double seconds = launchToFirstFrameInChild(home.path());
        if (seconds < 0) {
            state.SkipWithError("the child did not report");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VantleAppOnePictureScript(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        test::TempDir home;
        const auto script = home.write("script.txt", "png first\n");
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        state.ResumeTiming();
        const int status = test::runToEnd(VANTLE_APP_EXECUTABLE,
                                          {"--headless", "--script", script.string(), "--png",
                                           (home / "pictures").string()});
        if (status != 0) {
            state.SkipWithError("vantle-app failed");
            return;
        }
    }
}
BENCHMARK(BM_VantleAppOnePictureScript)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
