#include "AppTestSupport.h"

#include <VNTabBar.h>

namespace vantle::test {
namespace {

class Chooser : public VNTabBarDelegate {
public:
    bool shouldSelectItem(VNTabBar&, UITabBarItem& item) override {
        asked.push_back(item.title());
        return allow;
    }
    void didSelectItem(VNTabBar&, UITabBarItem& item) override { chosen.push_back(item.title()); }
    bool allow = true;
    std::vector<std::string> asked, chosen;
};

std::shared_ptr<UITabBarItem> item(const std::string& title) {
    auto made = std::make_shared<UITabBarItem>(title, nullptr, nullptr);
    made->setAccessibilityLabel(title + " Tab");
    return made;
}

class TabBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Made once the home and the bundle are the test's: the bar reads the theme.
        bar = std::make_shared<VNTabBar>(CGRectMake(0, 0, 320, 44));
        bar->setDelegate(&chooser);
        bar->layoutIfNeeded();
    }
    // The finger comes down on a button (a button acts on touch down).
    void press(VNTabBarItem& button) { button.sendActionsForControlEvents(UIControlEventTouchDown); }
    CGRect indicator() const { return bar->indicator().frame(); }

    std::shared_ptr<VNTabBar> bar;
    Chooser chooser;
    std::vector<std::shared_ptr<UITabBarItem>> items{item("a"), item("b"), item("c"), item("d")};
};

TEST_F(TabBarTest, ButtonsShareTheWidthAndTheIndicatorFollowsAFractionButNeverBelowZero) {
    bar->setItems(items);
    bar->layoutIfNeeded();
    ASSERT_EQ(bar->tabBarItems().size(), 4u);
    EXPECT_EQ(bar->tabBarItems()[2]->frame(), CGRectMake(160, 0, 80, 44));
    EXPECT_EQ(bar->tabBarItems()[2]->accessibilityLabel(), "c Tab");
    EXPECT_EQ(bar->selectedItem(), items[0]);
    EXPECT_EQ(indicator(), CGRectMake(0, 40, 80, 4));
    EXPECT_EQ(bar->separator().frame(), CGRectMake(0, 43, 320, 1));
    struct Case {
        double fraction;
        double x;
    } cases[] = {{0.5, 160}, {0.125, 40}, {-0.1, 0}, {1.05, 336}};
    for (const Case& c : cases) {
        bar->updateScrollPosition(c.fraction);
        EXPECT_EQ(indicator(), CGRectMake(c.x, 40, 80, 4)) << c.fraction;
    }
    EXPECT_EQ(bar->sizeThatFits(CGSizeMake(0, 0)), CGSizeMake(375, 44)); // the status bar's width
}

TEST_F(TabBarTest, TheSameItemsAgainChangeNothingAndKeepTheSelection) {
    bar->setItems(items);
    bar->setSelectedItem(items[2]);
    const auto buttons = bar->tabBarItems();
    bar->setItems(items);
    EXPECT_EQ(bar->tabBarItems(), buttons);
    EXPECT_EQ(bar->selectedItem(), items[2]);
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());
}

TEST_F(TabBarTest, AMissingItemGetsNoButtonAndTheOthersStillFindTheirOwn) {
    const std::vector<std::shared_ptr<UITabBarItem>> gappy{items[0], nullptr, items[2]};
    bar->setItems(gappy);
    bar->layoutIfNeeded();
    ASSERT_EQ(bar->tabBarItems().size(), 2u);
    // The second button is item c's: selecting c moves the indicator under it.
    bar->setSelectedItem(items[2]);
    EXPECT_TRUE(bar->tabBarItems()[1]->isSelected());
    EXPECT_EQ(indicator(), CGRectMake(160, 40, 160, 4));
    press(*bar->tabBarItems()[0]);
    EXPECT_EQ(chooser.chosen, (std::vector<std::string>{"a"}));
    EXPECT_EQ(bar->selectedItem(), items[0]);
    // An item not in the bar selects nothing; the previous one lets go.
    bar->setSelectedItem(items[3]);
    EXPECT_EQ(bar->selectedItem(), items[0]);
    EXPECT_FALSE(bar->tabBarItems()[0]->isSelected());
}

TEST_F(TabBarTest, ADelegateThatSaysNoKeepsTheSelectionWhereItIs) {
    bar->setItems(items);
    bar->layoutIfNeeded();
    chooser.allow = false;
    press(*bar->tabBarItems()[3]);
    EXPECT_EQ(chooser.asked, (std::vector<std::string>{"d"}));
    EXPECT_TRUE(chooser.chosen.empty());
    EXPECT_EQ(bar->selectedItem(), items[0]);
    chooser.allow = true;
    press(*bar->tabBarItems()[3]);
    EXPECT_EQ(chooser.chosen, (std::vector<std::string>{"d"}));
    EXPECT_EQ(bar->selectedItem(), items[3]);
    EXPECT_EQ(indicator(), CGRectMake(240, 40, 80, 4));
    // A button fits its content with 16 points to spare each way.
    VNTabBarItem button(items[0]);
    button.setTitle(std::string("Menu"), UIControlStateNormal);
    const CGSize content = button.UIButton::sizeThatFits({});
    EXPECT_EQ(button.sizeThatFits({}), CGSizeMake(content.width + 16, content.height + 16));
}

} // namespace
} // namespace vantle::test
