/*
 * Checks how an input view gets its height from constraints, and how its controller talks to the
 * host's text field, the lexicon and the system. The layout function calls a view's
 * `updateConstraints` and resizes it until the height settles, so the helper views steer it by
 * changing their constraint according to their present frame. Controller calls that answer later
 * need the main run loop to run before their results are checked.
 */
#include "LayerTestSupport.h"

#include <HostDocument.h>
#include <NSLayoutConstraint.h>
#include <NotificationCenter.h>
#include <Paths.h>
#include <PropertyList.h>
#include <TempDir.h>
#include <UIAccessibility.h>
#include <UIInputView.h>
#include <UIInputViewController.h>

#include <cstdlib>

namespace vantle::test {
namespace {

// A keyboard's input view that asks for its height one point short first,
// so that the system lays it out twice, and then for the height it wants.
class SteppingInputView : public UIInputView {
public:
    // The constraint has no second item, so its constant is the height itself. It is built here
    // but becomes active in `updateConstraints`, and so has no effect before the first pass.
    SteppingInputView(CGRect frame, double desired)
        : UIInputView(frame, UIInputViewStyle::Default), desired(desired) {
        height = NSLayoutConstraint::constraintWithItem(this, NSLayoutAttribute::Height,
                                                        NSLayoutRelation::Equal, nullptr,
                                                        NSLayoutAttribute::NotAnAttribute, 1, desired);
        height->setPriority(UILayoutPriorityRequired);
    }
    bool requiresConstraintBasedLayout() const override { return true; }
    // The order of the two conditions matters, since the second overrides the first. From 216 with
    // 180 wanted, the first pass asks for 179; at 179 both conditions hold and the second leaves
    // 180; at 180 neither holds and the height is settled.
    void updateConstraints() override {
        ++updates;
        height->setActive(true);
        const double h = frame().size.height;
        if (h != desired) height->setConstant(desired - 1);
        if (h == desired - 1) height->setConstant(desired);
    }
    void layoutSubviews() override { ++layouts; }

    double desired;
    std::shared_ptr<NSLayoutConstraint> height;
    int updates = 0;
    int layouts = 0;
};

class InputViewTest : public LayerTest {};

TEST_F(InputViewTest, TheSystemLaysTheViewOutUntilItsHeightSettles) {
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto view = std::make_shared<SteppingInputView>(CGRectMake(0, 0, 375, 216), 180);
    screen->addSubview(view);
    EXPECT_EQ(layoutInputView(*view, 375), 180);
    // The view is kept at the bottom of its superview: 667 - 180 = 487.
    EXPECT_EQ(view->frame(), CGRectMake(0, 487, 375, 180));
    EXPECT_EQ(view->updates, 3); // 216 → 179, 179 → 180, 180 stays
    EXPECT_GE(view->layouts, 2);

    // Settled, another pass changes nothing; a new wish is followed.
    EXPECT_EQ(layoutInputView(*view, 375), 180);
    EXPECT_EQ(view->updates, 3);
    view->desired = 260;
    // Writing `desired` alone marks nothing. Without this call the settled view would not be asked
    // again, as the unchanged count above shows.
    view->setNeedsUpdateConstraints();
    EXPECT_EQ(layoutInputView(*view, 375), 260);

    // Deactivated, the constraint no longer sizes the view.
    view->height->setActive(false);
    EXPECT_FALSE(view->height->isActive());
    EXPECT_EQ(heightFromConstraints(*view), std::nullopt);
}

TEST_F(InputViewTest, TheStrongestActiveHeightConstraintWinsAndTheViewKeepsItsHeightWithout) {
    auto view = std::make_shared<UIInputView>(CGRectMake(0, 0, 320, 216), UIInputViewStyle::Keyboard);
    EXPECT_EQ(layoutInputView(*view, 414), 216);
    // There is no superview to align with, so the origin stays at zero while the width follows the
    // argument.
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 414, 216));
    auto low = NSLayoutConstraint::constraintWithItem(view.get(), NSLayoutAttribute::Height,
                                                      NSLayoutRelation::Equal, nullptr,
                                                      NSLayoutAttribute::NotAnAttribute, 1, 100);
    auto high = NSLayoutConstraint::constraintWithItem(view.get(), NSLayoutAttribute::Height,
                                                       NSLayoutRelation::Equal, nullptr,
                                                       NSLayoutAttribute::NotAnAttribute, 1, 150);
    low->setPriority(UILayoutPriorityDefaultLow);
    // The weaker constraint is activated last, so 150 can't come from a rule that the latest one
    // wins.
    NSLayoutConstraint::activateConstraints({high, low});
    EXPECT_EQ(layoutInputView(*view, 414), 150);

    // A constraint outlives its view without pointing at it.
    view.reset();
    EXPECT_EQ(high->firstItem(), nullptr);
    EXPECT_FALSE(high->isActive());
    high->setActive(true);
    EXPECT_FALSE(high->isActive());
}

class OscillatingView : public UIInputView {
public:
    OscillatingView() : UIInputView(CGRectMake(0, 0, 320, 200), UIInputViewStyle::Default) {
        height = NSLayoutConstraint::constraintWithItem(this, NSLayoutAttribute::Height,
                                                        NSLayoutRelation::Equal, nullptr,
                                                        NSLayoutAttribute::NotAnAttribute, 1, 200);
    }
    // At 200 it asks for 201 and at any other height for 200, so no pass agrees with the one
    // before. The layout function has to stop by itself.
    void updateConstraints() override {
        height->setActive(true);
        height->setConstant(frame().size.height == 200 ? 201 : 200);
    }
    std::shared_ptr<NSLayoutConstraint> height;
};

TEST_F(InputViewTest, AHeightThatNeverSettlesStopsAfterTheLastPass) {
    auto view = std::make_shared<OscillatingView>();
    const double h = layoutInputView(*view, 320);
    // Which of the two heights comes out depends on the number of passes, which the test leaves
    // open.
    EXPECT_TRUE(h == 200 || h == 201);
}

class Keyboard : public UIInputViewController {
public:
    void textDidChange(TextInput* input) override { notices.push_back(input == nullptr); }
    std::vector<bool> notices;
};

TEST_F(InputViewTest, TheControllerServesTheHostFieldAndTheSystemsLexicon) {
    // A fresh folder as the home directory means that no lexicon file exists at first.
    TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    HostDocument field;
    auto keyboard = std::make_shared<Keyboard>();
    // Links the two sides: the keyboard edits the field through the proxy, and the field reports
    // changes back through its input delegate.
    keyboard->setTextDocumentProxy(&field.textDocumentProxy());
    field.setInputDelegate(keyboard.get());
    ASSERT_TRUE(keyboard->inputView());
    EXPECT_EQ(keyboard->inputView()->frame().size.height, 216);

    keyboard->textDocumentProxy()->insertText("hi");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(field.text(), "hi");
    ASSERT_FALSE(keyboard->notices.empty());

    int switches = 0;
    UIInputViewController::setNextInputModeHandler([&] { ++switches; });
    keyboard->advanceToNextInputMode();
    EXPECT_EQ(switches, 1);

    // No lexicon file: an empty lexicon, after the call.
    std::vector<UILexicon> answers;
    keyboard->requestSupplementaryLexiconWithCompletion(
        [&](const UILexicon& lexicon) { answers.push_back(lexicon); });
    // The completion must not run inside the call, so the list stays empty until the run loop has
    // had its turn.
    EXPECT_TRUE(answers.empty());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].entries().empty());

    // Two of the four entries are usable. One lacks its `documentText` and one is no dictionary;
    // they are skipped without losing the others.
    Array entries{Value(Dictionary{{"userInput", Value("mom")}, {"documentText", Value("Mom")}}),
                  Value(Dictionary{{"userInput", Value("omw")},
                                   {"documentText", Value("On my way!")}}),
                  Value(Dictionary{{"userInput", Value("broken")}}), Value("not an entry")};
    std::filesystem::create_directories(paths::systemDirectory());
    ASSERT_FALSE(plist::writeFile(Value(entries), paths::systemDirectory() / UILexicon::kFileName));
    // Asked again after the file was written, the controller must read it and not repeat the
    // earlier empty answer.
    keyboard->requestSupplementaryLexiconWithCompletion(
        [&](const UILexicon& lexicon) { answers.push_back(lexicon); });
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].entries(), (std::vector<UILexiconEntry>{{"mom", "Mom"},
                                                                 {"omw", "On my way!"}}));
    // `keyboard` is declared after `field` and so is destroyed first. Unhooking it keeps the field
    // from holding a pointer to a dead object.
    field.setInputDelegate(nullptr);
}

TEST_F(InputViewTest, TheScreenReaderRunsOnlyWhenATestSaysSo) {
    EXPECT_FALSE(UIAccessibilityIsVoiceOverRunning());
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(
        this, UIAccessibilityVoiceOverStatusDidChangeNotification,
        [&](const Notification&) { ++posts; });
    UIAccessibilitySetVoiceOverRunning(true);
    // Setting the same value again posts nothing, so the two posts are one for on and one for off.
    UIAccessibilitySetVoiceOverRunning(true);
    EXPECT_TRUE(UIAccessibilityIsVoiceOverRunning());
    UIAccessibilitySetVoiceOverRunning(false);
    EXPECT_EQ(posts, 2);
    // The observer's block refers to the local `posts`, so it has to go before the test returns.
    NotificationCenter::defaultCenter().removeObserver(this);
}

} // namespace
} // namespace vantle::test
