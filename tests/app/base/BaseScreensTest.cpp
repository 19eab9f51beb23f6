/*
 * Exercises the app's base view classes in a real window on a virtual clock: screen tracking, the
 * text field that rides on the keyboard, share sheets, observed cells and a page's link to its
 * container. Small subclasses stand in for real screens and cells and supply only the hooks the
 * base classes ask for. Most window tests put a screen up with show(), which runs the main loop
 * until idle, and then read the outcome from recorded analytics, crash keys, animations or frames.
 * The tests of cells and dictionaries need no fixture.
 */
#include "AppBaseTestSupport.h"

#include <CAAnimation.h>
#include <DictionaryAdditions.h>
#include <FileSystem.h>
#include <Json.h>
#include <KVOCollectionViewCell.h>
#include <MyTextField.h>
#include <Sharing.h>
#include <UIApplication.h>
#include <UIButton.h>
#include <UIKeyboard.h>
#include <UITableView.h>
#include <UITouchFeed.h>
#include <UIWindow.h>
#include <VNTabBarViewControllerDelegate.h>
#include <VNTableViewController.h>
#include <VNViewController.h>

namespace vantle::test {
namespace {

// A screen whose analytics name the test picks; with no name it should leave no trace in analytics
// or crash keys.
class NamedScreen : public VNViewController {
public:
    explicit NamedScreen(std::optional<std::string> name) : name_(std::move(name)) {}
    std::optional<std::string> analyticsName() const override { return name_; }

private:
    std::optional<std::string> name_;
};

// Table screens have a base class of their own, so tracking has to be checked there too.
class NamedTable : public VNTableViewController {
public:
    std::optional<std::string> analyticsName() const override { return "Table"; }
};

class BaseScreensTest : public AppBaseTest {
protected:
    // Making a screen the root replaces the one before it. The loop is then run until idle, so
    // that work queued by the appearance is done before a test looks.
    void show(const std::shared_ptr<UIViewController>& screen) {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 568));
};

TEST_F(BaseScreensTest, AScreenIsTrackedByItsAnalyticsNameWhenItAppearsAndOneWithoutTracksNothing) {
    auto unnamed = std::make_shared<NamedScreen>(std::nullopt);
    show(unnamed);
    EXPECT_TRUE(analytics->records().empty());
    EXPECT_TRUE(crashes->customKeys().empty());

    show(std::make_shared<NamedScreen>("Appearance"));
    show(std::make_shared<NamedTable>());
    auto records = analytics->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, AnalyticsRecord::Kind::ScreenView);
    EXPECT_EQ(records[0].screenName, "Appearance");
    EXPECT_EQ(records[1].screenName, "Table");
    // The crash key holds just the latest screen: Table has replaced Appearance.
    EXPECT_EQ(crashes->customKeys().at("ViewController"), "Table");
}

// The field's strip is 8 percent of the height, cut to whole points, and sits at the bottom edge:
// 568 − 45 = 523. When the keyboard rises the strip moves up by the keyboard's height and keeps
// its size.
TEST_F(BaseScreensTest, TheFieldSitsInAStripOfEightPercentAndRidesOnTopOfTheRisenKeyboard) {
    auto screen = std::make_shared<NamedScreen>(std::nullopt);
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 568));
    screen->view()->addSubview(scroll);
    screen->addTextfieldWithPlaceholder("Check it out!", scroll, UIScrollViewKeyboardDismissMode::OnDrag, true);
    show(screen);
    window->layoutIfNeeded();
    // 568 × 0.08 is 45.44: 45 points.
    EXPECT_EQ(screen->visualEffectView()->frame(), CGRectMake(0, 523, 320, 45));
    EXPECT_EQ(screen->realTextfield()->frame(), CGRectMake(0, 0, 320, 45));
    EXPECT_EQ(screen->realTextfield()->placeholder(), "Check it out!");
    EXPECT_EQ(scroll->keyboardDismissMode(), UIScrollViewKeyboardDismissMode::OnDrag);
    // 480 × 0.08 is 38.4, which gives 38.
    EXPECT_EQ(VNViewController::stripHeight(480), 38);

    CAAnimationLog::clear();
    // Recording starts only after the first layout, so the first record belongs to the keyboard's
    // rise.
    CAAnimationLog::setRecording(true);
    screen->showKeyboard();
    window->layoutIfNeeded(); // a layout while the field is up leaves the strip where it rode
    const double top = 568 - UIKeyboard::kHeight;
    EXPECT_EQ(screen->visualEffectView()->frame(), CGRectMake(0, top - 45, 320, 45));
    // The inset covers keyboard and strip together; with the keyboard's height alone, the last 45
    // points of content would stay behind the strip.
    EXPECT_EQ(scroll->contentInset(), UIEdgeInsetsMake(0, 0, UIKeyboard::kHeight + 45, 0));
    EXPECT_EQ(scroll->scrollIndicatorInsets(), scroll->contentInset());
    auto records = CAAnimationLog::records();
    ASSERT_FALSE(records.empty());
    // The strip takes the same time as the keyboard, so the two move as one.
    EXPECT_EQ(records.front().duration, UIKeyboard::kAnimationDuration);

    // The return key lowers the keyboard, and the strip goes back down.
    screen->realTextfield()->returnKeyPressed();
    EXPECT_FALSE(screen->realTextfield()->isFirstResponder());
    EXPECT_EQ(screen->visualEffectView()->frame(), CGRectMake(0, 568 - 45, 320, 45));
    CAAnimationLog::setRecording(false);
}

TEST_F(BaseScreensTest, ShareSheetsHoldWhatIsGivenAndTellTheirCompletionWhatWasChosen) {
    auto screen = std::make_shared<NamedScreen>(std::nullopt);
    show(screen);
    std::vector<std::string> outcomes;
    // Turns each completion call into a text: a cancelled sheet gives "none not done", because it
    // has no activity type.
    auto record = [&](const std::optional<std::string>& type, bool completed) {
        outcomes.push_back(type.value_or("none") + (completed ? " done" : " not done"));
    };
    // With neither message nor image the sheet still appears, and its item list is empty instead
    // of holding blank entries.
    auto empty = UIViewControllerSharing::showShareDialogWithMessage(*screen, std::nullopt, nullptr,
                                                                     CGRect{}, record);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), empty.get());
    EXPECT_TRUE(empty->activityItems().empty());
    EXPECT_EQ(empty->excludedActivityTypes().size(), 8u);
    EXPECT_EQ(empty->view()->tintColor(), UIColor::colorWithARGB(0xFF404040));
    // Virtual time runs for a second before and after each choice, giving the sheet's presentation
    // and dismissal time to finish before the next step.
    advance(1);
    empty->cancel();
    advance(1);
    // Comparing the whole list shows that the completion ran once, not merely that its last call
    // was right.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"none not done"}));
    EXPECT_FALSE(fs::exists(UIActivityViewController::shareLogFile()));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
    auto image = UIImage::imageWithSurface(surface);
    // This gives up only the test's own reference. Cairo counts references and frees a surface
    // when the last one goes, so the image has to hold its own.
    cairo_surface_destroy(surface);
    auto full = UIViewControllerSharing::showShareDialogWithMessage(*screen, std::string("Try it"), image,
                                                                    CGRect{}, record);
    EXPECT_EQ(full->activityItems().size(), 2u);
    advance(1);
    full->share();
    advance(1);
    EXPECT_EQ(outcomes.back(), std::string(UIActivityTypeShareLog) + " done");
    std::optional<std::string> logged = fs::readFile(UIActivityViewController::shareLogFile());
    ASSERT_TRUE(logged);
    // The part before the first line break is parsed as JSON of its own; without a line break,
    // substr takes the whole text.
    std::optional<Value> line = json::parse(logged->substr(0, logged->find('\n')));
    ASSERT_TRUE(line);
    // An image is logged by its size alone, 4 by 3 here, after the text and in the order the items
    // were given.
    EXPECT_EQ(*line->find("items"),
              Value(Array{Dictionary{{"text", "Try it"}},
                          Dictionary{{"image", Dictionary{{"width", 4}, {"height", 3}}}}}));
}

// A cell with two watched properties and one unwatched. Each setter stores its value before
// announcing the change, so a hook that reads the cell sees the new value.
class SwatchCell : public KVOCollectionViewCell {
public:
    using KVOCollectionViewCell::KVOCollectionViewCell;
    // caption is left out on purpose: its changes must go to the other hook.
    std::optional<std::vector<std::string>> keyPaths() const override {
        return std::vector<std::string>{"themeDictionary", "isCurrentTheme"};
    }
    void setThemeDictionary(Dictionary theme) {
        theme_ = std::move(theme);
        didChangeValueForKey("themeDictionary");
    }
    void setIsCurrentTheme(bool current) {
        current_ = current;
        didChangeValueForKey("isCurrentTheme");
    }
    void setCaption(std::string caption) {
        caption_ = std::move(caption);
        didChangeValueForKey("caption");
    }
    std::vector<std::string> observed, others;

protected:
    void objectDidChangeWithKeyPath(const std::string& path) override { observed.push_back(path); }
    void observeValueForKeyPath(const std::string& path) override { others.push_back(path); }

private:
    Dictionary theme_;
    bool current_ = false;
    std::string caption_;
};

TEST(KVOCollectionViewCell, OnlyTheWatchedPathsReachTheHookAndTheBaseWatchesNone) {
    SwatchCell cell(CGRectMake(0, 0, 47, 47));
    cell.setThemeDictionary({{"Jet", Value(1)}});
    cell.setCaption("x");
    cell.setIsCurrentTheme(true);
    // The hook's calls are listed in the order of the changes, and the caption set between them is
    // missing.
    EXPECT_EQ(cell.observed, (std::vector<std::string>{"themeDictionary", "isCurrentTheme"}));
    EXPECT_EQ(cell.others, (std::vector<std::string>{"caption"}));
    EXPECT_EQ(cell.observableKeys(), (std::set<std::string>{"isCurrentTheme", "themeDictionary"}));
    KVOCollectionViewCell plain(CGRect{});
    // The base class names no key paths, so a plain cell observes nothing.
    EXPECT_TRUE(plain.observableKeys().empty());
}

// A stored null counts as absent and gives way to the default. Zero is a real value and comes back
// as it is.
TEST(DictionaryAdditions, ANullOrAbsentValueIsNothingOrTheDefault) {
    const Dictionary d{{"null", Value()}, {"zero", Value(0)}, {"text", Value("t")}};
    EXPECT_EQ(DictionaryVNAdditions::safeObjectForKey(d, "null"), std::nullopt);
    EXPECT_EQ(DictionaryVNAdditions::safeObjectForKey(d, "absent"), std::nullopt);
    EXPECT_EQ(DictionaryVNAdditions::safeObjectForKey(d, "zero"), Value(0));
    EXPECT_EQ(DictionaryVNAdditions::safeObjectForKey(d, "null", Value("default")), Value("default"));
    EXPECT_EQ(DictionaryVNAdditions::safeObjectForKey(d, "text", Value("default")), Value("t"));
}

// The page must refer to its container weakly. After the reset no owner is left, so the lookup
// gives null and not a dangling pointer.
TEST_F(BaseScreensTest, APageLosesItsContainerWhenTheContainerGoesAway) {
    auto page = std::make_shared<UIViewController>();
    auto container = std::make_shared<UIViewController>();
    VNTabBarViewControllerAdditions::setVantleTabBarViewController(*page, container);
    EXPECT_EQ(VNTabBarViewControllerAdditions::vantleTabBarViewController(*page), container);
    container.reset(); // not kept alive by the page
    EXPECT_EQ(VNTabBarViewControllerAdditions::vantleTabBarViewController(*page), nullptr);
    MyTextField field(CGRectMake(0, 0, 200, 30));
    // Ten points are kept free on each side: 200 − 2 × 10 = 180. Both rectangles are equal, so the
    // text does not shift when editing begins.
    EXPECT_EQ(field.textRectForBounds(field.bounds()), CGRectMake(10, 0, 180, 30));
    EXPECT_EQ(field.editingRectForBounds(field.bounds()), CGRectMake(10, 0, 180, 30));
}

} // namespace
} // namespace vantle::test
