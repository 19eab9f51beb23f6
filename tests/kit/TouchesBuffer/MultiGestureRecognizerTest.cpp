#include "MultiGestureTestSupport.h"

#include <UILongPressGestureRecognizer.h>
#include <UITapGestureRecognizer.h>

#include <cmath>
#include <iostream>

namespace vantle::test {
namespace {

using namespace std::chrono_literals;

TEST_F(MultiGestureRecognizerTest, ScriptsBecomeTapsHoldsAndSwipes) {
    struct Case {
        const char* name;
        const char* script;
        Log expected;
        bool logMoves = false;
        bool fastHold = false;
    };
    std::vector<Case> cases = {
        {"tap", "0 0 down 100 100\n0.1 0 up 100 100\n",
         {"tapBegan @0.00", "tap 0 @0.10", "tapEnded 0 @0.10"}},
        {"tap with a move", "0 0 down 100 100\n0.05 0 move 110 100\n0.1 0 up 110 100\n",
         {"tapBegan @0.00", "tapMoved 0 @0.05", "tap 0 @0.10", "tapEnded 0 @0.10"}, true},
        {"two taps: numbers restart after the reset between them",
         "0 0 down 100 100\n0.1 0 up 100 100\n0.2 0 down 10 10\n0.3 0 up 10 10\n",
         {"tapBegan @0.00", "tap 0 @0.10", "tapEnded 0 @0.10", "tapBegan @0.20",
          "tap 0 @0.30", "tapEnded 0 @0.30"}},
        {"slow tap", "0 0 down 100 100\n0.49 0 up 100 100\n",
         {"tapBegan @0.00", "tap 0 @0.49", "tapEnded 0 @0.49"}},
        {"hold", "0 0 down 100 100\n0.7 0 up 100 100\n",
         {"tapBegan @0.00", "holdBegan 0 @0.50", "holdEnded 0 @0.70", "tapEnded 0 @0.70"}},
        {"hold that moves", "0 0 down 100 100\n0.6 0 move 120 100\n0.7 0 up 120 100\n",
         {"tapBegan @0.00", "holdBegan 0 @0.50", "tapMoved 0 @0.60", "holdMoved 0 @0.60",
          "holdEnded 0 @0.70", "tapEnded 0 @0.70"},
         true},
        {"fast hold", "0 0 down 100 100\n0.3 0 up 100 100\n",
         {"tapBegan @0.00", "holdBegan 0 @0.25", "holdEnded 0 @0.30", "tapEnded 0 @0.30"},
         false, true},
        {"a second finger before the delay prevents the hold",
         "0 0 down 100 100\n0.2 1 down 200 100\n0.8 0 up 100 100\n0.8 1 up 200 100\n",
         {"tapBegan @0.00", "tapBegan @0.20", "tap 0 @0.80", "tapEnded 0 @0.80",
          "tap 1 @0.80", "tapEnded 1 @0.80"}},
        {"the latest touch alone can hold",
         "0 0 down 100 100\n0.2 1 down 200 100\n0.3 0 up 100 100\n1.0 1 up 200 100\n",
         {"tapBegan @0.00", "tapBegan @0.20", "tap 0 @0.30", "tapEnded 0 @0.30",
          "holdBegan 1 @0.70", "holdEnded 1 @1.00", "tapEnded 1 @1.00"}},
        {"a swipe never becomes a hold", "0 0 down 100 100\n0.1 0 move 100 150\n0.55 0 up 100 150\n",
         {"tapBegan @0.00", "swipe 2 0 @0.55", "tapEnded 0 @0.55"}},
        {"right swipe, reported at the lift", "0 0 down 100 100\n0.1 0 move 160 100\n0.2 0 up 160 100\n",
         {"tapBegan @0.00", "swipe 4 0 @0.20", "tapEnded 0 @0.20"}},
        {"up swipe", "0 0 down 100 100\n0.1 0 move 100 40\n0.2 0 up 100 40\n",
         {"tapBegan @0.00", "swipe 1 0 @0.20", "tapEnded 0 @0.20"}},
        {"left swipe, reported at detection", "0 0 down 100 100\n0.1 0 move 40 100\n0.2 0 up 40 100\n",
         {"tapBegan @0.00", "swipe 3 0 @0.10", "tapEnded 0 @0.20"}},
        {"held up swipe: no swipe at the lift", "0 0 down 100 100\n0.1 0 move 100 40\n0.9 0 up 100 40\n",
         {"tapBegan @0.00", "swipeHoldBegan 1 0 @0.60", "swipeHoldContinued 1 0 @0.85",
          "tapEnded 0 @0.90"}},
        {"two fingers down together",
         "0 0 down 100 50\n0 1 down 200 50\n0.1 0 move 100 100\n0.15 1 move 200 100\n"
         "0.3 0 up 100 100\n0.3 1 up 200 100\n",
         {"tapBegan @0.00", "tapBegan @0.00", "multiSwipe 2 2/2 @0.15", "tapEnded 0 @0.30",
          "tapEnded 1 @0.30"}},
        {"two fingers 0.1 s apart are two swipes",
         "0 0 down 100 50\n0 1 down 200 50\n0.1 0 move 100 100\n0.2 1 move 200 100\n"
         "0.3 0 up 100 100\n0.3 1 up 200 100\n",
         {"tapBegan @0.00", "tapBegan @0.00", "swipe 2 0 @0.30", "tapEnded 0 @0.30",
          "swipe 2 1 @0.30", "tapEnded 1 @0.30"}},
        {"three fingers, then two when one lifts",
         "0 0 down 60 50\n0 1 down 160 50\n0 2 down 260 50\n0.1 0 move 60 100\n"
         "0.12 1 move 160 100\n0.14 2 move 260 100\n0.3 2 up 260 100\n0.4 0 up 60 100\n"
         "0.4 1 up 160 100\n",
         {"tapBegan @0.00", "tapBegan @0.00", "tapBegan @0.00", "multiSwipe 2 3/3 @0.14",
          "multiSwipe 2 2/2 @0.30", "tapEnded 2 @0.30", "tapEnded 0 @0.40", "tapEnded 1 @0.40"}},
        {"two thumbs lifting out of order tap in the order they went down",
         "0 0 down 50 100\n0.05 1 down 250 100\n0.1 1 up 250 100\n0.15 0 up 50 100\n",
         {"tapBegan @0.00", "tapBegan @0.05", "tapEnded 1 @0.10", "tap 0 @0.15",
          "tap 1 @0.15", "tapEnded 0 @0.15"}},
    };
    for (const Case& c : cases) {
        delegate.log.clear();
        delegate.logMoves = c.logMoves;
        delegate.fastHold = c.fastHold;
        auto recognizer = attach(delegate);
        play(c.script);
        EXPECT_EQ(delegate.log, c.expected) << c.name;
        EXPECT_EQ(recognizer->state(), UIGestureRecognizerState::Possible) << c.name;
        keyboard->removeGestureRecognizer(recognizer.get());
        RunLoop::main().runFor(1s);
    }
}

TEST_F(MultiGestureRecognizerTest, DelegatesReadDownAndLatestPointsInTheViewsCoordinates) {
    struct PointDelegate : RecordingMultiGestureDelegate {
        using RecordingMultiGestureDelegate::RecordingMultiGestureDelegate;
        void handleSwipe(int, const UITouchPtr& t) override {
            auto& a = UITouchAdditions::of(*t);
            points = {a.origin_x, a.origin_y, a.current_x, a.current_y};
        }
        std::vector<double> points;
    } points{*clock};
    attach(points);
    play("0 0 down 100 100\n0.1 0 move 160 110\n0.2 0 up 170 112\n");
    EXPECT_EQ(points.points, (std::vector<double>{100, 100, 170, 112}));
}

TEST_F(MultiGestureRecognizerTest, AHeldLeftSwipeStepsAtShrinkingGaps) {
    attach(delegate);
    delegate.logEveryHoldStep = false;
    play("0 0 down 200 100\n0.1 0 move 150 100\n2.0 0 up 150 100\n");
    EXPECT_EQ(delegate.log, (Log{"tapBegan @0.00", "swipe 3 0 @0.10", "swipeHoldBegan 3 0 @0.60",
                                 "tapEnded 0 @2.00"}));
    // From the detection at 0.1 s: the first step after 0.5 s, then gaps of
    // 0.5 / (steps so far + 1), never below 0.05 s, until the lift.
    const std::vector<double>& steps = delegate.holdSteps;
    ASSERT_GE(steps.size(), 14u);
    EXPECT_NEAR(steps[0], 0.6, 1e-6);
    std::string observed;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            double expectedGap = std::max(0.5 / static_cast<double>(i + 1), 0.05);
            EXPECT_NEAR(steps[i] - steps[i - 1], expectedGap, 1e-6) << "step " << i;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%.4f ", steps[i]);
        observed += text;
    }
    EXPECT_LT(steps.back(), 2.0);
    EXPECT_GT(steps.back(), 2.0 - 0.05 - 1e-6);
    RecordProperty("hold_steps", observed);
    std::cout << "hold steps: " << observed << "\n";
}

TEST_F(MultiGestureRecognizerTest, NoTouchOutlivesItsSequence) {
    attach(delegate);
    // A root that lifts first, a child that waits and one that is flushed.
    play("0 0 down 50 100\n0.05 1 down 150 100\n0.1 2 down 250 100\n0.15 0 up 50 100\n"
         "0.2 2 up 250 100\n0.25 3 down 300 100\n0.3 1 move 150 180\n0.4 1 up 150 180\n"
         "0.45 3 up 300 100\n");
    ASSERT_EQ(delegate.seen.size(), 12u);
    for (const auto& weak : delegate.seen) EXPECT_TRUE(weak.expired());
}

TEST_F(MultiGestureRecognizerTest, AFingerThatComesAndGoesDuringAHoldChangesNothing) {
    attach(delegate);
    delegate.logMoves = true;
    play("0 0 down 100 100\n0.6 1 down 200 100\n0.7 1 move 260 100\n0.8 1 up 260 100\n"
         "0.9 0 move 110 100\n1.0 0 up 110 100\n");
    EXPECT_EQ(delegate.log, (Log{"tapBegan @0.00", "holdBegan 0 @0.50", "tapMoved 0 @0.90",
                                 "holdMoved 0 @0.90", "holdEnded 0 @1.00", "tapEnded 0 @1.00"}));
}

TEST_F(MultiGestureRecognizerTest, ARecognizerRemovedDuringAHeldSwipeStepsNoMore) {
    auto recognizer = attach(delegate);
    RunLoop::main().postAfter(1s, [&] { keyboard->removeGestureRecognizer(recognizer.get()); });
    play("0 0 down 200 100\n0.1 0 move 150 100\n2.0 0 up 150 100\n");
    RunLoop::main().runFor(1s);
    EXPECT_EQ(delegate.log, (Log{"tapBegan @0.00", "swipe 3 0 @0.10", "swipeHoldBegan 3 0 @0.60",
                                 "swipeHoldContinued 3 0 @0.85"}));
}

TEST_F(MultiGestureRecognizerTest, ARecognizerDestroyedWithACheckPendingRunsNothing) {
    auto touch = std::make_shared<UITouch>(window, CGPointMake(100, 300), 0);
    {
        VantleMultiGestureRecognizer recognizer(&delegate, keyboard.get());
        recognizer.touchesBegan({touch}, nullptr);
    }
    RunLoop::main().runFor(1s);
    EXPECT_EQ(delegate.log, Log{"tapBegan @0.00"});
}

TEST_F(MultiGestureRecognizerTest, AFlushedTouchIsNeverClassifiedAgain) {
    attach(delegate);
    // The third finger flushes the first two; the first then travels 60
    // points left, which would have deleted the tap it was reported as.
    play("0 0 down 100 100\n0.05 1 down 200 100\n0.1 1 up 200 100\n0.15 2 down 300 100\n"
         "0.2 0 move 40 100\n0.3 0 up 40 100\n0.3 2 up 300 100\n");
    EXPECT_EQ(delegate.log,
              (Log{"tapBegan @0.00", "tapBegan @0.05", "tapEnded 1 @0.10", "tapBegan @0.15",
                   "tap 0 @0.15", "tap 1 @0.15", "tapEnded 0 @0.30", "tap 2 @0.30",
                   "tapEnded 2 @0.30"}));
}

TEST_F(MultiGestureRecognizerTest, AnUncountedLiftIsLoggedAndStillEnds) {
    {
        VantleMultiGestureRecognizer recognizer(&delegate, keyboard.get());
        auto stranger = std::make_shared<UITouch>(window, CGPointMake(10, 300), 0);
        stranger->setPhase(UITouchPhase::Ended);
        recognizer.touchesEnded({stranger}, nullptr);
        EXPECT_EQ(delegate.log, Log{"tapEnded 0 @0.00"});
    }
    std::vector<std::string> crumbs = reporter->breadcrumbs();
    ASSERT_EQ(crumbs.size(), 4u);
    EXPECT_NE(crumbs[0].find("VantleMultiGestureRecognizer("), std::string::npos) << crumbs[0];
    EXPECT_NE(crumbs[0].find(" $ IN: <VantleMultiGestureRecognizer: 0x"), std::string::npos) << crumbs[0];
    EXPECT_EQ(crumbs[2], "Inconsistency in counting touch events: numToucesDown = -1");
    EXPECT_NE(crumbs[3].find("~VantleMultiGestureRecognizer"), std::string::npos) << crumbs[3];
}

// The keyboard's answer: simultaneous with tap recognizers only.
struct KeyboardDelegate : RecordingMultiGestureDelegate, UIGestureRecognizerDelegate {
    using RecordingMultiGestureDelegate::RecordingMultiGestureDelegate;
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                            UIGestureRecognizer& other) override {
        return dynamic_cast<UITapGestureRecognizer*>(&other) != nullptr;
    }
};

// Tells whether it was still watching when the finger lifted.
struct WatchedPress : UILongPressGestureRecognizer {
    Log* log = nullptr;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override {
        log->push_back("press saw the lift");
        UILongPressGestureRecognizer::touchesEnded(touches, event);
    }
    void reset() override {
        if (state() == UIGestureRecognizerState::Failed) log->push_back("press failed");
        UILongPressGestureRecognizer::reset();
    }
};

TEST_F(MultiGestureRecognizerTest, ATapRecognizerMayRecognizeWithItButALongPressFails) {
    KeyboardDelegate keyboardDelegate{*clock};
    auto recognizer = attach(keyboardDelegate);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    auto press = std::make_shared<WatchedPress>();
    press->log = &keyboardDelegate.log;
    keyboard->addGestureRecognizer(tap);
    keyboard->addGestureRecognizer(press);
    for (auto* r : std::vector<UIGestureRecognizer*>{recognizer.get(), tap.get()}) {
        std::string name = r == tap.get() ? "tap recognizer" : "multi-gesture";
        r->addTarget(nullptr, [&keyboardDelegate, name](UIGestureRecognizer& g) {
            keyboardDelegate.log.push_back(name + " " + std::to_string(static_cast<int>(g.state())));
        });
    }
    keyboardDelegate.start = clock->now();
    play("0 0 down 100 100\n0.1 0 up 100 100\n");
    EXPECT_EQ(keyboardDelegate.log,
              (Log{"tapBegan @0.00", "tap 0 @0.10", "tapEnded 0 @0.10", "multi-gesture 3",
                   "tap recognizer 3", "press failed"}));
    EXPECT_EQ(recognizer->state(), UIGestureRecognizerState::Possible);
}

} // namespace
} // namespace vantle::test
