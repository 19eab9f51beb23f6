/*
 * Drives the controls through state changes, simulated touches and appearance records, and checks
 * what they show, report and lay out. The touch tests put a control in the fixture's window, and
 * the feed delivers phases that the control turns into actions, which append to a log or raise a
 * counter. The other tests set properties and read back the derived titles, frames, offsets and
 * colours. Layout and appearance depend on order: frames are read after layout has run, and a
 * record is filled before the controls are placed.
 */
#include "LayerTestSupport.h"

#include <UIButton.h>
#include <UIEvent.h>
#include <UIImageView.h>
#include <UILabel.h>
#include <UIScrollView.h>
#include <UISegmentedControl.h>
#include <UITouchFeed.h>
#include <UIViewController.h>
#include <UIWindow.h>

#include <cairo.h>

namespace vantle::test {
namespace {

class ControlsTest : public LayerTest {
protected:
    // Must stay above `feed`, which is built from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    UITouchFeed feed{window};
    std::vector<std::string> log;

    // Plays one finger, id 0, through all three phases. The move is sent even when both points are
    // equal, so a plain tap and a drag take the same path.
    void tap(CGPoint down, CGPoint up) {
        feed.deliver(UITouchPhase::Began, {{0, down}});
        feed.deliver(UITouchPhase::Moved, {{0, up}});
        feed.deliver(UITouchPhase::Ended, {{0, up}});
    }
};

TEST_F(ControlsTest, AButtonShowsEachStatesTitleOrElseTheNormalOne) {
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setTitle("123", UIControlStateNormal);
    button->setTitle("ABC", UIControlStateSelected);
    button->setTitleColor(UIColor::redColor(), UIControlStateHighlighted);
    EXPECT_EQ(button->currentTitle(), "123");
    EXPECT_EQ(button->currentTitleColor(), button->tintColor()); // a system button's default
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "123");
    EXPECT_EQ(button->titleLabel().textColor(), UIColor::redColor());
    button->setSelected(true); // selected and highlighted: selected's title, normal's colour
    EXPECT_EQ(button->titleLabel().text(), "ABC");
    EXPECT_EQ(button->titleForState(UIControlStateDisabled), "123");
    // The disabled state has no title of its own and was borrowing the normal one. With that gone
    // it has none, although the selected title is still stored.
    button->setTitle(std::nullopt, UIControlStateNormal);
    EXPECT_EQ(button->titleForState(UIControlStateDisabled), std::nullopt);
    EXPECT_EQ(UIButton::buttonWithType(UIButtonType::Custom)->currentTitleColor(),
              UIColor::whiteColor());
}

TEST_F(ControlsTest, TouchesOnAButtonRunItsTargetsActions) {
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 60, 40));
    button->setTitle("go", UIControlStateNormal);
    window->addSubview(button);
    button->addTarget(this, [&](UIControl&, const UIEvent*) { log.push_back("down"); },
                      UIControlEventTouchDown);
    // The suffixes make the log show two more rules: the action receives its event, and the
    // highlight is already off when it runs. A break of either would change the logged string.
    button->addTarget(this, [&](UIControl& sender, const UIEvent* event) {
        log.push_back(std::string("up inside") + (event ? "" : " without event") +
                      (sender.isHighlighted() ? " highlighted" : ""));
    }, UIControlEventTouchUpInside);
    // An action with a null target still runs; the target here only serves as a key for removal.
    button->addTarget(nullptr, [&](UIControl&, const UIEvent*) { log.push_back("up outside"); },
                      UIControlEventTouchUpOutside);

    tap({20, 20}, {30, 25});           // the title label takes no touches: the button does
    tap({20, 20}, {200, 200});         // dragged far away
    // Removal takes out the touch-down action alone. The disabled tap then logs nothing, and the
    // last tap adds just "up inside", the fifth entry.
    button->removeTarget(this, UIControlEventTouchDown);
    button->setEnabled(false);
    tap({20, 20}, {20, 20});
    button->setEnabled(true);
    tap({20, 20}, {20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up inside", "down", "up outside",
                                             "up inside"}));
}

TEST_F(ControlsTest, LabelsAndImageViewsSizeToTheirContentAndTakeNoTouches) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 10, 10));
    label->setFont(UIFont::systemFontOfSize(20));
    label->setText("hello");
    label->sizeToFit();
    EXPECT_NEAR(label->frame().size.width, sizeWithFont("hello", label->font()).width, 1);
    EXPECT_NEAR(label->frame().size.height, label->font().lineHeight(), 1);
    EXPECT_FALSE(label->isUserInteractionEnabled());

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 7);
    auto image = UIImage::imageWithSurface(s);
    // Gives up the test's own reference, so the image has to hold whatever it still needs of the
    // surface.
    cairo_surface_destroy(s);
    auto imageView = std::make_shared<UIImageView>(image);
    EXPECT_EQ(imageView->frame(), CGRectMake(0, 0, 12, 7));
    EXPECT_EQ(imageView->layer().contents(), image);
    imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    EXPECT_EQ(imageView->layer().contentsGravity(), CALayerContentsGravity::ResizeAspect);
    EXPECT_FALSE(imageView->isUserInteractionEnabled());
}

class ScrollWatcher : public UIScrollViewDelegate {
public:
    void scrollViewDidScroll(UIScrollView& view) override { offsets.push_back(view.contentOffset()); }
    std::vector<CGPoint> offsets;
};

TEST_F(ControlsTest, AScrollViewsOffsetIsItsBoundsOriginAndAnimatesWhenAsked) {
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 100, 30));
    ScrollWatcher watcher;
    scroll->setDelegate(&watcher);
    scroll->setContentSize(CGSizeMake(300, 30));
    EXPECT_TRUE(scroll->clipsToBounds());
    scroll->setContentOffset(CGPointMake(50, 0));
    EXPECT_EQ(scroll->bounds(), CGRectMake(50, 0, 100, 30));
    // An offset set without asking for animation must leave no record, which also makes the count
    // of one below belong to the animated call.
    EXPECT_TRUE(CAAnimationLog::records().empty());
    scroll->setContentOffset(CGPointMake(120, 0), true);
    auto records = CAAnimationLog::records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].keyPath, "bounds");
    EXPECT_EQ(records[0].duration, UIScrollView::kScrollAnimationDuration);
    // Never past the content's end.
    scroll->scrollRectToVisible(CGRectMake(280, 0, 40, 30), false);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(200, 0));
    // The view now shows 200 to 300, which covers 210 to 250. The offset stays, and the watcher
    // hears nothing: three notices in all.
    scroll->scrollRectToVisible(CGRectMake(210, 0, 40, 30), false); // already in view
    EXPECT_EQ(watcher.offsets,
              (std::vector<CGPoint>{{50, 0}, {120, 0}, {200, 0}}));
}

TEST_F(ControlsTest, SegmentsTakeTheirOwnWidthsOrShareWhatIsLeft) {
    auto row = std::make_shared<UISegmentedControl>(
        std::vector<std::string>{"", "", "", ""});
    row->setFrame(CGRectMake(0, 0, 300, 30));
    // Segment 0 takes 120 of the 300 points. The remaining 180 are shared by the three automatic
    // segments, 60 each, so the last one starts at 240.
    row->setWidth(120, 0);
    row->setWidth(0, 3); // 0: automatic
    row->layoutIfNeeded();
    auto frames = row->segmentFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], CGRectMake(0, 0, 120, 30));
    EXPECT_EQ(frames[1], CGRectMake(120, 0, 60, 30));
    EXPECT_EQ(frames[3], CGRectMake(240, 0, 60, 30));
    EXPECT_EQ(row->segmentViews()[1]->frame(), frames[1]);

    row->setTitle("hello", 1);
    row->setTitleTextAttributes({UIColor::redColor(), UIFont::systemFontOfSize(11)},
                                UIControlStateNormal);
    // The selected style names no font, so segment 1 takes its colour from here and its font, size
    // 11, from the normal style.
    row->setTitleTextAttributes({UIColor::whiteColor(), std::nullopt}, UIControlStateSelected);
    row->setSelectedSegmentIndex(1);
    EXPECT_EQ(row->titleStyleForSegment(1).color, UIColor::whiteColor());
    EXPECT_EQ(row->titleStyleForSegment(1).font.pointSize(), 11);
    EXPECT_EQ(row->titleStyleForSegment(2).color, UIColor::redColor());
    // With four segments, 9 is out of range and clears the selection instead of keeping segment 1.
    row->setSelectedSegmentIndex(9);
    EXPECT_EQ(row->selectedSegmentIndex(), UISegmentedControl::UISegmentedControlNoSegment);

    // A tap selects the segment under it and says the value changed.
    window->addSubview(row);
    int changes = 0;
    row->addTarget(this, [&](UIControl&, const UIEvent*) { ++changes; },
                   UIControlEventValueChanged);
    // x = 250 lies in the last segment, 240 to 300. The second tap finds it selected already, so
    // no further change is reported and the count stays at 1.
    tap({250, 10}, {250, 10});
    EXPECT_EQ(row->selectedSegmentIndex(), 3);
    tap({250, 10}, {250, 10});
    EXPECT_EQ(changes, 1);
}

class StripController : public UIViewController {};
class MainController : public UIViewController {};
class SpecialMainController : public MainController {};

TEST_F(ControlsTest, AnAppearanceRecordAppliesInsideItsControllersViewsUnlessSetDirectly) {
    // The record is shared per container class, as the address check shows, so what is set here
    // reaches controls created elsewhere.
    auto& record = UISegmentedControl::appearanceWhenContainedInInstancesOfClass<MainController>();
    record.setTintColor(UIColor::greenColor());
    record.setBackgroundColor(UIColor::blueColor());
    EXPECT_EQ(&record,
              &UISegmentedControl::appearanceWhenContainedInInstancesOfClass<MainController>());

    auto main = std::make_shared<SpecialMainController>(); // a subclass counts
    auto strip = std::make_shared<StripController>();
    // Nests one controller's view in the other's. A control in the strip is then inside the main
    // controller too, so the search for a container must go on past the nearest controller.
    main->view()->addSubview(strip->view());
    auto inside = std::make_shared<UISegmentedControl>();
    auto explicitTint = std::make_shared<UISegmentedControl>();
    // A tint set directly beats the record, even a clear one. The background was not set directly
    // and still comes from the record, so the two properties are decided separately.
    explicitTint->setTintColor(UIColor::clearColor());
    auto outside = std::make_shared<UISegmentedControl>();
    strip->view()->addSubview(inside);
    strip->view()->addSubview(explicitTint);
    std::make_shared<UIView>()->addSubview(outside);
    EXPECT_EQ(inside->tintColor(), UIColor::greenColor());
    EXPECT_EQ(inside->backgroundColor(), UIColor::blueColor());
    EXPECT_EQ(explicitTint->tintColor(), UIColor::clearColor());
    EXPECT_EQ(explicitTint->backgroundColor(), UIColor::blueColor());
    EXPECT_EQ(outside->backgroundColor(), std::nullopt);

    // Cleared: "none" is applied as none to controls placed afterwards.
    record.setBackgroundColor(std::nullopt);
    record.setTintColor(std::nullopt);
    record.setBackgroundImage(nullptr, UIControlStateNormal, UIBarMetrics::Default);
    auto later = std::make_shared<UISegmentedControl>();
    later->setBackgroundImage(nullptr, UIControlStateSelected, UIBarMetrics::Default);
    strip->view()->addSubview(later);
    EXPECT_EQ(later->backgroundColor(), std::nullopt);
    // With no tint from the record, the control falls back to the tint a plain view has.
    EXPECT_EQ(later->tintColor(), UIView().tintColor());
    EXPECT_EQ(later->backgroundImageForState(UIControlStateNormal, UIBarMetrics::Default), nullptr);
}

} // namespace
} // namespace vantle::test
