#pragma once
// Each test runs in its own process on a virtual clock installed before
// the main run loop exists, so animations end when a test advances time.

#include <CAAnimation.h>
#include <Clock.h>
#include <RunLoop.h>
#include <UISeconds.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace vantle::test {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(clock);
        ASSERT_EQ(&RunLoop::main().clock(), clock.get())
            << "the main run loop was made before the test's clock";
        CAAnimationLog::clear();
        CAAnimationLog::setRecording(true);
    }
    void TearDown() override { CAAnimationLog::setRecording(false); }

    // Plays the main run loop forward on the virtual clock.
    static void advance(double seconds) {
        RunLoop::main().runFor(durationFromSeconds(seconds));
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
};

} // namespace vantle::test
