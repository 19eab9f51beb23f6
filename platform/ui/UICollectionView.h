/*
 * Declares the cell, the data source and delegate it depends on, the flow layout and the scrolling
 * view that ties them together. The view asks the data source for counts and cells; the layout in
 * turn queries the view for counts and its delegate for sizes and spacing, then stores a frame per
 * item for the view to read. Data source and delegate are held as raw pointers, so they must stay
 * alive while set, whereas the layout and the cells are shared.
 */
#pragma once
// A grid of items in sections, placed by a flow layout: item after item
// along a line (a row, or a column when it scrolls sideways) until the line
// is full, lines one after another. Like the table, it keeps cells only for
// the items in view and hands the others back for reuse; a tap selects an
// item unless the delegate says no. Flow-layout questions that return an
// optional answer "none" to mean "the layout's own value".

#include "NSIndexPath.h"
#include "UICellReuse.h"
#include "UIEdgeInsets.h"
#include "UIScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantle {

class UICollectionView;

// Stacks up to three views, from back to front: background, selected background, content. Subviews
// of an item belong in contentView, which stays above both backgrounds.
class UICollectionViewCell : public UIView {
public:
    explicit UICollectionViewCell(CGRect frame = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    UIView& contentView() const { return *contentView_; }
    // Behind the content; the selected one shows while selected.
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return selected_; }
    // Changes only the look of this cell. The view's selected_ set is the record of what is
    // selected and overwrites this flag when the cell is placed.
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Returns the cell to a neutral state for another item; subclasses add the clearing of their
    // own content.
    virtual void prepareForReuse();
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    // Created in the constructor and never replaced, so contentView() can return a reference.
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

// Supplies counts and cells. Counts are cached by the view, so a change in the data takes effect
// after reloadData.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(UICollectionView& collectionView) {
        (void)collectionView;
        return 1;
    }
    virtual int numberOfItemsInSection(UICollectionView& collectionView, int section) = 0;
    // Called during layout for an item coming into view that has no cell. Null is tolerated: a
    // warning is logged and an empty cell is shown.
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) = 0;
};

// Every question has a default answer, so an implementation overrides just what it needs. The
// defaults permit highlighting, selecting and deselecting, and leave measurements to the layout.
class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView,
                                                const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    // Asked when a touch ends on an unselected item, not for selection by code.
    virtual bool shouldSelectItemAtIndexPath(UICollectionView& collectionView,
                                             const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    // Asked only in multiple selection, when a selected item is tapped.
    virtual bool shouldDeselectItemAtIndexPath(UICollectionView& collectionView,
                                               const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    // Reports taps alone; selectItemAtIndexPath does not call it.
    virtual void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                          const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didDeselectItemAtIndexPath(UICollectionView& collectionView,
                                            const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    // Called once a cell is placed, before this layout pass ends; a cell that stays in view is not
    // announced again.
    virtual void willDisplayCell(UICollectionView& collectionView, UICollectionViewCell& cell,
                                 const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
    // The flow layout's questions.
    virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                         const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView,
                                                               int section) {
        (void)collectionView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                      int section) {
        (void)collectionView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(
        UICollectionView& collectionView, int section) {
        (void)collectionView;
        (void)section;
        return std::nullopt;
    }
};

enum class UICollectionViewScrollDirection { Vertical, Horizontal };

// Computes frames on request and keeps them until the next prepareLayout. The settings are plain
// fields, so assigning one does not tell the view that its frames are stale.
class UICollectionViewFlowLayout {
public:
    CGSize itemSize{50, 50};
    // The least gap between neighbours on a line; the actual gap grows when length is left over.
    double minimumInteritemSpacing = 10;
    // The exact gap between lines, which is not stretched.
    double minimumLineSpacing = 10;
    // Surrounds a section's lines as a whole, so two adjoining sections are apart by the end inset
    // of one plus the start inset of the next.
    UIEdgeInsets sectionInset{};
    UICollectionViewScrollDirection scrollDirection = UICollectionViewScrollDirection::Vertical;

    // Frames of every item and the content size, for the view's bounds.
    // A line of several items spreads them evenly over its length (the
    // spacing never below the minimum); a line of one item starts at the
    // inset.
    void prepareLayout(UICollectionView& collectionView);
    // Gives nullopt for an index path that the last prepareLayout did not place.
    std::optional<CGRect> frameForItemAtIndexPath(const NSIndexPath& indexPath) const;
    const std::map<NSIndexPath, CGRect>& frames() const { return frames_; }
    CGSize collectionViewContentSize() const { return contentSize_; }

private:
    // Ordered by section and item, and rebuilt whole on each run.
    std::map<NSIndexPath, CGRect> frames_;
    CGSize contentSize_{};
};

// Joins layout, cells and selection. Frames and counts are worked out lazily, so setters are cheap
// and several changes before a layout pass cost one computation.
class UICollectionView : public UIScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>(CGRect frame)>;

    // A null layout is replaced by a default flow layout.
    explicit UICollectionView(CGRect frame = {},
                              std::shared_ptr<UICollectionViewFlowLayout> layout = nullptr);

    UICollectionViewFlowLayout& collectionViewLayout() const { return *layout_; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewFlowLayout> layout);

    UICollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(UICollectionViewDataSource* dataSource);
    UICollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UICollectionViewDelegate* delegate);

    bool allowsSelection() const { return allowsSelection_; }
    // Governs touches only; selecting by code still works, and an existing selection stays.
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Turning it off leaves items already selected as they are; the others are dropped when a
    // further item is selected.
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    void reloadData();
    int numberOfSections();
    int numberOfItemsInSection(int section);

    void registerClass(CellFactory factory, const std::string& reuseIdentifier);
    // Raises NamedException "NSInternalInconsistencyException" when nothing
    // is registered under the identifier.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, const NSIndexPath& indexPath);

    // Null when the item has no cell at the moment, as for one out of view, so callers must test
    // the result.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell) const;
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);

    void selectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);
    // In index path order, not in the order of selection.
    std::vector<NSIndexPath> indexPathsForSelectedItems() const;

    void layoutSubviews() override;
    void setBounds(CGRect bounds) override;
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

private:
    void prepare();
    void placeCells();
    void userSelect(const NSIndexPath& indexPath);

    std::shared_ptr<UICollectionViewFlowLayout> layout_;
    UICollectionViewDataSource* dataSource_ = nullptr;
    UICollectionViewDelegate* delegate_ = nullptr;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    // False when frames_ in the layout may not match the data, delegate or size; prepare sets it
    // again.
    bool layoutValid_ = false;
    // Items per section, never negative; the number of entries is the number of sections.
    std::vector<int> counts_;
    UICellReuse<UICollectionViewCell> cells_;
    std::map<std::string, CellFactory> factories_;
    // May hold items that are out of view and have no cell.
    std::set<NSIndexPath> selected_;
    // The item under the current press, empty when the press began off an item or was refused.
    std::optional<NSIndexPath> touched_;
};

} // namespace vantle
