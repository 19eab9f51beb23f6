#pragma once
// Each test runs in its own process on a virtual clock installed before the
// main run loop exists; a window of a phone's width; fingers moved by hand
// through a touch feed; the log captured.

#include <Clock.h>
#include <Log.h>
#include <RunLoop.h>
#include <UIScreen.h>
#include <UISeconds.h>
#include <UITouchFeed.h>
#include <UIWindow.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantle::test {

class AppSideTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(clock);
        ASSERT_EQ(&RunLoop::main().clock(), clock.get());
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 320, 480));
        setLogSink([this](LogLevel level, std::string_view, std::string_view message) {
            std::lock_guard lock(logMutex);
            if (level >= LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override { setLogSink({}); }

    static void advance(double seconds) { RunLoop::main().runFor(durationFromSeconds(seconds)); }
    static void settle() { RunLoop::main().runUntilIdle(); }

    // One finger, in window coordinates.
    void down(CGPoint at) { feed.deliver(UITouchPhase::Began, {{1, at}}); }
    void moveTo(CGPoint at) { feed.deliver(UITouchPhase::Moved, {{1, at}}); }
    void up(CGPoint at) { feed.deliver(UITouchPhase::Ended, {{1, at}}); }
    // A straight drag at an even pace, a move every 1/60 s.
    void drag(CGPoint from, double dx, double dy, double seconds) {
        down(from);
        const int steps = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        CGPoint at = from;
        for (int i = 1; i <= steps; ++i) {
            advance(seconds / steps);
            at = {from.x + dx * i / steps, from.y + dy * i / steps};
            moveTo(at);
        }
        up(at);
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    UITouchFeed feed{window};
    std::mutex logMutex;
    std::vector<std::string> warnings;
};

} // namespace vantle::test
