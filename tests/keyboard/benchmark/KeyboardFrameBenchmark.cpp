// How long one frame of vantle-keyboard's screen takes to draw: the notes
// field and the keyboard as the extension builds it (gradient, home row,
// key faces, strip, control pad), 375 × 667 points, with the bundled pack.
// Run by hand; VANTLE_RENDER_PNG=path also writes the frame, to look at.

#include <ExtensionPointKeyboardViewController.h>
#include <KeyboardHost.h>
#include <Paths.h>
#include <VantleProcess.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

using namespace vantle;

std::unique_ptr<KeyboardHost>& host() {
    static std::unique_ptr<KeyboardHost> shown;
    return shown;
}

void BM_KeyboardScreenFrame(benchmark::State& state) {
    for (auto _ : state) {
        RenderedImage frame = host()->render();
        benchmark::DoNotOptimize(frame.surface());
    }
}
BENCHMARK(BM_KeyboardScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/vantle-keyboard-bench-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (!home) return 1;
    ::setenv("VANTLE_HOME", home, 1);
    Bundle::setMainIdentifier(VANTLE_EXTENSION_BUNDLE_ID);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    paths::provisionProcessFolders();
    host() = std::make_unique<KeyboardHost>();
    Error error;
    if (!host()->present(&error)) {
        std::cerr << error.description << "\n";
        return 1;
    }
    if (const char* png = std::getenv("VANTLE_RENDER_PNG")) {
        if (MaybeError failed = host()->render().writePNG(png)) std::cerr << failed->description << "\n";
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    host().reset();
    std::filesystem::remove_all(home);
    return 0;
}
