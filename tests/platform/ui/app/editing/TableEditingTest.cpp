// Table editing (controls, confirmation, reorder drags, updates that must
// add up), the circular progress view and alerts.

#include "../AppSideTestSupport.h"

#include <CAAnimation.h>
#include <UIAlertView.h>
#include <UIApplication.h>
#include <UIButton.h>
#include <UICircularProgressView.h>
#include <UITableView.h>

#include <Error.h>

#include <functional>

namespace vantle::test {
namespace {

// Rows by section, editable and movable as the test says; it records what
// the table tells it.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    // Several tests rely on these counts, five rows and two, in the exception texts and index
    // paths they expect.
    std::vector<std::vector<std::string>> sections{{"A", "B", "C", "D", "E"}, {"x", "y"}};
    std::function<bool(const NSIndexPath&)> editable = [](const NSIndexPath&) { return true; };
    std::function<bool(const NSIndexPath&)> movable = [](const NSIndexPath&) { return false; };
    // While this is empty the data source answers with no value, which leaves the style to the
    // table.
    std::function<UITableViewCellEditingStyle(const NSIndexPath&)> style;
    // While this is empty, or when it returns no value, the table's own proposal stands.
    std::function<std::optional<NSIndexPath>(const NSIndexPath&, const NSIndexPath&)> target;

    int numberOfSectionsInTableView(UITableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(UITableView&, int section) override {
        return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier("Row", indexPath);
        const std::string& name = sections[static_cast<std::size_t>(indexPath.section())]
                                          [static_cast<std::size_t>(indexPath.row())];
        cell->textLabel().setText(name);
        // Every cell the table asks for is noted, which lets a test tell a row that was built
        // again from one that kept its cell.
        made.push_back(name);
        return cell;
    }
    bool canEditRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override { return editable(indexPath); }
    bool canMoveRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override { return movable(indexPath); }
    std::optional<UITableViewCellEditingStyle> editingStyleForRowAtIndexPath(UITableView&,
                                                                            const NSIndexPath& indexPath) override {
        if (!style) return std::nullopt;
        return style(indexPath);
    }
    void commitEditingStyle(UITableView&, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override {
        // Only records the request and leaves the data alone, so row numbers stay the same after a
        // commit. Any style other than Delete is written as "insert".
        commits.push_back((editingStyle == UITableViewCellEditingStyle::Delete ? "delete " : "insert ") +
                          indexPath.description());
    }
    std::optional<NSIndexPath> targetIndexPathForMoveFromRowAtIndexPath(UITableView&, const NSIndexPath& from,
                                                                       const NSIndexPath& proposed) override {
        // Noted before the target function is asked, so this list holds what the table proposed
        // and not what was finally chosen.
        proposals.push_back(proposed.description());
        return target ? target(from, proposed) : std::nullopt;
    }
    // Carries the move out in the data. The row is removed before it is inserted, so the
    // destination index counts positions with that row already gone: for A, B, C and {0, 0} -> {0,
    // 2}, removing A leaves B, C, and inserting at 2 gives B, C, A.
    void moveRowAtIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to) override {
        moves.push_back(from.description() + " -> " + to.description());
        auto& source = sections[static_cast<std::size_t>(from.section())];
        // A copy, because erasing the element would leave a reference to it invalid.
        const std::string row = source[static_cast<std::size_t>(from.row())];
        source.erase(source.begin() + from.row());
        auto& destination = sections[static_cast<std::size_t>(to.section())];
        destination.insert(destination.begin() + to.row(), row);
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        selected.push_back(indexPath.description());
    }

    std::vector<std::string> made, commits, proposals, moves, selected;
};

// One Rows object is both data source and delegate of a table in the window. The helpers lay the
// window out before they look up cells or frames, so that a change just made to the table is
// already in place when they read it.
class TableEditingTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        // The identifier has to match the one the data source dequeues with, and the registration
        // comes before the first layout, which asks for cells.
        table->registerClass([](const std::string& id) {
            return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, id);
        }, "Row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    // May return null for a row that has no cell at the moment, which shownNames checks for.
    std::shared_ptr<UITableViewCell> cell(int row, int section = 0) {
        window->layoutIfNeeded();
        return table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    }
    // Touches the middle of the view in window coordinates, so whatever lies on top at that point
    // receives the tap, as it would for a user.
    void tap(UIView& view) {
        window->layoutIfNeeded();
        const CGRect frame = view.convertRect(view.bounds(), nullptr);
        down({frame.midX(), frame.midY()});
        advance(0.05);
        up({frame.midX(), frame.midY()});
        settle();
    }
    // Drags the row by the middle of its reorder control, dy points down. The row must already
    // have that control, so the table has to be in editing mode and the row movable.
    void dragGrip(UITableViewCell& row, double dy) {
        window->layoutIfNeeded();
        UIView& grip = *row.reorderControl();
        const CGRect frame = grip.convertRect(grip.bounds(), nullptr);
        drag({frame.midX(), frame.midY()}, 0, dy, 0.4);
        settle();
        window->layoutIfNeeded();
    }
    // Reads the names from the cells and not from the data, so comparing the result with the data
    // shows whether the two agree. Rows without a cell are left out, which makes a full comparison
    // meaningful only for a section whose rows all have cells.
    std::vector<std::string> shownNames(int section) {
        std::vector<std::string> names;
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            if (auto shown = cell(row, section)) names.push_back(shown->textLabel().text());
        return names;
    }

    Rows rows;
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480));
};

TEST_F(TableEditingTest, UpdatesWhoseCountsDoNotAddUpRaiseAsTheDeviceDoes) {
    struct Case {
        const char* what;
        std::function<void(Rows&, UITableView&)> change;
        const char* raises; // a part of the reason; null: no exception
    };
    // An update adds up when the old count plus insertions minus deletions equals the new count.
    // In the first case the table expects 5 - 1 = 4 rows, but the data still has 5.
    const Case cases[] = {
        {"a row deleted from the table but not from the data",
         [](Rows&, UITableView& t) { t.deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)}, {}); },
         "invalid number of rows in section 0. The number of rows contained in an existing section after the "
         "update (5) must be equal to the number of rows contained in that section before the update (5), plus "
         "or minus the number of rows inserted or deleted from that section (0 inserted, 1 deleted)"},
        {"a row gone from the data in an update that deletes nothing",
         [](Rows& r, UITableView& t) {
             t.beginUpdates();
             // The data drops to 4 rows, while a reload neither adds nor removes one, so the table
             // still expects 5.
             r.sections[0].pop_back();
             t.reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, {});
             t.endUpdates();
         },
         "invalid number of rows in section 0"},
        {"a row past the end",
         [](Rows& r, UITableView& t) {
             // The data has 1 row now, which would suit one deletion, but row 7 is checked against
             // the 2 rows the section had before the update.
             r.sections[1].pop_back();
             t.deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(7, 1)}, {});
         },
         "attempt to delete row 7 from section 1, which only contains 2 rows before the update"},
        {"a row moved across sections as a delete and an insert",
         [](Rows& r, UITableView& t) {
             // Both sections add up: section 0 goes from 5 to 4 with one deletion, and section 1
             // from 2 to 3 with one insertion at its end, index 2.
             t.beginUpdates();
             r.sections[0].erase(r.sections[0].begin());
             r.sections[1].push_back("A");
             t.deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, {});
             t.insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(2, 1)}, {});
             t.endUpdates();
         },
         nullptr},
        {"a reloaded section may change its count",
         [](Rows& r, UITableView& t) {
             // The section grows from 2 rows to 3 with no insertion named. Reloading the whole
             // section reads its count afresh, so this is accepted.
             r.sections[1].push_back("z");
             t.reloadSections({1}, {});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh data and a full reload give each case the same start, whatever the one before it
        // left behind.
        rows = Rows{};
        table->reloadData();
        window->layoutIfNeeded();
        if (c.raises) {
            try {
                c.change(rows, *table);
                ADD_FAILURE() << "no exception";
            } catch (const NamedException& e) {
                EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
                // The expected text is only a part of the reason, so it is searched for and not
                // compared whole.
                EXPECT_NE(e.reason().find(c.raises), std::string::npos) << e.reason();
            }
        } else {
            EXPECT_NO_THROW(c.change(rows, *table));
        }
        // Whatever happened, the table shows the data as it is now.
        window->layoutIfNeeded();
        EXPECT_EQ(shownNames(0), rows.sections[0]);
        EXPECT_EQ(shownNames(1), rows.sections[1]);
    }
}

TEST_F(TableEditingTest, RowsThatStayKeepTheirCellsAndSelectionThroughAnUpdate) {
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0), false);
    // Holding the cell itself lets the test check later that the very same object still shows D.
    const auto d = cell(3);
    // Forgets the cells built by the first layout, so that only those made by the update are
    // counted.
    rows.made.clear();
    table->beginUpdates();
    // The data goes from A, B, C, D, E to A, C, D, E, then to new, A, C, D, E, and last to new, A,
    // C, D, E2.
    rows.sections[0].erase(rows.sections[0].begin() + 1); // B
    rows.sections[0].insert(rows.sections[0].begin(), "new");
    rows.sections[0][4] = "E2";
    // The deletion counts rows as they were before the update, where 1 is B, and the insertion as
    // they are after it, where 0 is the new row. Row 4 is the last one in both, since one row
    // leaves and one arrives above it.
    table->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(1, 0)}, UITableViewRowAnimation::Fade);
    table->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, 0)}, UITableViewRowAnimation::Fade);
    table->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(4, 0)}, UITableViewRowAnimation::None);
    table->endUpdates();
    window->layoutIfNeeded();
    EXPECT_EQ(shownNames(0), (std::vector<std::string>{"new", "A", "C", "D", "E2"}));
    // D stays where the delete and the insert put it, with its cell and its selection.
    EXPECT_EQ(cell(3), d);
    // D was selected at row 3: losing B moves it up to 2, and the new first row brings it back to
    // 3.
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(3, 0));
    // Only the inserted and the reloaded rows were made.
    EXPECT_EQ(rows.made, (std::vector<std::string>{"new", "E2"}));
}

TEST_F(TableEditingTest, EditingShowsEachRowsControlAndOnlyTheConfirmationCommitsADelete) {
    // Only rows 0 to 2 of the first section are editable, while all of that section is movable.
    // Rows 1 and 3 therefore both show a grip and no control, but for different reasons: row 1 has
    // the style None, and row 3 is not editable.
    rows.editable = [](const NSIndexPath& p) { return p.section() == 0 && p.row() < 3; };
    rows.movable = [](const NSIndexPath& p) { return p.section() == 0; };
    rows.style = [](const NSIndexPath& p) {
        return p.row() == 1 ? UITableViewCellEditingStyle::None
                            : p.row() == 2 ? UITableViewCellEditingStyle::Insert : UITableViewCellEditingStyle::Delete;
    };
    table->setEditing(true, true);
    window->layoutIfNeeded();
    struct Expected {
        int row;
        const char* control; // its label; null: none
        bool grip;
    };
    for (const Expected& e : {Expected{0, "Delete A", true}, Expected{1, nullptr, true},
                              Expected{2, "Insert C", true}, Expected{3, nullptr, true}}) {
        SCOPED_TRACE(e.row);
        auto row = cell(e.row);
        UIButton* control = row->editingControl();
        if (e.control) {
            ASSERT_TRUE(control && !control->isHidden());
            EXPECT_EQ(control->accessibilityLabel(), e.control);
            // The content makes room for it.
            EXPECT_EQ(row->contentView().frame().minX(), UITableViewCell::kEditingControlWidth);
        } else {
            // A button that was never made and one that is hidden both count as no control.
            EXPECT_TRUE(!control || control->isHidden());
        }
        EXPECT_EQ(row->reorderControl() && !row->reorderControl()->isHidden(), e.grip);
    }
    // Section 1 is not movable, so its rows get no grip even though the whole table is in editing
    // mode.
    EXPECT_FALSE(cell(0, 1)->reorderControl());

    // Rows are not selected while editing; the delete control only asks.
    tap(*cell(4));
    EXPECT_TRUE(rows.selected.empty());
    tap(*cell(0)->editingControl());
    ASSERT_TRUE(cell(0)->showingDeleteConfirmation());
    EXPECT_TRUE(rows.commits.empty());
    // A tap elsewhere puts the confirmation away.
    tap(*cell(4));
    // The tap that closes the confirmation is used up by that: it neither commits the delete nor,
    // as the later check of the selection shows, selects the row.
    EXPECT_FALSE(cell(0)->showingDeleteConfirmation());
    EXPECT_TRUE(rows.commits.empty());
    tap(*cell(0)->editingControl());
    tap(*cell(0)->deleteConfirmationButton());
    // The delete above was only recorded and no row left the data, so C is still at row 2.
    tap(*cell(2)->editingControl());
    EXPECT_EQ(rows.commits, (std::vector<std::string>{"delete {0, 0}", "insert {0, 2}"}));

    table->setEditing(false, true);
    window->layoutIfNeeded();
    // Leaving editing mode hides the controls and keeps the objects, which is why they can be read
    // here without a null check.
    EXPECT_TRUE(cell(0)->editingControl()->isHidden());
    EXPECT_TRUE(cell(0)->reorderControl()->isHidden());
    EXPECT_EQ(cell(0)->contentView().frame().minX(), 0);
    tap(*cell(4));
    // The single entry proves that the earlier taps on this row, made while editing, left no
    // selection to be reported later.
    EXPECT_EQ(rows.selected, (std::vector<std::string>{"{0, 4}"}));
}

TEST_F(TableEditingTest, ARowDraggedByItsGripGoesWhereTheDelegateLetsItAndTheTableDoesNotScroll) {
    rows.sections[0] = {"A", "B", "C"};
    // With three rows above and fifteen here, a drag of five rows from the top of the table ends
    // in this section.
    rows.sections[1] = std::vector<std::string>(15, "x");
    rows.movable = [](const NSIndexPath& p) { return p.section() == 0; };
    table->reloadData();
    table->setEditing(true, false);
    window->layoutIfNeeded();
    // Compared after the drag, to show that the touch moved the row and did not scroll the table.
    const CGPoint offset = table->contentOffset();

    // Two rows down: A lands after C.
    dragGrip(*cell(0), 2 * UITableView::kDefaultRowHeight);
    EXPECT_EQ(rows.moves, (std::vector<std::string>{"{0, 0} -> {0, 2}"}));
    EXPECT_EQ(shownNames(0), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(table->contentOffset(), offset);

    // Into the other section, which the delegate turns back to the last row
    // of the first.
    rows.target = [&](const NSIndexPath& from, const NSIndexPath& proposed) -> std::optional<NSIndexPath> {
        if (proposed.section() == from.section()) return std::nullopt;
        return NSIndexPath::indexPathForRow(static_cast<int>(rows.sections[0].size()) - 1, 0);
    };
    // Drops the proposals of the first drag, so the last entry is sure to come from the second.
    rows.proposals.clear();
    dragGrip(*cell(0), 5 * UITableView::kDefaultRowHeight);
    ASSERT_FALSE(rows.proposals.empty());
    // The table did propose section 1, while the move reported to the data source has the
    // delegate's target. Taking B out of B, C, A and putting it at 2 gives C, A, B.
    EXPECT_EQ(rows.proposals.back().substr(0, 3), "{1,");
    EXPECT_EQ(rows.moves.back(), "{0, 0} -> {0, 2}");
    EXPECT_EQ(shownNames(0), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(table->numberOfRowsInSection(1), 15);

    // A grip let go where it started moves nothing.
    const std::size_t moves = rows.moves.size();
    dragGrip(*cell(1), 4);
    // A drop in place is not reported as a move from a row to itself.
    EXPECT_EQ(rows.moves.size(), moves);
}

TEST_F(AppSideTest, AnAnimatedProgressMoveRecordsTheRingAndStepsThePercentageWithinItsDuration) {
    CAAnimationLog::setRecording(true);
    auto ring = std::make_shared<UICircularProgressView>(CGRectMake(0, 0, 26, 26));
    window->addSubview(ring);
    ring->setProgress(0.5, true);
    // The progress and the layer's stroke hold the final value at once. Only the recorded
    // animation, from 0 to 0.5, and the stepped percentage show the way there.
    EXPECT_DOUBLE_EQ(ring->progress(), 0.5);
    EXPECT_DOUBLE_EQ(ring->progressLayer().strokeEnd(), 0.5);
    auto records = CAAnimationLog::records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].keyPath, "strokeEnd");
    EXPECT_EQ(records[0].key, UICircularProgressView::kProgressAnimationKey);
    EXPECT_EQ(std::get<double>(records[0].fromValue), 0.0);
    EXPECT_EQ(std::get<double>(records[0].toValue), 0.5);
    EXPECT_DOUBLE_EQ(records[0].duration, UICircularProgressView::kDefaultAnimationDuration);
    EXPECT_EQ(ring->shownPercent(), 0);
    // Half the duration and a little more brings the number to about half of 50, and the tolerance
    // of 1 leaves room for the size of a step.
    advance(UICircularProgressView::kDefaultAnimationDuration / 2 + 0.001);
    EXPECT_NEAR(ring->shownPercent(), 25, 1);
    // One and a half durations have passed by now, so the number has to stand at its end value and
    // the move must be over.
    advance(UICircularProgressView::kDefaultAnimationDuration);
    EXPECT_EQ(ring->shownPercent(), 50);
    EXPECT_FALSE(ring->isAnimatingProgress());

    // A value set meanwhile ends the move and its timer at once.
    ring->setProgress(1.0, true);
    advance(0.05);
    // Arrives in the middle of the move towards 100. Without animation the new value has to show
    // immediately.
    ring->setProgress(0.2, false);
    EXPECT_EQ(ring->shownPercent(), 20);
    EXPECT_FALSE(ring->isAnimatingProgress());
    // If the interrupted move still had steps to come, they would overwrite the 20 during this
    // second.
    advance(1);
    EXPECT_EQ(ring->shownPercent(), 20);
    EXPECT_EQ(ring->valueLabel().text(), "20%");
    // Out of range is clamped.
    ring->setProgress(7, false);
    EXPECT_DOUBLE_EQ(ring->progress(), 1.0);
    CAAnimationLog::setRecording(false);
}

TEST_F(AppSideTest, AnAlertStandsOverTheWindowUntilAButtonIsTapped) {
    // Keeps the index of each button tapped, so one tap that reported twice would show as two
    // entries.
    struct Delegate : UIAlertViewDelegate {
        void clickedButtonAtIndex(UIAlertView&, int index) override { clicked.push_back(index); }
        std::vector<int> clicked;
    } delegate;
    // No window to show in: nothing shows, and the log says so.
    auto alert = std::make_shared<UIAlertView>("Download Error", "Please attempt again", &delegate,
                                               std::string("Close"));
    alert->show();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(warnings.size(), 1u);

    // The same alert is shown again: the failed attempt must leave it able to appear once there is
    // a key window.
    UIApplication::sharedApplication().setKeyWindow(window.get());
    alert->show();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_EQ(UIAlertView::visibleAlertViews(), (std::vector<std::shared_ptr<UIAlertView>>{alert}));
    EXPECT_EQ(alert->frame(), window->bounds());
    // The only button is the cancel button, so it has index 0, the index the delegate is told at
    // the end.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Close");
    window->layoutIfNeeded();
    // What is behind it takes no touches: the panel's button does.
    UIView* close = nullptr;
    // Walks the alert's view tree by label, so the test does not depend on how the panel is
    // nested. It is a std::function because the body has to call itself by name.
    std::function<void(UIView&)> find = [&](UIView& v) {
        if (v.accessibilityLabel() == "Close") close = &v;
        for (const auto& sub : v.subviews()) find(*sub);
    };
    find(*alert);
    ASSERT_TRUE(close);
    const CGRect frame = close->convertRect(close->bounds(), nullptr);
    // The alert fills the window, so a point near the corner, away from the panel, hits the alert
    // itself and nothing behind it.
    EXPECT_EQ(window->hitTest({5, 5}, nullptr), alert.get());
    // Gives up the test's own reference while the alert is on screen. A visible alert has to be
    // kept alive without its creator, or the tap below would find no button.
    alert.reset();
    down({frame.midX(), frame.midY()});
    up({frame.midX(), frame.midY()});
    settle();
    EXPECT_EQ(delegate.clicked, (std::vector<int>{0}));
    EXPECT_TRUE(UIAlertView::visibleAlertViews().empty());
    // The window belongs to the fixture, while the application is shared, so its pointer is
    // cleared before the window goes away.
    UIApplication::sharedApplication().setKeyWindow(nullptr);
}

} // namespace
} // namespace vantle::test
