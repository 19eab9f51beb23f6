#include "MultiGestureTestSupport.h"

#include <UIDevice.h>
#include <UIGestureUtilities.h>
#include <VSUtilities.h>

namespace vantle::test {
namespace {

using namespace std::chrono_literals;

TEST(MultiGestureRecognizerDirectionTest, CodesForEveryDirectionAndNoneForOthers) {
    std::vector<std::pair<std::string, int>> codes = {
        {"up", 1}, {"down", 2}, {"left", 3}, {"right", 4}, {"EDGE_left_negative", 5},
        {"EDGE_right_negative", 6}, {"EDGE_left", 25}, {"EDGE_right", 26}};
    for (const auto& [name, code] : codes)
        EXPECT_EQ(VantleMultiGestureRecognizer::getDirectionTypeForString(name), code) << name;
    try {
        VantleMultiGestureRecognizer::getDirectionTypeForString("Up");
        FAIL() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "UnknownGestureDirection");
        EXPECT_EQ(e.reason(), "string was Up");
    }
}

TEST(TouchesBufferUtilitiesTest, NamesGestureDirectionsAndStates) {
    std::vector<std::pair<int, std::string>> directions = {
        {1, "RIGHT"}, {2, "LEFT"}, {4, "UP"}, {8, "DOWN"}, {9999, "NONE"}, {3, "UNKNOWN!"}, {0, "UNKNOWN!"}};
    for (const auto& [value, name] : directions)
        EXPECT_EQ(UIGestureUtilities::getDirectionString(value), name) << value;
    std::vector<std::pair<int, std::string>> states = {
        {0, "UIGestureRecognizerStatePossible"}, {1, "UIGestureRecognizerStateBegan"},
        {2, "UIGestureRecognizerStateChanged"}, {3, "UIGestureRecognizerStateEnded/Recognized"},
        {4, "UIGestureRecognizerStateCancelled"}, {5, "UIGestureRecognizerStateFailed"},
        {6, "UNKNOWN!"}, {-1, "UNKNOWN!"}};
    for (const auto& [value, name] : states)
        EXPECT_EQ(UIGestureUtilities::getStateString(value), name) << value;
}

TEST_F(MultiGestureRecognizerTest, DisabledViewsKeepTheirTouchesFromARecognizer) {
    struct Disabling : UIGestureRecognizerDelegate {
        std::vector<UIView*> disabled;
        bool shouldReceiveTouch(UIGestureRecognizer& r, UITouch& t) override {
            return UIGestureUtilities::gestureRecognizer(r, t, disabled);
        }
    };
    auto strip = std::make_shared<UIView>(CGRectMake(0, 0, 320, 40));
    auto button = std::make_shared<UIView>(CGRectMake(10, 5, 30, 30));
    keyboard->addSubview(strip);
    strip->addSubview(button);
    Disabling disabling;
    disabling.disabled = {strip.get()};
    auto recognizer = attach(delegate);
    recognizer->setDelegate(&disabling);
    play("0 0 down 20 20\n0.1 0 up 20 20\n"      // on the button, inside the strip
         "0.2 0 down 100 100\n0.3 0 up 100 100\n"); // on the keyboard itself
    EXPECT_EQ(delegate.log, (Log{"tapBegan @0.20", "tap 0 @0.30", "tapEnded 0 @0.30"}));
}

TEST_F(MultiGestureRecognizerTest, TheSharedLongPressFiresAfterItsDurationAndAllowsMoreOnAPad) {
    Log actions;
    auto target = &actions;
    // "<state> @<seconds>" at each action.
    UIGestureRecognizer::Action record = [&](UIGestureRecognizer& r) {
        char at[16];
        std::snprintf(at, sizeof at, " @%.2f", delegate.seconds());
        actions.push_back(std::to_string(static_cast<int>(r.state())) + at);
    };
    auto press = VSUtilities::configureLongPressGestureRecognizerWithView(
        keyboard.get(), target, record, 0.3);
    EXPECT_EQ(press->view(), keyboard.get());
    EXPECT_EQ(press->numberOfTouchesRequired(), 1);
    EXPECT_EQ(press->minimumPressDuration(), 0.3);
    EXPECT_EQ(press->allowableMovement(), 10);
    EXPECT_FALSE(press->delaysTouchesEnded());
    EXPECT_FALSE(press->cancelsTouchesInView());
    EXPECT_EQ(press->myTag(), -1);
    keyboard->removeGestureRecognizer(press.get());

    struct Case {
        UIUserInterfaceIdiom idiom;
        Log expected;
    };
    std::vector<Case> cases = {
        {UIUserInterfaceIdiom::Phone, {}},
        {UIUserInterfaceIdiom::Pad, {"1 @0.30", "3 @0.40"}},
    };
    for (const Case& c : cases) {
        actions.clear();
        UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
        auto configured = VSUtilities::configureLongPressGestureRecognizerWithView(
            keyboard.get(), target, record, 0.3);
        // 15 points: beyond a phone's 10, within a pad's 18.
        play("0 0 down 100 100\n0.1 0 move 115 100\n0.4 0 up 115 100\n");
        EXPECT_EQ(actions, c.expected) << static_cast<int>(c.idiom);
        keyboard->removeGestureRecognizer(configured.get());
    }
    UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
    actions.clear();
    auto held = VSUtilities::configureLongPressGestureRecognizerWithView(
        keyboard.get(), target, record, 0.3);
    play("0 0 down 100 100\n0.5 0 up 100 100\n");
    EXPECT_EQ(actions, (Log{"1 @0.30", "3 @0.50"}));
}

} // namespace
} // namespace vantle::test
