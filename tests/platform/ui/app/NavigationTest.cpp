/*
 * Checks navigation controllers: how a bar gets its look from the appearance proxies, how push and
 * pop move views and send appearance callbacks, and whether a button on a pushed screen hears its
 * touch end. Page controllers write their callbacks into the fixture's log, whose order the tests
 * compare. Animated transitions finish only when the test advances the virtual clock.
 */
#include "AppSideTestSupport.h"

#include <UIButton.h>
#include <UIImage.h>
#include <UINavigationController.h>

namespace vantle::test {
namespace {

// The surface is reference counted: destroy gives up this function's reference, and the image has
// to hold its own to stay usable.
std::shared_ptr<UIImage> blankImage() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 20);
    auto image = UIImage::imageWithSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

class Page : public UIViewController {
public:
    // Keeps a reference to the caller's log, which must outlive the page. The name doubles as the
    // title, which the navigation bar then shows.
    Page(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
        setTitle(name_);
    }
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class FeedbackNavigation : public UINavigationController {
public:
    using UINavigationController::UINavigationController;
    // The name that appearanceWhenContainedIn matches, so it must be the same string as in the
    // test.
    std::string containerClassName() const override { return "FeedbackNavigation"; }
};

class NavigationTest : public AppSideTest {
protected:
    void TearDown() override {
        // Proxy settings are shared by all bars in the process, so they are cleared and not left
        // to a later test.
        UINavigationBar::resetAppearance();
        AppSideTest::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(NavigationTest, BarsTakeTheProxysLookWhenTheyShowUnlessSetOnTheBarOrItsContainer) {
    auto back = blankImage();
    auto plain = std::make_shared<UINavigationController>(std::make_shared<Page>("a", log));
    auto feedback = std::make_shared<FeedbackNavigation>(std::make_shared<Page>("b", log));
    plain->navigationBar().setBarTintColor(UIColor::redColor()); // the bar's own
    // The proxy is set after the bars exist, as launch does it.
    UINavigationBar::appearance().translucent = false;
    UINavigationBar::appearance().barTintColor = UIColor::blueColor();
    UINavigationBar::appearance().backIndicatorImage = back;
    // Setting a null image is not the same as leaving it unset: it overrides the general proxy's
    // image inside this container. The tint is not set here, so it still falls back to the general
    // blue.
    UINavigationBar::appearanceWhenContainedIn("FeedbackNavigation").backIndicatorImage =
        std::shared_ptr<UIImage>();
    EXPECT_TRUE(plain->navigationBar().isTranslucent()); // not in a window yet

    // Entering a window is what makes a bar take the proxy's values.
    window->addSubview(plain->view());
    window->addSubview(feedback->view());
    EXPECT_FALSE(plain->navigationBar().isTranslucent());
    // A value set on the bar itself wins over the proxy, even though the proxy was set later.
    EXPECT_EQ(plain->navigationBar().barTintColor(), UIColor::redColor());
    EXPECT_EQ(plain->navigationBar().backIndicatorImage(), back);
    EXPECT_EQ(feedback->navigationBar().barTintColor(), UIColor::blueColor());
    EXPECT_EQ(feedback->navigationBar().backIndicatorImage(), nullptr);
}

TEST_F(NavigationTest, PushAndPopSlideTheTopControllerAndOnlyItHearsOfAppearance) {
    auto root = std::make_shared<Page>("root", log);
    auto navigation = std::make_shared<UINavigationController>(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"root willAppear", "root didAppear"}));
    log.clear();

    auto detail = std::make_shared<Page>("detail", log);
    // Opaque, so content starts below the bar and not under it: 20 + 44 = 64, which leaves 480 -
    // 64 = 416 points of height.
    navigation->navigationBar().setTranslucent(false);
    navigation->pushViewController(detail, true);
    EXPECT_EQ(navigation->topViewController(), detail.get());
    EXPECT_EQ(detail->navigationController(), navigation.get());
    EXPECT_FALSE(navigation->navigationBar().backButton().isHidden());
    EXPECT_EQ(navigation->navigationBar().titleLabel().text(), "detail");
    // Below an opaque 44-point bar under the status bar.
    EXPECT_EQ(detail->view()->frame(), CGRectMake(0, 64, 320, 416));
    // Just past the slide's end, when the covered view leaves the tree and the "did" callbacks
    // have come.
    advance(UINavigationController::kTransitionDuration + 0.01);
    EXPECT_EQ(root->view()->superview(), nullptr);
    // In both the "will" and the "did" pair the arriving controller hears before the leaving one.
    EXPECT_EQ(log, (std::vector<std::string>{"detail willAppear", "root willDisappear", "detail didAppear",
                                             "root didDisappear"}));

    log.clear();
    // Without the bar the screen gets the full 480 points, the status bar's share included.
    navigation->setNavigationBarHidden(true, false);
    EXPECT_EQ(detail->view()->frame(), CGRectMake(0, 0, 320, 480));
    EXPECT_EQ(navigation->popViewControllerAnimated(false), detail);
    settle();
    // Popping the last controller returns null and sends no callbacks, as the four entries below
    // confirm.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr); // the root stays
    EXPECT_EQ(log, (std::vector<std::string>{"root willAppear", "detail willDisappear", "root didAppear",
                                             "detail didDisappear"}));
    EXPECT_EQ(detail->parentViewController(), nullptr);
}

TEST_F(NavigationTest, AControlOfAPushedScreenHearsItsTouchEnd) {
    auto navigation = std::make_shared<UINavigationController>(std::make_shared<Page>("root", log));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto detail = std::make_shared<Page>("detail", log);
    navigation->pushViewController(detail, false);
    settle();
    auto button = std::make_shared<UIButton>(CGRectMake(200, 200, 80, 40));
    int taps = 0;
    button->addTarget(nullptr, [&](UIControl&, const UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
    detail->view()->addSubview(button);
    // The button was added after the push had settled, so pending layout is done before its place
    // is read.
    window->layoutIfNeeded();
    // Fingers are given in window coordinates, so the button's bounds are converted to the window
    // first.
    const CGRect frame = button->convertRect(button->bounds(), nullptr);
    down({frame.midX(), frame.midY()});
    up({frame.midX(), frame.midY()});
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace vantle::test
