/*
 * Taps a table row and then a button on a screen inside a navigation controller, and checks that
 * each touch ends where it should. The screen builds its own table and button, and its Rows member
 * serves the table as data source and delegate and records the selected rows.
 */
#include "AppSideTestSupport.h"

#include <UIButton.h>
#include <UINavigationController.h>
#include <UITableView.h>

namespace vantle::test {
namespace {

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int numberOfRowsInSection(UITableView&, int) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
        return std::make_shared<UITableViewCell>();
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        selected.push_back(indexPath.row());
    }
    std::vector<int> selected;
};

// A screen inside a navigation controller: a button over a table.
class Screen : public UIViewController {
public:
    void loadView() override {
        auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 416));
        // The table gets a plain pointer to a member of this screen, so the screen has to be alive
        // while the table asks for rows.
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        button = std::make_shared<UIButton>(CGRectMake(200, 300, 100, 40));
        button->addTarget(this, [this](UIControl&, const UIEvent*) { ++taps; },
                          UIControlEventTouchUpInside);
        // As the table's subview the button shares its content. The test takes rows to be 44
        // points high, so three end at 132 and the button at 300 covers none.
        table->addSubview(button);
        setView(table);
    }
    Rows rows;
    std::shared_ptr<UIButton> button;
    int taps = 0;
};

TEST_F(AppSideTest, TapsOnAScreenInANavigationControllerEndAndReachItsControlsAndRows) {
    auto screen = std::make_shared<Screen>();
    auto navigation = std::make_shared<UINavigationController>(screen);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Gives the first appearance time to finish before the touches start.
    advance(1);
    window->layoutIfNeeded();
    // The second row runs from 44 to 88, so a tap at its middle, 66, selects index 1.
    const CGRect row = screen->view()->convertRect(CGRectMake(0, 44, 320, 44), nullptr);
    down({row.midX(), row.midY()});
    up({row.midX(), row.midY()});
    const CGRect button = screen->button->convertRect(screen->button->bounds(), nullptr);
    down({button.midX(), button.midY()});
    up({button.midX(), button.midY()});
    // A single entry also shows that the tap on the button selected no row.
    EXPECT_EQ(screen->rows.selected, (std::vector<int>{1}));
    EXPECT_EQ(screen->taps, 1);
}

} // namespace
} // namespace vantle::test
