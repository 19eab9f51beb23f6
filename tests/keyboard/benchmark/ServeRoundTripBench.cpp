// How long the served keyboard waits for a field of another process: the
// keyboard vantle-keyboard --serve runs (the same host, in this process)
// serves text-input-peer's field, and each tap on its "a" key is timed
// from the finger's lift (the tap is handled then) until the field's state
// with the letter has come back and the keyboard's proxy holds no edit of
// its own any more. Every eighth tap a space ends the word, untimed. Then
// the same for inserts made straight through the served keyboard's proxy,
// without the engine: the round trip over the socket alone.
//   bench_keyboard_serve [TAPS]      (400 by default)

#include <ServedKeyboardHost.h>

#include <ExtensionPointKeyboardViewController.h>
#include <Paths.h>
#include <RunLoop.h>
#include <Subprocess.h>
#include <TempDir.h>
#include <UIScreen.h>
#include <UITouchFeed.h>
#include <VantleProcess.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vantle;

int main(int argc, char** argv) {
    const int taps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    test::TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    Bundle::setMainIdentifier(VANTLE_EXTENSION_BUNDLE_ID);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    paths::provisionProcessFolders();
    paths::setBundleResourcesDirectory(VANTLE_BUILD_RESOURCES);
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));

    RunLoop& loop = RunLoop::main();
    ServedKeyboardHost host;
    if (MaybeError error = host.start()) {
        std::fprintf(stderr, "%s\n", error->description.c_str());
        return 1;
    }
    bool focused = false;
    host.setFocusHandler([&](const MaybeError& failed) {
        focused = !failed;
        loop.stop();
    });
    test::Subprocess field(VANTLE_TEXT_INPUT_PEER, {});
    loop.run();
    if (!focused) return 1;

    using Clock = std::chrono::steady_clock;
    auto caughtUp = [&] {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
        while (host.proxy()->unacknowledgedEdits() > 0 && Clock::now() < limit)
            loop.runFor(std::chrono::microseconds(20));
    };
    // The "a" key's centre, in the window's points.
    UIView& input = *host.inputView();
    const CGPoint key = input.convertPoint(CGPointMake(20.8, 81), nullptr);
    UITouchFeed finger(host.windowPointer());
    std::vector<double> milliseconds;
    for (int i = -40; i < taps; ++i) { // the first forty warm up
        finger.deliver(UITouchPhase::Began, {{0, key}});
        loop.runFor(std::chrono::milliseconds(2));
        const Clock::time_point lift = Clock::now();
        finger.deliver(UITouchPhase::Ended, {{0, key}});
        caughtUp();
        if (i >= 0)
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - lift).count());
        // Time for the field's notices; taps this close are no double tap.
        loop.runFor(std::chrono::milliseconds(5));
        if ((i + 41) % 8 == 0) {
            host.keyboard()->vantleEngineManager()->handleSpace(0);
            caughtUp();
        }
    }
    auto report = [](const char* what, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        auto at = [&](double share) {
            return times[static_cast<std::size_t>(share * (times.size() - 1))];
        };
        std::printf("%s, %zu: median %.3f ms, p95 %.3f ms, min %.3f ms, max %.3f ms\n", what,
                    times.size(), at(0.5), at(0.95), times.front(), times.back());
    };
    report("tap to acknowledged insert through the served keyboard, taps", milliseconds);

    std::vector<double> inserts;
    for (int i = -40; i < taps; ++i) {
        const Clock::time_point start = Clock::now();
        host.proxy()->insertText("b");
        caughtUp();
        if (i >= 0)
            inserts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        host.proxy()->deleteBackward(); // the field stays as it was
        caughtUp();
    }
    report("insert round trip through the served keyboard's proxy, inserts", inserts);
    host.stop();
    field.wait();
    return 0;
}
