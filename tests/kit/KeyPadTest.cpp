// The key pad on the main controller over a tiny pack: its faces, its
// cached pages, pops and lifts, the accent pop-up, messages, the home-row
// sweep and the touch trace.

#include "KeyboardUITestSupport.h"

#include <CAGradientLayer.h>

#include <algorithm>

namespace vantle::test {
namespace {

// Puts a real key pad on screen through the main controller and checks what its calls leave on
// keys, layers and subviews. A test calls start() before it touches the pad, because keyPad()
// reaches through the controller that start() makes. The helpers read the animation log by layer,
// the accent pop-up's subviews and the labels laid over the keys. The log is shared by the whole
// process; the fixture empties it in SetUp, and from then on records pile up until a test clears
// it. Time is virtual, so fades, delays and typed text move on when a test calls advance().
class KeyPadTest : public KeyboardUITest {
protected:
    // The transform animations recorded on a key since the log was cleared.
    std::vector<CAAnimationRecord> liftsOf(const VantleKey* key) const {
        std::vector<CAAnimationRecord> lifts;
        // A record holds its layer weakly. One whose layer has gone locks to null and so cannot
        // match the key.
        for (const CAAnimationRecord& r : CAAnimationLog::records())
            if (r.keyPath == "transform" && r.layer.lock().get() == &key->layer()) lifts.push_back(r);
        return lifts;
    }
    // The centres come in subview order, unsorted, which is what lets a test tell a run to the
    // right from a run to the left. They are in the pop-up's own coordinates. Without a pop-up the
    // list is empty, so check that one is open before taking front().
    std::vector<double> accentCentres() const {
        std::vector<double> xs;
        if (UIView* popup = keyPad().accentedCharsView())
            for (const auto& v : popup->subviews()) xs.push_back(v->center().x);
        return xs;
    }
    // The cast is unchecked: it holds as long as the pop-up's subviews are all labels.
    std::vector<std::string> accentTexts() const {
        std::vector<std::string> texts;
        if (UIView* popup = keyPad().accentedCharsView())
            for (const auto& v : popup->subviews())
                texts.push_back(static_cast<UILabel&>(*v).text());
        return texts;
    }
    // A key can pass for a label as well, so the second cast leaves keys out. The search covers
    // the pad's direct subviews and returns null once the message has gone.
    UILabel* message() const {
        for (const auto& v : keyPad().subviews())
            if (auto* label = dynamic_cast<UILabel*>(v.get()); label && !dynamic_cast<VantleKey*>(label))
                return label;
        return nullptr;
    }
};

TEST_F(KeyPadTest, AFaceStandsOnEveryKeyOfTheMapWithItsAccents) {
    VantleViewController& keyboard = start();
    const VantleKeyMap map = keyboard.getKeyMapForSize(keyPad().frame().size);
    ASSERT_EQ(map.size(), 26u);
    // A face is 1.2 pop heights tall and nine tenths of that wide: a pop height of 50 would give
    // 60 by 54.
    const double height = keyPad().popHeight() * 1.2;
    for (const auto& [point, characters] : map) {
        VantleKey* key = keyPad().keyViewForLabel(characters.front());
        ASSERT_NE(key, nullptr) << characters.front();
        // The map's points are key centres, so they compare directly with center() and need no
        // conversion.
        EXPECT_NEAR(key->center().x, point.x, 1e-9);
        EXPECT_NEAR(key->center().y, point.y, 1e-9);
        EXPECT_NEAR(key->bounds().size.height, height, 1e-9);
        EXPECT_NEAR(key->bounds().size.width, height * 0.9, 1e-9);
        EXPECT_EQ(key->font(), keyPad().currentFont());
    }
    // The pack's accent line "aàáâ" becomes the list for a, the plain letter first. The pack has
    // no line for q, so its list holds just q.
    EXPECT_EQ(keyPad().keyToAccentsMap().at("a"), (std::vector<std::string>{"a", "à", "á", "â"}));
    EXPECT_EQ(keyPad().keyToAccentsMap().at("q"), std::vector<std::string>{"q"});
    // The home row is the middle third.
    EXPECT_EQ(keyPad().homeRowView()->frame(), CGRectMake(0, 54, 375, 54));
}

TEST_F(KeyPadTest, ACachedPageComesBackWithItsOwnKeysAndAccents) {
    VantleViewController& keyboard = start();
    // A raw pointer, read again after the page has left the tree, so the test depends on the pad's
    // cache keeping the container alive.
    UIView* letters = keyPad().keysContainerView();
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDNumbers);
    // Held, so that a new container cannot take its place in memory.
    std::shared_ptr<UIView> numbers = keyPad().keysContainerView()->shared_from_this();
    EXPECT_NE(numbers.get(), letters);
    EXPECT_EQ(letters->superview(), nullptr);
    EXPECT_NE(keyPad().keyViewForLabel("1"), nullptr);
    EXPECT_EQ(keyPad().keyViewForLabel("q"), nullptr);
    // The accent map changes with the page. count() is used because at() would throw for a missing
    // letter.
    EXPECT_EQ(keyPad().keyToAccentsMap().count("a"), 0u);

    keyboard.keyboardIDNeedsChange(kVNKeyboardIDQWERTY);
    EXPECT_EQ(keyPad().keysContainerView(), letters);
    EXPECT_EQ(keyPad().keyViewForLabel("q")->superview(), letters);
    EXPECT_EQ(keyPad().keyToAccentsMap().count("1"), 0u);
    EXPECT_EQ(keyPad().keyToAccentsMap().at("e").size(), 4u);

    // The letters are on show when the cache is emptied, so going to the numbers again has to
    // build a container rather than fetch the old one.
    keyPad().clearKeypadViewCache();
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDNumbers);
    EXPECT_NE(keyPad().keysContainerView(), numbers.get());
}

TEST_F(KeyPadTest, ATopRowKeyLiftsSixPointsOthersTwentyAndOnlyOnce) {
    start();
    VantleKey* q = keyPad().keyViewForLabel("q");
    VantleKey* a = keyPad().keyViewForLabel("a");
    keyPad().popupKey("q", 0);
    EXPECT_EQ(keyPad().lastPoppedKey(), q);
    // Up is negative y. The durations go with the distances: 6 points in 0.06 s here and 20 points
    // in 0.2 s for the lower key are both 100 points a second.
    EXPECT_EQ(q->transform(), CGAffineTransformMakeTranslation(0, -6));
    ASSERT_EQ(liftsOf(q).size(), 1u);
    EXPECT_DOUBLE_EQ(liftsOf(q)[0].duration, 0.06);
    EXPECT_EQ(liftsOf(q)[0].timingFunction, CAMediaTimingFunction::Linear);
    EXPECT_EQ(q->layer().backgroundColor(), controller->currentTheme()->keyPopColour());

    keyPad().popupKey("a", 0);
    EXPECT_EQ(a->transform(), CGAffineTransformMakeTranslation(0, -20));
    ASSERT_EQ(liftsOf(a).size(), 1u);
    EXPECT_DOUBLE_EQ(liftsOf(a)[0].duration, 0.2);
    // The key popped before goes back down.
    EXPECT_EQ(q->transform(), CGAffineTransformIdentity);

    // A second lift of the key that is the last popped does nothing.
    CAAnimationLog::clear();
    keyPad().popupKey("a", 0);
    EXPECT_TRUE(liftsOf(a).empty());
    // Unknown labels do nothing either.
    keyPad().popupKey("ß", 0);
    EXPECT_EQ(keyPad().lastPoppedKey(), a);

    // Going down undoes all that a pop changes: the lift, the background and the font.
    keyPad().restoreLastPoppedKey();
    EXPECT_EQ(a->transform(), CGAffineTransformIdentity);
    EXPECT_EQ(a->layer().backgroundColor(), UIColor::clearColor());
    EXPECT_EQ(a->font(), keyPad().currentFont());
}

TEST_F(KeyPadTest, AccentsRunRightOrLeftByTheRoomAndTheChosenOneReachesTheField) {
    start();
    keyPad().longTapForKey("a");
    ASSERT_TRUE(keyPad().isAccentedViewVisible());
    EXPECT_EQ(accentTexts(), (std::vector<std::string>{"a", "à", "á", "â"}));
    std::vector<double> xs = accentCentres();
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    // The first accent, the plain letter, stands over its key. The two numbers come from different
    // views' coordinates, so they agree only while the pop-up and the keyboard base view share a
    // left edge.
    EXPECT_DOUBLE_EQ(xs.front(), centreOf("a").x);
    // Accent bottoms align with the key's.
    const VantleKey* a = keyPad().keyViewForLabel("a");
    for (const auto& v : keyPad().accentedCharsView()->subviews())
        EXPECT_DOUBLE_EQ(v->frame().maxY(), a->frame().maxY());

    // The first pop-up has not been ended. Four centres, not eight, show that the view now
    // reported holds the accents of o alone.
    keyPad().longTapForKey("o");
    xs = accentCentres();
    ASSERT_EQ(xs.size(), 4u);
    // Sorted when read from the back means that the centres fall from first to last.
    EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend())) << "runs to the left";
    for (double x : xs) EXPECT_TRUE(keyPad().isWithinBound(x));

    // Moving highlights the accent under the finger; lifting there types it.
    const CGPoint second = CGPointMake(xs[1], centreOf("o").y);
    // Index 1 in subview order is ô, one place to the left of the plain o.
    keyPad().longTapMoved(second);
    UILabel* highlighted = keyPad().findAccentViewForPoint(second);
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(highlighted->text(), "ô");
    EXPECT_NE(highlighted->layer().backgroundColor(), controller->currentTheme()->keyPopColour());
    keyPad().longTapEnded(second);
    EXPECT_FALSE(keyPad().isAccentedViewVisible());
    EXPECT_EQ(keyPad().accentedCharsView(), nullptr);
    EXPECT_EQ(keyPad().keysContainerView()->alpha(), 1);
    // The letter reaches the host field through the run loop, so time has to pass before the text
    // is read.
    advance(0.1);
    // The sentence's first letter, capitalised.
    EXPECT_EQ(field->text(), "Ô");
}

TEST_F(KeyPadTest, AnEndWithoutAPopupOrWithoutAnAccentInReachSendsNothing) {
    start();
    keyPad().longTapEnded(centreOf("a"));
    keyPad().longTapForKey("e");
    ASSERT_TRUE(keyPad().isAccentedViewVisible());
    // Far from every accent: the pop-up closes and nothing is typed.
    keyPad().longTapEnded(CGPointMake(370, 10));
    EXPECT_FALSE(keyPad().isAccentedViewVisible());
    keyPad().longTapForKey("unknown");
    EXPECT_FALSE(keyPad().isAccentedViewVisible());
    // Time passes before the check so that a letter sent late would show up too.
    advance(0.1);
    EXPECT_EQ(field->text(), "");
}

TEST_F(KeyPadTest, AMessageFadesInWaitsFadesOutAndLeavesTheTree) {
    start();
    keyPad().displayMsgView("Hello\nthere");
    UILabel* label = message();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(keyPad().subviews().back().get(), label) << "in front";
    EXPECT_EQ(label->frame(), CGRectMake(0, 54, 375, 54));
    // The model value is 1 from the start of the fade; what fades in is the animation on top of
    // it.
    EXPECT_EQ(label->alpha(), 1);
    // The fade in takes 0.4 s and the wait 1.6 s, so the fade out starts at 2.0 s. This stops at
    // 1.95 s with the label still there. At 2.05 s the model alpha is already 0 while the label
    // stays in the tree, and by 2.65 s it has been removed.
    advance(0.4 + 1.6 - 0.05);
    EXPECT_NE(message(), nullptr);
    advance(0.1);
    EXPECT_EQ(message()->alpha(), 0);
    advance(0.6);
    EXPECT_EQ(message(), nullptr);
}

TEST_F(KeyPadTest, PendingMessagesAndHintsOutliveNoView) {
    settings().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(false));
    start(); // the space-bar hint is due in 0.2 s
    keyPad().displayMsgView("going");
    advance(0.5); // fading in is over; the dismissal is pending
    // The window goes first, then the controller's views, then the fixture's reference. The null
    // pointer left behind makes TearDown skip its own teardown.
    window.reset();
    controller->teardown();
    controller.reset();
    // Runs well past the message's dismissal, due at 2.0 s. A callback that still used a destroyed
    // view would fail here, so reaching the end is the check.
    advance(5);
    SUCCEED();
}

TEST_F(KeyPadTest, TheHomeRowSweepsByDirectionAndIsGoneAfter) {
    start();
    UIView* homeRow = keyPad().homeRowView();
    // Directions 0 and 5 add no band.
    keyPad().animateHomeRowBasedOnSwipe(0, nullptr);
    keyPad().animateHomeRowBasedOnSwipe(5, nullptr);
    EXPECT_TRUE(homeRow->subviews().empty());

    keyPad().animateHomeRowBasedOnSwipe(4, nullptr);
    ASSERT_EQ(homeRow->subviews().size(), 1u);
    UIView& band = *homeRow->subviews().front();
    EXPECT_EQ(band.bounds(), homeRow->bounds());
    EXPECT_EQ(band.backgroundColor(), UIColor::colorWithWhite(1, 0.1));
    auto* mask = dynamic_cast<CAGradientLayer*>(band.layer().mask().get());
    ASSERT_NE(mask, nullptr);
    // The model gradient already stands at its end, past the right edge at x 2. The records
    // further down tell where it set out: 0 and 0.1, at the left edge.
    EXPECT_EQ(mask->startPoint(), CGPointMake(2, 0.5));
    EXPECT_EQ(mask->endPoint(), CGPointMake(2, 0.5));
    EXPECT_EQ(mask->opacity(), 0);
    std::map<std::string, CAAnimationRecord> byPath;
    // Keyed by path, so a later record for the same path would replace an earlier one.
    for (const auto& r : CAAnimationLog::records())
        if (r.layer.lock().get() == mask) byPath[r.keyPath] = r;
    EXPECT_EQ(std::get<CGPoint>(byPath.at("startPoint").fromValue), CGPointMake(0, 0.5));
    EXPECT_EQ(std::get<CGPoint>(byPath.at("endPoint").fromValue), CGPointMake(0.1, 0.5));
    EXPECT_DOUBLE_EQ(byPath.at("startPoint").duration, 0.25);
    // The steps overlap: the points move from 0 to 0.25 s, the colours change from 0.15 to 0.2 s,
    // and the opacity falls from 0.2 to 0.4 s. At 0.45 s all are over and the band is out of the
    // row.
    EXPECT_NEAR(byPath.at("colors").delay, 0.15, 1e-9);
    EXPECT_DOUBLE_EQ(byPath.at("colors").duration, 0.05);
    EXPECT_NEAR(byPath.at("opacity").delay, 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(byPath.at("opacity").duration, 0.2);
    advance(0.45);
    EXPECT_TRUE(homeRow->subviews().empty());
}

TEST_F(KeyPadTest, TheTouchTraceSitsBehindAndFades) {
    start();
    VantleKey& key = *keyPad().keyViewForLabel("g");
    auto track = keyPad().touchTrackForKey(key);
    EXPECT_EQ(track->frame(), key.frame());
    EXPECT_EQ(track->backgroundColor(), UIColor::colorWithARGB(0xFF141414));

    UIView& container = *keyPad().keysContainerView();
    keyPad().doTouchTraceForKey(container, true, 1);
    UIView* trace = container.viewWithTag(VantleKeyPadView::kTouchTraceTag);
    ASSERT_NE(trace, nullptr);
    // First among the subviews means drawn behind the keys.
    EXPECT_EQ(container.subviews().front().get(), trace);
    // The trace is 95 % of 60 by 78, that is 57 by 74.1, centred 15 points above the container's
    // middle.
    EXPECT_NEAR(trace->bounds().size.width, 0.95 * 60, 1e-9);
    EXPECT_NEAR(trace->bounds().size.height, 0.95 * 78, 1e-9);
    EXPECT_NEAR(trace->center().y, container.bounds().midY() - 15, 1e-9);
    EXPECT_EQ(trace->alpha(), 0);
    advance(0.45);
    EXPECT_EQ(container.viewWithTag(VantleKeyPadView::kTouchTraceTag), nullptr);
}

} // namespace
} // namespace vantle::test
