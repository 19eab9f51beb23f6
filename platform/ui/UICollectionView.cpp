/*
 * Places items in wrapped lines, keeps cells for those overlapping the visible bounds, and turns
 * taps into selection. Changes of layout, delegate, data or size mark the frames stale through
 * layoutValid_. The next layout pass then calls prepare, which refreshes the section counts, has
 * the flow layout compute the frames and sets the content size; placeCells follows, retiring cells
 * that left view and asking the data source for missing ones. Scrolling repeats just the placing.
 * Selection lives in selected_ as index paths, so it outlasts the cells showing it, and touched_
 * carries the pressed item from touchesBegan to touchesEnded.
 */
#include "UICollectionView.h"

#include "UITouch.h"

#include <Error.h>
#include <Log.h>

#include <algorithm>

namespace vantle {

// --- Cells ---------------------------------------------------------------------------

UICollectionViewCell::UICollectionViewCell(CGRect frame)
    : UIView(frame), contentView_(std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width,
                                                                       frame.size.height))) {
    // The mask lets the content view follow the cell's size even before layoutSubviews runs.
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

// Null just removes the old view. Index 0 puts the new one below both the content and a selected
// background that is already there.
void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        // With a background present, index 1 lands between it and the content view; without one,
        // index 0 is directly under the content.
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        // A view given to a cell that is already selected or highlighted has to show now, as no
        // later setter call may come to reveal it.
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
    }
    setNeedsLayout();
}

// Either flag keeps the selected background visible, so the end of a highlight on a selected cell
// does not hide it.
void UICollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

// Resets through the virtual setters, not the fields, so a subclass with its own selected or
// highlighted look is reset too. An override should call this version: placeCells sets the
// selected state of a cell again but not the highlight.
void UICollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

void UICollectionViewCell::layoutSubviews() {
    const CGRect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}

// --- Flow layout -----------------------------------------------------------------------

void UICollectionViewFlowLayout::prepareLayout(UICollectionView& view) {
    // Old frames go first; otherwise items that no longer exist would still be found by placeCells
    // and by hit testing.
    frames_.clear();
    UICollectionViewDelegate* delegate = view.delegate();
    const bool vertical = scrollDirection == UICollectionViewScrollDirection::Vertical;
    const CGSize bounds = view.bounds().size;
    // "Along" is the direction a line runs, "across" the one lines follow each other in.
    double across = 0;
    const int sections = view.numberOfSections();
    for (int s = 0; s < sections; ++s) {
        // No delegate and an answer of nullopt both lead to the layout's own field; the two
        // spacings and the item size work likewise.
        const UIEdgeInsets inset =
            (delegate ? delegate->insetForSectionAtIndex(view, s) : std::nullopt).value_or(sectionInset);
        const double lineGap =
            (delegate ? delegate->minimumLineSpacingForSectionAtIndex(view, s) : std::nullopt)
                .value_or(minimumLineSpacing);
        const double itemGap =
            (delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(view, s) : std::nullopt)
                .value_or(minimumInteritemSpacing);
        const double leading = vertical ? inset.left : inset.top;
        const double trailing = vertical ? inset.right : inset.bottom;
        // Room for items on one line: a vertical view 320 wide with side insets of 10 leaves 300.
        const double length = (vertical ? bounds.width : bounds.height) - leading - trailing;
        // A section without items still adds both its insets across, since only the line loop is
        // skipped.
        across += vertical ? inset.top : inset.left;

        const int count = view.numberOfItemsInSection(s);
        // The delegate is asked once per item here, because the steps below read a size several
        // times.
        std::vector<CGSize> sizes;
        for (int i = 0; i < count; ++i) {
            const NSIndexPath indexPath = NSIndexPath::indexPathForItem(i, s);
            sizes.push_back((delegate ? delegate->sizeForItemAtIndexPath(view, indexPath) : std::nullopt)
                                .value_or(itemSize));
        }
        auto alongOf = [&](CGSize size) { return vertical ? size.width : size.height; };
        auto acrossOf = [&](CGSize size) { return vertical ? size.height : size.width; };
        int first = 0;
        bool firstLine = true;
        while (first < count) {
            int last = first;
            // The first item of a line is taken without a length check. An item longer than the
            // line thus gets a line to itself, and the loop still advances.
            double used = alongOf(sizes[static_cast<std::size_t>(first)]);
            // Fills greedily, counting the minimum gap before each further item. With length 320,
            // items 50 long and a gap of 10, used runs 50, 110, 170, 230, 290; a sixth item would
            // make 350, so the line closes at five.
            while (last + 1 < count &&
                   used + itemGap + alongOf(sizes[static_cast<std::size_t>(last + 1)]) <= length) {
                ++last;
                used += itemGap + alongOf(sizes[static_cast<std::size_t>(last)]);
            }
            // The gap goes between lines, so a section has none before its first line or after its
            // last.
            if (!firstLine) across += lineGap;
            firstLine = false;
            const int n = last - first + 1;
            double thickness = 0;
            double itemsLength = 0;
            for (int i = first; i <= last; ++i) {
                thickness = std::max(thickness, acrossOf(sizes[static_cast<std::size_t>(i)]));
                itemsLength += alongOf(sizes[static_cast<std::size_t>(i)]);
            }
            // The leftover is shared among the n - 1 gaps: five items of 50 in 320 leave 70, so
            // each gap is 17.5 and the last item ends at 320. A short last line is spread too, two
            // such items standing 220 apart. A single item must skip the division, which would be
            // by zero.
            const double gap = n > 1 ? std::max(itemGap, (length - itemsLength) / (n - 1)) : 0;
            double along = leading;
            for (int i = first; i <= last; ++i) {
                const CGSize size = sizes[static_cast<std::size_t>(i)];
                // Items of a line are centred across it.
                const double offset = (thickness - acrossOf(size)) / 2;
                const CGRect frame = vertical
                                         ? CGRectMake(along, across + offset, size.width, size.height)
                                         : CGRectMake(across + offset, along, size.width, size.height);
                frames_[NSIndexPath::indexPathForItem(i, s)] = frame;
                along += alongOf(size) + gap;
            }
            across += thickness;
            first = last + 1;
        }
        across += vertical ? inset.bottom : inset.right;
    }
    // Along the lines the content is as long as the bounds; it grows only in the direction in
    // which lines stack.
    contentSize_ = vertical ? CGSizeMake(bounds.width, across) : CGSizeMake(across, bounds.height);
}

std::optional<CGRect> UICollectionViewFlowLayout::frameForItemAtIndexPath(
    const NSIndexPath& indexPath) const {
    auto it = frames_.find(indexPath);
    if (it == frames_.end()) return std::nullopt;
    return it->second;
}

// --- The view ----------------------------------------------------------------------------

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewFlowLayout> layout)
    : UIScrollView(frame),
      layout_(layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>()) {
    setBackgroundColor(UIColor::blackColor());
}

// Null is ignored, which together with the constructor's default keeps layout_ non-null; the rest
// of the class dereferences it unchecked.
void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewFlowLayout> layout) {
    if (!layout) return;
    layout_ = std::move(layout);
    layoutValid_ = false;
    setNeedsLayout();
}

// Goes through a full reload, so the selection is lost even when the same source is set again.
void UICollectionView::setDataSource(UICollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

// The pointer is kept twice: here with its full type, and in the base class for the scroll
// callbacks. Frames become stale because sizes, insets and spacings may come from the delegate.
void UICollectionView::setDelegate(UICollectionViewDelegate* delegate) {
    delegate_ = delegate;
    UIScrollView::setDelegate(delegate);
    layoutValid_ = false;
    setNeedsLayout();
}

// The selection is dropped with the cells, since an index path may name a different item in the
// new data. Clearing counts_ makes a count query before the next layout pass ask the data source
// again.
void UICollectionView::reloadData() {
    cells_.retireAll();
    selected_.clear();
    layoutValid_ = false;
    counts_.clear();
    setNeedsLayout();
}

void UICollectionView::prepare() {
    // Set before the layout runs: prepareLayout calls numberOfSections, which must then read
    // counts_ as filled here. With zero sections counts_ stays empty, and a false flag would send
    // it to the data source again.
    layoutValid_ = true;
    counts_.clear();
    if (dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSectionsInCollectionView(*this));
        for (int s = 0; s < sections; ++s)
            counts_.push_back(std::max(0, dataSource_->numberOfItemsInSection(*this, s)));
    }
    layout_->prepareLayout(*this);
    // Comes after prepareLayout, which computes the size.
    setContentSize(layout_->collectionViewContentSize());
}

// Answers from counts_ where it can. It asks the data source only while the layout is stale and
// nothing is cached, so counts are available between reloadData and the next layout pass. Negative
// answers count as zero.
int UICollectionView::numberOfSections() {
    if (!layoutValid_ && counts_.empty() && dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSectionsInCollectionView(*this));
        for (int s = 0; s < sections; ++s)
            counts_.push_back(std::max(0, dataSource_->numberOfItemsInSection(*this, s)));
    }
    return static_cast<int>(counts_.size());
}

int UICollectionView::numberOfItemsInSection(int section) {
    // Calling numberOfSections first also fills counts_, so the index below is in range. A section
    // out of range has no items rather than raising an error.
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void UICollectionView::registerClass(CellFactory factory, const std::string& reuseIdentifier) {
    // An empty factory leaves an earlier registration in place; a real one replaces it.
    if (factory) factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const NSIndexPath& indexPath) {
    // A recycled cell is returned with no new size or registration check; placeCells gives it its
    // frame afterwards.
    if (auto cell = cells_.take(identifier)) return cell;
    auto it = factories_.find(identifier);
    if (it == factories_.end())
        throw NamedException("NSInternalInconsistencyException",
                             "could not dequeue a view of kind: UICollectionElementKindCell with "
                             "identifier " + identifier +
                                 " - must register a nib or a class for the identifier");
    // The factory gets the item's laid-out size, or itemSize when the item has no frame yet. The
    // origin is zero because placeCells positions the cell later.
    const CGRect frame = layout_->frameForItemAtIndexPath(indexPath).value_or(
        CGRect{{0, 0}, layout_->itemSize});
    std::shared_ptr<UICollectionViewCell> cell = it->second(CGRect{{0, 0}, frame.size});
    // A factory may return null, which is passed on. The identifier is set here so factories need
    // not do it.
    if (cell) cell->setReuseIdentifier(identifier);
    return cell;
}

void UICollectionView::placeCells() {
    const CGRect visibleRect = bounds();
    std::set<NSIndexPath> wanted;
    for (const auto& [indexPath, frame] : layout_->frames()) {
        // The comparisons are strict, so an item that merely touches the edge gets no cell: with
        // visible y from 0 to 480, one starting at 480 is left out.
        const bool overlaps = frame.maxX() > visibleRect.minX() && frame.minX() < visibleRect.maxX() &&
                              frame.maxY() > visibleRect.minY() && frame.minY() < visibleRect.maxY();
        if (overlaps) wanted.insert(indexPath);
    }
    // Retiring comes before any request for new cells, so a cell that just scrolled out can serve
    // an item that scrolls in during the same pass.
    cells_.retireAllBut(wanted);
    for (const NSIndexPath& indexPath : wanted) {
        const CGRect frame = *layout_->frameForItemAtIndexPath(indexPath);
        if (auto shown = cells_.cellAt(indexPath)) {
            // Cells already on show are only moved, as their frames may have changed with a new
            // layout; the data source is not asked again.
            shown->setFrame(frame);
            continue;
        }
        std::shared_ptr<UICollectionViewCell> cell =
            dataSource_ ? dataSource_->cellForItemAtIndexPath(*this, indexPath) : nullptr;
        if (!cell) {
            log(LogLevel::Warning, "ui",
                "the collection's data source made no cell for item " + indexPath.description());
            // An empty cell stands in, so one missing answer leaves a blank item and the pass goes
            // on.
            cell = std::make_shared<UICollectionViewCell>(frame);
        }
        cells_.show(indexPath, cell);
        cell->setFrame(frame);
        // A recycled cell may come from an item with another state, so the selection is applied
        // again from selected_.
        cell->setSelected(selected_.contains(indexPath));
        // Index 0 keeps cells beneath the other subviews.
        insertSubview(cell, 0);
        // Called last, when the cell has its frame, selected state and superview.
        if (delegate_) delegate_->willDisplayCell(*this, *cell, indexPath);
    }
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (!layoutValid_) prepare();
    placeCells();
}

// The old bounds are read before the base class replaces them. A new origin means scrolling and
// needs only new cells, while a new size changes the line length and makes the frames stale.
void UICollectionView::setBounds(CGRect bounds) {
    const CGRect before = this->bounds();
    UIScrollView::setBounds(bounds);
    if (bounds.origin != before.origin) setNeedsLayout();
    if (bounds.size != before.size) layoutValid_ = false;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(
    const NSIndexPath& indexPath) {
    return cells_.cellAt(indexPath);
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
    return cells_.cells();
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const {
    return cells_.placeOf(cell);
}

// Takes a point in the same coordinates as the item frames and scans them in index path order, the
// first hit winning. Stale frames are computed first, so a touch before the next layout pass meets
// current ones. A point in a gap or inset gives nullopt.
std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    if (!layoutValid_) prepare();
    for (const auto& [indexPath, frame] : layout_->frames())
        if (frame.contains(point)) return indexPath;
    return std::nullopt;
}

// Selection by code: the delegate is neither asked nor told, and allowsSelection_ is not
// consulted. An item out of view is just recorded, and placeCells marks its cell later.
void UICollectionView::selectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    (void)animated;
    // Iterates over a copy, because deselectItemAtIndexPath erases from selected_.
    if (!allowsMultipleSelection_)
        for (const auto& other : std::set<NSIndexPath>(selected_))
            if (other != indexPath) deselectItemAtIndexPath(other, false);
    selected_.insert(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    (void)animated;
    selected_.erase(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
}

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    return {selected_.begin(), selected_.end()};
}

void UICollectionView::userSelect(const NSIndexPath& indexPath) {
    // Holds the view alive to the end of the method, as a delegate call may release its last other
    // owner.
    auto self = weak_from_this().lock();
    if (selected_.contains(indexPath)) {
        // In single mode a tap on the selected item changes nothing and reports nothing; in
        // multiple mode it toggles the item off.
        if (!allowsMultipleSelection_) return;
        if (delegate_ && !delegate_->shouldDeselectItemAtIndexPath(*this, indexPath)) return;
        deselectItemAtIndexPath(indexPath, false);
        if (delegate_) delegate_->didDeselectItemAtIndexPath(*this, indexPath);
        return;
    }
    if (delegate_ && !delegate_->shouldSelectItemAtIndexPath(*this, indexPath)) return;
    // With item 2 selected, a tap on item 5 calls shouldSelect for 5, didDeselect for 2, then
    // didSelect for 5. The displaced item is not put to shouldDeselect.
    if (!allowsMultipleSelection_) {
        for (const auto& other : std::set<NSIndexPath>(selected_)) {
            deselectItemAtIndexPath(other, false);
            if (delegate_) delegate_->didDeselectItemAtIndexPath(*this, other);
        }
    }
    selected_.insert(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
    if (delegate_) delegate_->didSelectItemAtIndexPath(*this, indexPath);
}

void UICollectionView::touchesBegan(const UITouchSet& touches, const UIEvent* event) {
    (void)event;
    touched_.reset();
    if (!allowsSelection_ || touches.empty()) return;
    std::optional<NSIndexPath> item = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (!item) return;
    // Refusing the highlight also rules out selection by this touch, since touched_ stays empty.
    if (delegate_ && !delegate_->shouldHighlightItemAtIndexPath(*this, *item)) return;
    touched_ = item;
    if (auto cell = cellForItemAtIndexPath(*item)) cell->setHighlighted(true);
}

void UICollectionView::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    (void)event;
    // Emptied before any delegate call, so the touch is used once.
    std::optional<NSIndexPath> item = std::exchange(touched_, std::nullopt);
    if (!item) return;
    if (auto cell = cellForItemAtIndexPath(*item)) cell->setHighlighted(false);
    if (touches.empty()) return;
    // The finger must lift over the item it pressed; sliding to another item or a gap selects
    // nothing.
    if (indexPathForItemAtPoint(touches.front()->locationInView(this)) == item) userSelect(*item);
}

void UICollectionView::touchesCancelled(const UITouchSet& touches, const UIEvent* event) {
    (void)touches;
    (void)event;
    // Takes the highlight off without selecting.
    if (std::optional<NSIndexPath> item = std::exchange(touched_, std::nullopt))
        if (auto cell = cellForItemAtIndexPath(*item)) cell->setHighlighted(false);
}

} // namespace vantle
