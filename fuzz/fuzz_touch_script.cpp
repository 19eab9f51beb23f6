// Touch scripts come from files the user names; whatever they hold, reading
// them must not crash, and a script that reads well plays through the
// dispatcher and the keyboard's classifier without crashing either.

#include <Clock.h>
#include <CrashReporter.h>
#include <RunLoop.h>
#include <UITouchScript.h>
#include <UIWindow.h>
#include <VantleMultiGestureRecognizer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

class QuietReporter final : public vantle::CrashReporter {
public:
    void leaveBreadcrumb(std::string_view) override {}
    void setCustomKey(std::string_view, std::string_view) override {}
};

// Counts what it is told, so that nothing is optimised away.
class CountingDelegate final : public VantleMultiGestureRecognizerDelegate {
public:
    void handleTap(const vantle::UITouchPtr&) override { ++calls; }
    void handleTapBegan(const vantle::UITouchPtr&) override { ++calls; }
    void handleSwipe(int, const vantle::UITouchPtr&) override { ++calls; }
    void handleSwipe(int, int, const std::vector<vantle::UITouchPtr>&) override { ++calls; }
    long calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        vantle::Clock::setCurrent(std::make_shared<vantle::VirtualClock>());
        vantle::CrashReporter::setShared(std::make_shared<QuietReporter>());
        return true;
    }();
    (void)installed;
    std::string text(reinterpret_cast<const char*>(data), size);
    vantle::Error error;
    auto script = vantle::UITouchScript::parse(text, "fuzz", &error);
    if (!script) {
        if (error.description.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    double last = 0;
    for (const auto& event : script->events()) {
        std::set<int> fingers;
        for (const auto& change : event.changes)
            if (!fingers.insert(change.finger).second) std::abort();
        if (event.time < last) std::abort();
        last = event.time;
    }
    // Held swipes step every 0.05 s of a script's time: keep the run short.
    if (script->duration() > 10) return 0;
    auto window = std::make_shared<vantle::UIWindow>(CGRectMake(0, 0, 320, 480));
    auto keyboard = std::make_shared<vantle::UIView>(CGRectMake(0, 264, 320, 216));
    window->addSubview(keyboard);
    CountingDelegate delegate;
    keyboard->addGestureRecognizer(
        std::make_shared<VantleMultiGestureRecognizer>(&delegate, keyboard.get()));
    if (script->play(*keyboard)) std::abort();
    vantle::RunLoop::main().runFor(std::chrono::seconds(1));
    return 0;
}
