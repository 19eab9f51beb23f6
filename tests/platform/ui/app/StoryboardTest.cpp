/*
 * Builds view controllers from a JSON storyboard and checks their contents, their segues and the
 * ways loading can fail. The fixture registers the scene class and parses the board before each
 * test; a controller is then made by identifier, and its view and outlets follow when the view is
 * first asked for. Failures come in two kinds. Malformed JSON gives a null board and a description
 * in the error, while asking for an unknown scene, class, storyboard or segue throws a
 * NamedException.
 */
#include "AppSideTestSupport.h"

#include <UIApplication.h>
#include <UILabel.h>
#include <UINavigationController.h>
#include <UIScrollView.h>
#include <UIStoryboard.h>

#include <Error.h>

namespace vantle::test {
namespace {

// Records what the storyboard does to a controller, so that the tests can check which hooks ran
// and in what order.
class Scene : public UIViewController {
public:
    // The base class still gets the call, since the tests also fetch the views back by outlet
    // name.
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override {
        UIViewController::connectOutlet(name, view);
        connected.emplace_back(name);
    }
    void awakeFromNib() override { awoken = true; }
    void prepareForSegue(UIStoryboardSegue& segue, const void* sender) override {
        // Reads the destination's identifier, so the destination controller must already exist
        // when the preparation runs.
        prepared.push_back(segue.identifier() + " -> " +
                           segue.destinationViewController()->storyboardIdentifier());
        lastSender = sender;
    }
    std::vector<std::string> connected;
    std::vector<std::string> prepared;
    // Kept only to compare addresses; it is never dereferenced.
    const void* lastSender = nullptr;
    bool awoken = false;
};

// ShowModal gives no kind and is presented, while ShowDetail says "show" and is pushed. ShowLater
// names a scene that is not on the board, which does not stop the board from loading: a segue's
// destination matters only when the segue is performed.
constexpr const char* kBoard = R"({
  "initialViewController": "Root",
  "scenes": [
    {"identifier": "Root", "class": "UINavigationController", "rootViewController": "Home",
     "navigationBarHidden": true},
    {"identifier": "Home", "class": "Scene", "title": "Home",
     "tabItem": {"title": "H", "accessibilityLabel": "Home Tab", "tag": 3},
     "view": {"frame": [0, 0, 320, 480], "backgroundColor": "#FF336699", "subviews": [
       {"class": "UILabel", "outlet": "caption", "frame": [10, 20, 300, 30], "text": "Hello",
        "textAlignment": "center", "accessibilityLabel": "Caption", "autoresizing": ["width"]},
       {"class": "UIScrollView", "outlet": "pages", "frame": [0, 60, 320, 420],
        "pagingEnabled": true, "bounces": false, "contentInset": [5, 0, 10, 0]}]},
     "segues": [{"identifier": "ShowModal", "destination": "Modal"},
                {"identifier": "ShowDetail", "destination": "Modal", "kind": "show"},
                {"identifier": "ShowLater", "destination": "NotYetWritten"}]},
    {"identifier": "Modal", "class": "Scene"}
  ]})";

class StoryboardTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        // Ties the "class" text in the JSON to a factory. This must happen before a scene of that
        // class is instantiated, though parsing alone does not need it.
        UIStoryboard::registerClass("Scene", [] { return std::make_shared<Scene>(); });
        Error error;
        board = UIStoryboard::storyboardWithJSON("Test", kBoard, &error);
        // A fatal failure in the set-up skips the test body, so the tests can use the board
        // without checking it.
        ASSERT_TRUE(board) << error.description;
    }
    std::shared_ptr<UIStoryboard> board;
};

TEST_F(StoryboardTest, AScenesControllerComesWithItsViewsOutletsTitleAndTabItem) {
    auto home = std::dynamic_pointer_cast<Scene>(board->instantiateViewControllerWithIdentifier("Home"));
    ASSERT_TRUE(home);
    // Waking belongs to instantiation and comes before the view is loaded.
    EXPECT_TRUE(home->awoken);
    EXPECT_FALSE(home->isViewLoaded()); // the view comes when first asked for
    EXPECT_EQ(home->title(), "Home");
    EXPECT_EQ(home->tabBarItem()->title(), "H");
    EXPECT_EQ(home->tabBarItem()->accessibilityLabel(), "Home Tab");
    EXPECT_EQ(home->tabBarItem()->tag(), 3);

    // This call builds the view tree, so the outlets can be checked only after it.
    const auto& view = home->view();
    // Alpha comes first in the text: FF is opaque, then 33 red, 66 green and 99 blue.
    EXPECT_EQ(view->backgroundColor(), UIColor::colorWithARGB(0xFF336699));
    // The outlets connect in the order in which the subviews are listed.
    EXPECT_EQ(home->connected, (std::vector<std::string>{"caption", "pages"}));
    auto caption = home->outlet<UILabel>("caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Hello");
    EXPECT_EQ(caption->accessibilityLabel(), "Caption");
    EXPECT_EQ(caption->autoresizingMask(), UIViewAutoresizingFlexibleWidth);
    auto pages = home->outlet<UIScrollView>("pages");
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->isPagingEnabled());
    EXPECT_FALSE(pages->bounces());
    // The four numbers run top, left, bottom, right, as in UIEdgeInsetsMake.
    EXPECT_EQ(pages->contentInset(), UIEdgeInsetsMake(5, 0, 10, 0));

    // A second instance is a controller of its own.
    EXPECT_NE(board->instantiateViewControllerWithIdentifier("Home"), home);
}

TEST_F(StoryboardTest, TheInitialNavigationControllerHoldsItsRootScene) {
    auto root = std::dynamic_pointer_cast<UINavigationController>(board->instantiateInitialViewController());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isNavigationBarHidden());
    // The root scene names Home only by identifier, yet both controllers are made by the one call.
    ASSERT_EQ(root->viewControllers().size(), 1u);
    EXPECT_EQ(root->topViewController()->storyboardIdentifier(), "Home");
}

TEST_F(StoryboardTest, MissingScenesAndClassesRaiseAsThePlatformDoes) {
    try {
        board->instantiateViewControllerWithIdentifier("Nowhere");
        // Reached only when the call above returns normally.
        FAIL() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "NSInvalidArgumentException");
        EXPECT_NE(e.reason().find("'Nowhere'"), std::string::npos);
    }
    // An unknown class passes the parser and is noticed only when its scene is instantiated. The
    // error argument may be left out.
    auto strange = UIStoryboard::storyboardWithJSON(
        "Strange", R"({"scenes": [{"identifier": "X", "class": "NoSuchClass"}]})");
    ASSERT_TRUE(strange);
    EXPECT_THROW(strange->instantiateViewControllerWithIdentifier("X"), NamedException);
    // The main bundle has no storyboard of that name.
    EXPECT_THROW(UIStoryboard::storyboardWithName("Absent"), NamedException);
}

// One fault anywhere yields no board at all. The reason also tells the place, as in scene "A" >
// view, and subviews are numbered from 1 there.
TEST_F(StoryboardTest, AMalformedFileIsRefusedWholeWithItsReason) {
    struct Case {
        const char* json;
        // Only a fragment to look for; the full description holds more text around it.
        const char* reason;
    } cases[] = {
        {"[1, 2", "not JSON"},
        {R"({"scenes": 3})", "needs a list of \"scenes\""},
        {R"({"scenes": [{"class": "Scene"}]})", "needs an \"identifier\""},
        {R"({"scenes": [{"identifier": "A", "class": "Scene"}, {"identifier": "A", "class": "Scene"}]})",
         "two scenes are called \"A\""},
        {R"({"initialViewController": "B", "scenes": [{"identifier": "A", "class": "Scene"}]})",
         "must name one of its scenes"},
        {R"({"scenes": [{"identifier": "A", "class": "Scene", "view": {"frame": [1, 2]}}]})",
         "scene \"A\" > view: \"frame\" must be [x, y, width, height]"},
        {R"({"scenes": [{"identifier": "A", "class": "Scene", "view": {"subviews": [{"backgroundColor": "#123456"}]}}]})",
         "subview 1: \"backgroundColor\" must be \"#AARRGGBB\""},
        {R"({"scenes": [{"identifier": "A", "class": "Scene", "view": {"colour": "red"}}]})",
         "unknown key \"colour\""},
        {R"({"scenes": [{"identifier": "A", "class": "Scene", "segues": [{"identifier": "S", "destination": "A", "kind": "push"}]}]})",
         "\"kind\" is \"present\" or \"show\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Fresh for each case, so that a description left by an earlier one cannot satisfy the
        // checks.
        Error error;
        EXPECT_FALSE(UIStoryboard::storyboardWithJSON("Bad", c.json, &error));
        // The file name in the message is the storyboard's name, here Bad, followed by
        // .storyboard.json.
        EXPECT_NE(error.description.find("Bad.storyboard.json"), std::string::npos) << error.description;
        EXPECT_NE(error.description.find(c.reason), std::string::npos) << error.description;
    }
}

TEST_F(StoryboardTest, SeguesPresentOrPushTheirSceneAfterThePreparation) {
    auto root = std::dynamic_pointer_cast<UINavigationController>(board->instantiateInitialViewController());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    settle();
    // A bare pointer is enough: Home stays at the bottom of the navigation stack, which keeps it
    // alive throughout the test.
    auto* home = dynamic_cast<Scene*>(root->topViewController());
    ASSERT_TRUE(home);

    int sender = 0;
    home->performSegueWithIdentifier("ShowDetail", &sender);
    EXPECT_EQ(home->prepared, (std::vector<std::string>{"ShowDetail -> Modal"}));
    EXPECT_EQ(home->lastSender, &sender);
    EXPECT_EQ(root->viewControllers().size(), 2u);
    // Gives the push time to finish before the controller is popped.
    advance(1);

    root->popViewControllerAnimated(false);
    home->performSegueWithIdentifier("ShowModal");
    // The segue starts from Home, but the presented controller is read from the navigation
    // controller around it.
    ASSERT_TRUE(root->presentedViewController());
    EXPECT_EQ(root->presentedViewController()->storyboardIdentifier(), "Modal");

    // A scene not written yet: logged, nothing happens.
    home->performSegueWithIdentifier("ShowLater");
    // Still the two entries from the segues above: without a destination the preparation is not
    // called, and a warning is the only trace.
    EXPECT_EQ(home->prepared.size(), 2u);
    EXPECT_FALSE(warnings.empty());
    EXPECT_THROW(home->performSegueWithIdentifier("NoSuchSegue"), NamedException);
}

} // namespace
} // namespace vantle::test
