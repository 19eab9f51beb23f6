#pragma once
// A virtual clock installed before the main run loop exists (each test runs
// in its own process), views and recognizers that log what reaches them,
// and a way to play a touch script written inline.

#include <Clock.h>
#include <RunLoop.h>
#include <UIEvent.h>
#include <UIGestureRecognizer.h>
#include <UITouch.h>
#include <UITouchScript.h>
#include <UIView.h>
#include <UIWindow.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle::test {

using Log = std::vector<std::string>;

inline std::string phaseName(UITouchPhase phase) {
    switch (phase) {
    case UITouchPhase::Began: return "began";
    case UITouchPhase::Moved: return "moved";
    case UITouchPhase::Stationary: return "stationary";
    case UITouchPhase::Ended: return "ended";
    case UITouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

// "<name> <handler> <number of touches>" for every handler that runs.
class RecordingView : public UIView {
public:
    RecordingView(std::string name, CGRect frame, Log& log)
        : UIView(frame), name_(std::move(name)), log_(log) {}
    void touchesBegan(const UITouchSet& t, const UIEvent*) override { note("began", t); }
    void touchesMoved(const UITouchSet& t, const UIEvent*) override { note("moved", t); }
    void touchesEnded(const UITouchSet& t, const UIEvent*) override { note("ended", t); }
    void touchesCancelled(const UITouchSet& t, const UIEvent*) override { note("cancelled", t); }

private:
    void note(const std::string& what, const UITouchSet& touches) {
        log_.push_back(name_ + " " + what + " " + std::to_string(touches.size()));
    }
    std::string name_;
    Log& log_;
};

// Logs its handlers and its reset; a test moves its state by hand.
class RecordingRecognizer : public UIGestureRecognizer {
public:
    RecordingRecognizer(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    using UIGestureRecognizer::setState;
    void touchesBegan(const UITouchSet& t, const UIEvent*) override { note("began", t); }
    void touchesMoved(const UITouchSet& t, const UIEvent*) override { note("moved", t); }
    void touchesEnded(const UITouchSet& t, const UIEvent*) override { note("ended", t); }
    void touchesCancelled(const UITouchSet& t, const UIEvent*) override { note("cancelled", t); }
    void reset() override {
        UIGestureRecognizer::reset();
        log_.push_back(name_ + " reset");
    }
    // The state it moves to when a handler runs, by handler ("began", …),
    // where that move is legal.
    std::map<std::string, UIGestureRecognizerState> moves;
    // The state it moves to once none of its touches is down.
    std::optional<UIGestureRecognizerState> whenAllLifted;

private:
    void note(const std::string& what, const UITouchSet& touches) {
        log_.push_back(name_ + " " + what + " " + std::to_string(touches.size()));
        if (auto it = moves.find(what); it != moves.end()) moveIfLegal(it->second);
        if (whenAllLifted && numberOfTouches() == 0) moveIfLegal(*whenAllLifted);
    }
    void moveIfLegal(UIGestureRecognizerState to) {
        if (isLegalTransition(state(), to)) setState(to);
    }
    std::string name_;
    Log& log_;
};

inline std::string stateName(UIGestureRecognizerState state) {
    static const char* const names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    return names[static_cast<int>(state)];
}

class UITest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(clock); }

    // Seconds since the test began.
    double now() const { return std::chrono::duration<double>(clock->now().time_since_epoch()).count(); }

    void play(UIView& view, std::string_view script) {
        Error error;
        auto parsed = UITouchScript::parse(script, "inline", &error);
        ASSERT_TRUE(parsed) << error.description;
        MaybeError failed = parsed->play(view);
        ASSERT_FALSE(failed) << failed->description;
    }

    // Logs "<name> <state> @<seconds since caseStart>" at each of the
    // recognizer's actions.
    void logActions(UIGestureRecognizer& recognizer, const std::string& name) {
        recognizer.addTarget(this, [this, name](UIGestureRecognizer& r) {
            char text[32];
            std::snprintf(text, sizeof text, " @%.2f",
                          std::chrono::duration<double>(clock->now() - caseStart).count());
            log.push_back(name + " " + stateName(r.state()) + text);
        });
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Clock::TimePoint caseStart{};
    Log log; // outlives the views and recognizers that write to it
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
};

} // namespace vantle::test
