/*
 * Checks the geometry, cell reuse and selection of table and collection views. Two small data
 * sources, which are delegates as well, supply counts, cells and sizes and note what gets
 * selected. The geometry tests work on views outside any window, while the touch tests put the
 * view in the window and lay it out first, so that there are cells to hit.
 */
#include "AppSideTestSupport.h"

#include <UICollectionView.h>
#include <UITableView.h>

#include <Error.h>

namespace vantle::test {
namespace {

// Section 0 has three rows of 60 points and no title, and section 1 has forty rows of the default
// 44 under a title of 28. Row n of section 1 therefore starts at 180 + 28 + 44n.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int numberOfSectionsInTableView(UITableView&) override { return 2; }
    int numberOfRowsInSection(UITableView&, int section) override { return section == 0 ? 3 : 40; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table,
                                                           const NSIndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier("Row", indexPath);
        // A reused cell still carries the text of its former row, so the text has to be set each
        // time.
        cell->textLabel().setText(indexPath.description());
        // Counts cells handed to the table, reused ones included, so it does not tell how many
        // were allocated.
        ++made;
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(UITableView&, int section) override {
        // No title means no header space at all, which is why section 0 starts at 0.
        return section == 1 ? std::optional<std::string>("More") : std::nullopt;
    }
    std::optional<double> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        // Without a value the table falls back to its own row height, 44 points.
        return indexPath.section() == 0 ? std::optional<double>(60) : std::nullopt;
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
        selected.push_back(indexPath.description());
    }
    int made = 0;
    std::vector<std::string> selected;
};

// The table is never laid out here, so the positions have to follow from the counts, heights and
// titles alone.
TEST(TableGeometry, RowsStackBySectionWithTheirHeightsAndTitles) {
    Rows rows;
    UITableView table(CGRectMake(0, 0, 320, 400));
    table.registerClass([](const std::string& id) {
        return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, id);
    }, "Row");
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 40);
    EXPECT_EQ(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)), CGRectMake(0, 120, 320, 60));
    // Section 1 starts below its 28-point title.
    EXPECT_EQ(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)), CGRectMake(0, 208, 320, 44));
    EXPECT_EQ(table.contentSize().height, 180 + 28 + 40 * 44);
    // Row 0 of section 1 covers 208 to 252, which includes 230. The point at 190 lies between 180
    // and 208, in the title, and belongs to no row.
    EXPECT_EQ(table.indexPathForRowAtPoint({5, 230}), NSIndexPath::indexPathForRow(0, 1));
    EXPECT_EQ(table.indexPathForRowAtPoint({5, 190}), std::nullopt); // the title
}

class TableTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        table->registerClass([](const std::string& id) {
            return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, id);
        }, "Row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->addSubview(table);
        // Layout is what asks for the cells; the tests need them before they touch or count
        // anything.
        window->layoutIfNeeded();
    }
    Rows rows;
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 400));
};

TEST_F(TableTest, OnlyRowsInViewHaveCellsAndScrolledOutOnesAreReused) {
    // 400 points show three rows of 60, the title and five rows of 44.
    EXPECT_EQ(table->visibleCells().size(), 3u + 5u);
    const int made = rows.made;
    // Holding the cell keeps its identity, so that the same object can be recognised after the
    // scroll.
    auto topCell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    table->setContentOffset(CGPointMake(0, 1000));
    // The new offset alone does not exchange the cells; the layout pass does.
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), nullptr);
    // The cell that left came back for a row now in view.
    std::optional<NSIndexPath> row = table->indexPathForCell(*topCell);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->section(), 1);
    EXPECT_EQ(topCell->textLabel().text(), row->description());
    // From 1000 to 1400 the table shows rows 18 to 27 of section 1. Row 18 starts exactly at 1000,
    // and row 27 at 1396 shows only its top 4 points.
    EXPECT_EQ(table->visibleCells().size(), 10u); // 400 points of 44-point rows
    EXPECT_GT(rows.made, made);
}

TEST_F(TableTest, ATapSelectsItsRowAndADragDoesNot) {
    down({100, 90});
    up({100, 90});
    // The point at y 90 is in the second row, which covers 60 to 120. The text puts the section
    // first, while indexPathForRow takes the row first.
    EXPECT_EQ(rows.selected, (std::vector<std::string>{"{0, 1}"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(1, 0));
    EXPECT_TRUE(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))->isSelected());
    drag({100, 300}, 0, -120, 0.3);
    advance(2);
    EXPECT_EQ(rows.selected.size(), 1u);
    EXPECT_GT(table->contentOffset().y, 100);
    // An identifier that was never registered throws instead of returning null.
    EXPECT_THROW(table->dequeueReusableCellWithIdentifier("Unknown", NSIndexPath{}), NamedException);
}

// Every item is 47 points square, and item 0 refuses selection. The count can be changed before
// the layout is prepared.
class Swatches : public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    int numberOfItemsInSection(UICollectionView&, int) override { return count; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view,
                                                                 const NSIndexPath& indexPath) override {
        return view.dequeueReusableCellWithReuseIdentifier("Swatch", indexPath);
    }
    bool shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) override {
        return indexPath.item() != 0;
    }
    void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) override {
        selected.push_back(indexPath.item());
    }
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override {
        return CGSizeMake(47, 47);
    }
    int count = 6;
    std::vector<int> selected;
};

// Six items take 282 of 300 points, and the 18 left make five gaps of 3.6, so item 5 starts at 5 ×
// 50.6 = 253. Seven would need 335 with the smallest gaps, so the last one wraps to y 47 + 1 = 48.
// Sideways, two items in 100 points leave one gap of 6, which puts item 1 at y 53.
TEST(FlowLayout, LinesFillWithTheirItemsSpreadEvenlyAndLonelyItemsStartAtTheInset) {
    struct Case {
        double width;
        int items;
        UICollectionViewScrollDirection direction;
        NSIndexPath probe;
        CGRect frame;
        CGSize content;
    } cases[] = {
        // Six of 47 in 300 points: 53 left over shared by five gaps of at least 1.
        {300, 6, UICollectionViewScrollDirection::Vertical, NSIndexPath::indexPathForItem(5, 0),
         CGRectMake(253, 0, 47, 47), CGSizeMake(300, 47)},
        // Seven: the seventh starts a second line, alone at the inset.
        {300, 7, UICollectionViewScrollDirection::Vertical, NSIndexPath::indexPathForItem(6, 0),
         CGRectMake(0, 48, 47, 47), CGSizeMake(300, 95)},
        // Sideways the lines are columns: two in 100 points, four columns.
        {300, 7, UICollectionViewScrollDirection::Horizontal, NSIndexPath::indexPathForItem(1, 0),
         CGRectMake(0, 53, 47, 47), CGSizeMake(4 * 47 + 3, 100)},
    };
    for (const Case& c : cases) {
        Swatches swatches;
        swatches.count = c.items;
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        // Only the least gap allowed: a line that is full widens it to reach both edges.
        layout->minimumInteritemSpacing = 1;
        layout->minimumLineSpacing = 1;
        layout->scrollDirection = c.direction;
        UICollectionView view(CGRectMake(0, 0, c.width, 100), layout);
        view.setDataSource(&swatches);
        view.setDelegate(&swatches);
        // Called directly because no window is there to run a layout pass.
        layout->prepareLayout(view);
        EXPECT_EQ(layout->frameForItemAtIndexPath(c.probe), c.frame) << c.items;
        EXPECT_EQ(layout->collectionViewContentSize(), c.content) << c.items;
    }
}

TEST_F(AppSideTest, AnItemTheDelegateRefusesIsNotSelected) {
    Swatches swatches;
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->minimumInteritemSpacing = 1;
    auto view = std::make_shared<UICollectionView>(CGRectMake(0, 0, 300, 60), layout);
    view->registerClass([](CGRect f) { return std::make_shared<UICollectionViewCell>(f); }, "Swatch");
    view->setDataSource(&swatches);
    view->setDelegate(&swatches);
    window->addSubview(view);
    window->layoutIfNeeded();
    EXPECT_EQ(view->visibleCells().size(), 6u);
    // Item 0 covers x 0 to 47 and item 5 covers 253 to 300, so the two taps fall well inside their
    // items.
    down({20, 20});
    up({20, 20}); // item 0: refused
    down({280, 20});
    up({280, 20}); // item 5
    // The refused tap is neither reported to the delegate nor kept in the view's selection.
    EXPECT_EQ(swatches.selected, (std::vector<int>{5}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(5, 0)}));
    EXPECT_TRUE(view->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(5, 0))->isSelected());
}

} // namespace
} // namespace vantle::test
