#pragma once
// The recognizer on a keyboard-like view inside a window, driven by touch
// scripts through the dispatcher on the virtual clock, with a delegate that
// logs "<callback> [<direction>] <touch number> @<seconds>".

#include <Clock.h>
#include <CrashReporter.h>
#include <RunLoop.h>
#include <UITouchScript.h>
#include <UIWindow.h>
#include <VantleMultiGestureRecognizer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vantle::test {

using Log = std::vector<std::string>;

class RecordingMultiGestureDelegate : public VantleMultiGestureRecognizerDelegate {
public:
    RecordingMultiGestureDelegate(const VirtualClock& clock) : clock_(clock) {}

    void handleTap(const UITouchPtr& t) override { note("tap", t); }
    // Sent before the buffer numbers the touch: logged without a number.
    void handleTapBegan(const UITouchPtr& t) override {
        char at[16];
        std::snprintf(at, sizeof at, " @%.2f", seconds());
        log.push_back(std::string("tapBegan") + at);
        seen.push_back(t);
    }
    void handleTapAndHoldBegan(const UITouchPtr& t) override { note("holdBegan", t); }
    void handleTapAndHoldMoved(const UITouchPtr& t) override {
        if (logMoves) note("holdMoved", t);
    }
    void handleTapAndHoldEnded(const UITouchPtr& t) override { note("holdEnded", t); }
    void handleSwipeAndHoldBegan(int d, const UITouchPtr& t) override {
        note("swipeHoldBegan " + std::to_string(d), t);
        holdSteps.push_back(seconds());
    }
    void handleSwipeAndHoldContinued(int d, const UITouchPtr& t) override {
        holdSteps.push_back(seconds());
        if (logEveryHoldStep) note("swipeHoldContinued " + std::to_string(d), t);
    }
    void handleSwipe(int d, const UITouchPtr& t) override { note("swipe " + std::to_string(d), t); }
    void handleSwipe(int d, int count, const std::vector<UITouchPtr>& touches) override {
        char at[16];
        std::snprintf(at, sizeof at, " @%.2f", seconds());
        log.push_back("multiSwipe " + std::to_string(d) + " " + std::to_string(count) + "/" +
                      std::to_string(touches.size()) + at);
    }
    void handleTapMoved(const UITouchPtr& t) override {
        if (logMoves) note("tapMoved", t);
    }
    void handleTapEnded(const UITouchPtr& t) override { note("tapEnded", t); }
    bool shouldUseFastHoldSpeed(const UITouchPtr&) override { return fastHold; }

    double seconds() const { return std::chrono::duration<double>(clock_.now() - start).count(); }

    Log log;
    std::vector<double> holdSteps; // times of every held-swipe step
    std::vector<std::weak_ptr<UITouch>> seen;
    Clock::TimePoint start{};
    bool logMoves = false;
    bool logEveryHoldStep = true;
    bool fastHold = false;

private:
    void note(const std::string& what, const UITouchPtr& touch) {
        char at[16];
        std::snprintf(at, sizeof at, " @%.2f", seconds());
        log.push_back(what + " " + std::to_string(UITouchAdditions::of(*touch).number) + at);
        seen.push_back(touch);
    }
    const VirtualClock& clock_;
};

class MultiGestureRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(clock);
        CrashReporter::setShared(reporter);
        window->addSubview(keyboard);
    }

    // A fresh recognizer on the keyboard, and the log's times measured from now.
    std::shared_ptr<VantleMultiGestureRecognizer> attach(VantleMultiGestureRecognizerDelegate& d) {
        auto recognizer = std::make_shared<VantleMultiGestureRecognizer>(&d, keyboard.get());
        keyboard->addGestureRecognizer(recognizer);
        return recognizer;
    }
    void play(std::string_view script) {
        delegate.start = clock->now();
        Error error;
        auto parsed = UITouchScript::parse(script, "inline", &error);
        ASSERT_TRUE(parsed) << error.description;
        MaybeError failed = parsed->play(*keyboard);
        ASSERT_FALSE(failed) << failed->description;
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<RecordingCrashReporter> reporter = std::make_shared<RecordingCrashReporter>();
    RecordingMultiGestureDelegate delegate{*clock};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    // The keyboard sits at the bottom of the window; scripts are in its coordinates.
    std::shared_ptr<UIView> keyboard = std::make_shared<UIView>(CGRectMake(0, 264, 320, 216));
};

} // namespace vantle::test
