/*
 * Plays timed touch scripts through a window or view and checks in which order gesture recognizers
 * and views hear of them. The recording recognizers and views write to one shared log, so the
 * order of its lines is itself the result under test. Most dispatcher cases vary the flags that
 * delay or cancel a view's touches, while the later ones cover conflicts between recognizers,
 * removal, disabling and the timing of a long press. Loops over cases clear the log and detach the
 * old recognizer or view, so that one case can't colour the next. Actions are logged with their
 * time since `caseStart`.
 */
#include "UITestSupport.h"

#include <UILongPressGestureRecognizer.h>
#include <UISeconds.h>
#include <UITapGestureRecognizer.h>

namespace vantle::test {
namespace {

using State = UIGestureRecognizerState;
using namespace std::chrono_literals;

class DispatcherTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // `base` fills the window and `key` covers 10 to 110 both ways. A touch at (20, 20)
        // therefore hits `key` with `base` as its ancestor, while one at (200, 300) hits `base`
        // alone.
        window->addSubview(base);
        base->addSubview(key);
    }
    std::shared_ptr<RecordingRecognizer> recognizer(const std::string& name, UIView& view) {
        auto r = std::make_shared<RecordingRecognizer>(name, log);
        view.addGestureRecognizer(r);
        return r;
    }

    std::shared_ptr<RecordingView> base =
        std::make_shared<RecordingView>("base", CGRectMake(0, 0, 320, 480), log);
    std::shared_ptr<RecordingView> key =
        std::make_shared<RecordingView>("key", CGRectMake(10, 10, 100, 100), log);
};

// Turns down each touch offered, so a recognizer with this delegate must leave no line in the log.
struct Refusing : UIGestureRecognizerDelegate {
    bool shouldReceiveTouch(UIGestureRecognizer&, UITouch&) override { return false; }
};

TEST_F(DispatcherTest, RecognizersOfTheHitViewAndItsAncestorsComeFirstAndAreFixedAtBegin) {
    auto inner = recognizer("inner", *key);
    auto outer = recognizer("outer", *base);
    Refusing refusingDelegate;
    recognizer("refusing", *key)->setDelegate(&refusingDelegate);
    recognizer("disabled", *key)->setEnabled(false);
    // These recognizers reach no decision in this script. With delayed ends the views' "ended"
    // lines would be held back, so the delay is turned off to see the plain order.
    inner->setDelaysTouchesEnded(false);
    outer->setDelaysTouchesEnded(false);
    auto late = std::make_shared<RecordingRecognizer>("late", log);
    // Falls between the touch down at 0 and the move at 0.1. The list of recognizers for that
    // touch is already fixed, so "late" must not show up.
    RunLoop::main().postAfter(50ms, [&] { key->addGestureRecognizer(late); });

    play(*window, "0 0 down 20 20\n"
                  "0.1 0 move 25 25\n"
                  "0.2 0 up 25 25\n"
                  "0.3 1 down 200 300  # on the base only\n"
                  "0.4 1 up 200 300\n");
    EXPECT_EQ(log, (Log{"inner began 1", "outer began 1", "key began 1",
                        "inner moved 1", "outer moved 1", "key moved 1",
                        "inner ended 1", "outer ended 1", "key ended 1",
                        "outer began 1", "base began 1", "outer ended 1", "base ended 1"}));
}

TEST_F(DispatcherTest, ARecognizerThatBeginsCancelsTheViewsTouchesUnlessToldNotTo) {
    struct Case {
        bool cancels;
        Log expected;
    };
    std::vector<Case> cases = {
        {true, {"rec began 1", "key began 1", "rec moved 1", "key cancelled 1", "rec moved 1",
                "rec ended 1", "rec reset"}},
        {false, {"rec began 1", "key began 1", "rec moved 1", "key moved 1", "rec moved 1",
                 "key moved 1", "rec ended 1", "key ended 1", "rec reset"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto rec = recognizer("rec", *key);
        rec->setCancelsTouchesInView(c.cancels);
        // The recognizer begins at the first move. With cancelling on, `key` gets "cancelled" in
        // place of that move and hears no more; with it off, `key` gets the moves and the end as
        // well.
        rec->moves = {{"moved", State::Began}, {"ended", State::Ended}};
        play(*window, "0 0 down 20 20\n0.1 0 move 30 20\n0.2 0 move 40 20\n0.3 0 up 40 20\n");
        EXPECT_EQ(log, c.expected) << "cancels " << c.cancels;
        key->removeGestureRecognizer(rec.get());
    }
}

TEST_F(DispatcherTest, DelayedEndsWaitForTheRecognizersDecision) {
    struct Case {
        bool delaysEnded;
        bool cancels;
        State decision; // once both fingers are up
        Log expected;
    };
    // With ends delayed, both lifts are held until the decision: recognition turns them into one
    // cancel for two touches, while failure, or cancelling turned off, releases them as two ends.
    // Without the delay the first finger's end has already gone out when recognition comes, so
    // just one touch is left to cancel.
    std::vector<Case> cases = {
        {true, true, State::Recognized,
         {"rec began 2", "key began 2", "rec ended 1", "rec ended 1", "key cancelled 2", "rec reset"}},
        {true, false, State::Recognized,
         {"rec began 2", "key began 2", "rec ended 1", "rec ended 1", "key ended 1", "key ended 1",
          "rec reset"}},
        {true, true, State::Failed,
         {"rec began 2", "key began 2", "rec ended 1", "rec ended 1", "key ended 1", "key ended 1",
          "rec reset"}},
        {false, true, State::Recognized,
         {"rec began 2", "key began 2", "rec ended 1", "key ended 1", "rec ended 1",
          "key cancelled 1", "rec reset"}},
    };
    // Otherwise `key` would be given the first finger only, and the "began 2" lines could not
    // occur.
    key->setMultipleTouchEnabled(true);
    for (const Case& c : cases) {
        log.clear();
        auto rec = recognizer("rec", *key);
        rec->setDelaysTouchesEnded(c.delaysEnded);
        rec->setCancelsTouchesInView(c.cancels);
        rec->whenAllLifted = c.decision;
        // Both fingers go down at time 0 and arrive as one event, hence "began 2". They lift at
        // different times, hence two "ended 1" lines.
        play(*window, "0 0 down 20 20\n0 1 down 60 20\n0.1 0 up 20 20\n0.2 1 up 60 20\n");
        EXPECT_EQ(log, c.expected) << c.delaysEnded << c.cancels << static_cast<int>(c.decision);
        key->removeGestureRecognizer(rec.get());
    }
}

TEST_F(DispatcherTest, DelayedBeginsReachTheViewOnlyIfTheRecognizerFails) {
    struct Case {
        State decision; // at the first move
        Log expected;
    };
    // On failure the held begin is delivered first and then the move that decided it, so the view
    // still sees a whole sequence. On success the view gets nothing, not even a cancel, because it
    // never heard of the touch.
    std::vector<Case> cases = {
        {State::Failed,
         {"rec began 1", "rec moved 1", "key began 1", "key moved 1", "rec reset", "key ended 1"}},
        {State::Began, {"rec began 1", "rec moved 1", "rec ended 1", "rec reset"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto rec = recognizer("rec", *key);
        rec->setDelaysTouchesBegan(true);
        rec->moves = {{"moved", c.decision}, {"ended", State::Ended}};
        play(*window, "0 0 down 20 20\n0.1 0 move 22 20\n0.2 0 up 22 20\n");
        EXPECT_EQ(log, c.expected) << static_cast<int>(c.decision);
        key->removeGestureRecognizer(rec.get());
    }
}

TEST_F(DispatcherTest, AFinishedRecognizerIsResetAfterTheEventAndLosesItsEarlierTouches) {
    auto quick = recognizer("quick", *base);
    // Recognizes at touch down and is reset after that same event. The move and lift of finger 0
    // no longer reach it, but finger 1 is a new touch and starts it afresh, which gives the second
    // pair of lines.
    quick->moves = {{"began", State::Recognized}};
    play(*window, "0 0 down 20 20\n"
                  "0.1 0 move 30 30\n"
                  "0.2 1 down 200 300\n"
                  "0.3 0 up 30 30\n"
                  "0.4 1 up 200 300\n");
    // It took both touches over at once, so neither view saw them.
    EXPECT_EQ(log, (Log{"quick began 1", "quick reset", "quick began 1", "quick reset"}));
}

TEST_F(DispatcherTest, OnlyTheFirstTouchReachesAViewWithoutMultipleTouch) {
    auto rec = recognizer("rec", *key);
    // The limit to one touch applies to the view and not to its recognizer: "rec" logs both
    // fingers, `key` the first.
    rec->setDelaysTouchesEnded(false);
    play(*window, "0 0 down 20 20\n0.1 1 down 60 20\n0.2 0 up 20 20\n0.3 1 up 60 20\n");
    EXPECT_EQ(log, (Log{"rec began 1", "key began 1", "rec began 1", "rec ended 1", "key ended 1",
                        "rec ended 1"}));
}

TEST_F(DispatcherTest, SimultaneityNeedsADelegatesYesAndShouldBeginCanRefuse) {
    struct Delegate : UIGestureRecognizerDelegate {
        bool simultaneous = false;
        bool mayBegin = true;
        bool shouldBegin(UIGestureRecognizer&) override { return mayBegin; }
        bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                UIGestureRecognizer&) override {
            return simultaneous;
        }
    };
    struct Case {
        bool simultaneous;
        bool pressMayBegin;
        Log expected;
    };
    // The press begins at 0.5, before the tap could end at 0.7. Without consent it shuts the tap
    // out; with consent both finish; and if the press may not begin, the tap is free to end.
    std::vector<Case> cases = {
        {false, true, {"press began @0.50", "press ended @0.70"}},
        {true, true, {"press began @0.50", "tap ended @0.70", "press ended @0.70"}},
        {false, false, {"tap ended @0.70"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Delegate tapDelegate, pressDelegate;
        // The press's delegate keeps answering no, so the second case shows that one yes of the
        // two is enough.
        tapDelegate.simultaneous = c.simultaneous;
        pressDelegate.mayBegin = c.pressMayBegin;
        auto tap = std::make_shared<UITapGestureRecognizer>();
        auto press = std::make_shared<UILongPressGestureRecognizer>();
        tap->setDelegate(&tapDelegate);
        press->setDelegate(&pressDelegate);
        logActions(*tap, "tap");
        logActions(*press, "press");
        // A plain view writes no touch lines, which leaves the actions alone in the log.
        auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        window->addSubview(view);
        view->addGestureRecognizer(tap);
        view->addGestureRecognizer(press);
        caseStart = clock->now();
        play(*view, "0 0 down 20 20\n0.7 0 up 20 20\n");
        EXPECT_EQ(log, c.expected) << c.simultaneous << c.pressMayBegin;
        view->removeFromSuperview();
    }
}

TEST_F(DispatcherTest, RemovingARecognizerResetsItAndStopsItsPendingPress) {
    struct Case {
        double removeAt;
        Log expected;
    };
    // A press begins after 0.5 seconds. Removal at 0.2 comes before that, so no press is logged;
    // removal at 0.7 comes after it, and the press gets neither an end nor a cancel action.
    std::vector<Case> cases = {
        {0.2, {"key began 1", "key ended 1"}},
        // Gone before the finger lifts: it does not end, and no longer holds the view's end back.
        {0.7, {"key began 1", "press began @0.50", "key ended 1"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto press = std::make_shared<UILongPressGestureRecognizer>();
        // Keeps the press from cancelling the touch of `key` when it begins, so the end at 1.0 can
        // be seen in both cases.
        press->setCancelsTouchesInView(false);
        logActions(*press, "press");
        key->addGestureRecognizer(press);
        caseStart = clock->now();
        RunLoop::main().postAfter(durationFromSeconds(c.removeAt), [&] {
            key->removeGestureRecognizer(press.get());
            // Checked inside the callback: the reset and the detaching are done by the time
            // removal returns.
            EXPECT_EQ(press->state(), State::Possible);
            EXPECT_EQ(press->view(), nullptr);
        });
        play(*window, "0 0 down 20 20\n1.0 0 up 20 20\n");
        // Gives a timer left behind by the removed press time to fire and spoil the log.
        RunLoop::main().runFor(1s);
        EXPECT_EQ(log, c.expected) << c.removeAt;
    }
}

TEST(GestureStateTest, OnlyThePlatformsTransitionsAreLegal) {
    using S = State;
    // Each state with the states it may move to. Ended straight from Possible is what a tap does,
    // and the three finished states lead nowhere. The loops try all 36 pairs, so a transition
    // wrongly allowed is caught as well as one wrongly refused.
    const std::vector<std::pair<S, std::vector<S>>> legal = {
        {S::Possible, {S::Began, S::Ended, S::Failed}},
        {S::Began, {S::Changed, S::Ended, S::Cancelled}},
        {S::Changed, {S::Changed, S::Ended, S::Cancelled}},
        {S::Ended, {}},
        {S::Cancelled, {}},
        {S::Failed, {}},
    };
    const std::vector<S> all = {S::Possible, S::Began, S::Changed, S::Ended, S::Cancelled, S::Failed};
    for (const auto& [from, allowed] : legal) {
        for (S to : all) {
            bool expected = std::find(allowed.begin(), allowed.end(), to) != allowed.end();
            EXPECT_EQ(UIGestureRecognizer::isLegalTransition(from, to), expected)
                << stateName(from) << " -> " << stateName(to);
        }
    }
    Log log;
    RecordingRecognizer recognizer("r", log);
    recognizer.setState(S::Changed); // not from possible: ignored
    EXPECT_EQ(recognizer.state(), S::Possible);
}

TEST_F(DispatcherTest, DisablingARecognizingRecognizerCancelsIt) {
    auto rec = recognizer("rec", *key);
    rec->moves = {{"began", State::Began}};
    logActions(*rec, "rec");
    // Comes before the move at 0.2. The action hears of the cancel at 0.10, then the reset
    // follows, and the disabled recognizer logs none of the later touches.
    RunLoop::main().postAfter(100ms, [&] { rec->setEnabled(false); });
    play(*window, "0 0 down 20 20\n0.2 0 move 30 30\n0.3 0 up 30 30\n");
    EXPECT_EQ(log, (Log{"rec began 1", "rec began @0.00", "rec cancelled @0.10", "rec reset"}));
}

class LongPressTest : public UITest {};

TEST_F(LongPressTest, BeginsAfterTheDurationUnlessItMovesTooFarOrLiftsFirst) {
    struct Case {
        const char* name;
        const char* script;
        Log expected;
    };
    // The allowance is 10 points in a straight line: a move by (6, 8) is exactly 10 and passes,
    // one by 10.5 fails. It counts only until the press begins, so the 60 points moved at 0.6 give
    // "changed". A second finger before that also makes the press fail.
    std::vector<Case> cases = {
        {"held", "0 0 down 20 20\n0.7 0 up 20 20\n", {"press began @0.50", "press ended @0.70"}},
        {"moves after it began", "0 0 down 20 20\n0.6 0 move 80 20\n0.7 0 up 80 20\n",
         {"press began @0.50", "press changed @0.60", "press ended @0.70"}},
        {"within the allowance", "0 0 down 20 20\n0.1 0 move 26 28\n0.7 0 up 26 28\n",
         {"press began @0.50", "press ended @0.70"}},
        {"beyond it", "0 0 down 20 20\n0.1 0 move 30.5 20\n0.7 0 up 30.5 20\n", {}},
        {"lifted early", "0 0 down 20 20\n0.4 0 up 20 20\n", {}},
        {"a second finger", "0 0 down 20 20\n0.1 1 down 60 20\n0.7 0 up 20 20\n0.7 1 up 60 20\n", {}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        window->addSubview(view);
        auto press = std::make_shared<UILongPressGestureRecognizer>();
        view->addGestureRecognizer(press);
        logActions(*press, "press");
        caseStart = clock->now();
        play(*view, c.script);
        EXPECT_EQ(log, c.expected) << c.name;
        view->removeFromSuperview();
        // Lets leftover timers run out now, before the next case clears the log, so that a late
        // action can't land among the next case's lines.
        RunLoop::main().runFor(1s);
    }
}

} // namespace
} // namespace vantle::test
