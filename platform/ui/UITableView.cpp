/*
 * Lays out sections of rows in a scroll view and keeps cells for the rows in sight. Changes to the
 * data source, delegate or heights mark the geometry stale; the next layout or row query rebuilds
 * it, and layout then has placeCells() match cells and headers to the visible bounds. Selection is
 * held by index path, apart from the cells, so it outlasts scrolling. A touch highlights a row,
 * and lifting on the same row leads to userSelect(), which consults the delegate about the
 * selection; selectRowAtIndexPath() changes it without asking.
 */
#include "UITableView.h"

#include "CGContext.h"
#include "UIButton.h"
#include "UIPanGestureRecognizer.h"
#include "UITouch.h"

#include <Error.h>
#include <Log.h>

#include <algorithm>

namespace vantle {

namespace {
constexpr double kMargin = 15;
constexpr double kAccessoryWidth = 30;

UIColor selectedBackground() {
    return UIColor::colorWithWhite(0.85, 1);
}
} // namespace

// --- Cells -----------------------------------------------------------------------------

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, UITableView::kDefaultRowHeight)), style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<UIView>()),
      textLabel_(std::make_shared<UILabel>()), detailTextLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>(CGRect{})) {
    setBackgroundColor(UIColor::whiteColor());
    addSubview(contentView_);
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    contentView_->addSubview(detailTextLabel_);
    detailTextLabel_->setTextColor(style == UITableViewCellStyle::Value1
                                       ? UIColor::colorWithWhite(0.56, 1)
                                       : UIColor::blackColor());
    if (style == UITableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(NSTextAlignment::Right);
    if (style == UITableViewCellStyle::Subtitle) detailTextLabel_->setFont(UIFont::systemFontOfSize(12));
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    if (accessoryView_ == view) return;
    // The superview test leaves an old accessory alone when it has since been moved into another
    // view.
    if (accessoryView_ && accessoryView_->superview() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    // The flag describes the accessory just replaced. Cleared, it lets the next layout hide the
    // new one if the grip is showing at that time.
    accessoryHiddenForGrip_ = false;
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    accessoryType_ = type;
    if (type == UITableViewCellAccessoryType::None) {
        if (accessoryMark_) accessoryMark_->removeFromSuperview();
        accessoryMark_.reset();
    } else {
        // One label serves the checkmark and the other marks, so changing between them only
        // replaces its text.
        if (!accessoryMark_) {
            accessoryMark_ = std::make_shared<UILabel>();
            accessoryMark_->setTextAlignment(NSTextAlignment::Center);
            accessoryMark_->setTextColor(UIColor::colorWithWhite(0.7, 1));
            addSubview(accessoryMark_);
        }
        accessoryMark_->setText(type == UITableViewCellAccessoryType::Checkmark ? "\u2713" : "\u203a");
    }
    setNeedsLayout();
}

// Shades the cell while it is selected or highlighted and puts its own colour back when neither
// holds. normalBackground_ keeps that colour only while the shading shows; with selection style
// None it is dropped at once, and the next call reads the current background afresh.
void UITableViewCell::refreshBackground() {
    if (!normalBackground_) normalBackground_ = backgroundColor();
    const bool shows = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyle::None;
    setBackgroundColor(shows ? std::optional<UIColor>(selectedBackground()) : *normalBackground_);
    if (!shows) normalBackground_.reset();
}

void UITableViewCell::setSelected(bool selected, bool animated) {
    (void)animated;
    if (selected_ == selected) return;
    // Saved only when the cell is in neither state, as otherwise the shading itself would be taken
    // for the normal colour. Highlight, then select, then end the highlight: the colour is saved
    // once, at the first step, and returns only on deselection.
    if (!selected_ && !highlighted_) normalBackground_ = backgroundColor();
    selected_ = selected;
    refreshBackground();
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated) {
    (void)animated;
    if (highlighted_ == highlighted) return;
    if (!selected_ && !highlighted_) normalBackground_ = backgroundColor();
    highlighted_ = highlighted;
    refreshBackground();
}

// Goes through the setters rather than clearing the flags, so that the normal background comes
// back with them.
void UITableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
    setShowingDeleteConfirmation(false);
}

// Gives out the width from the edges inwards: the right side goes to the grip, accessory view or
// mark, the left to the editing control, and the labels share what remains after the image. Each
// width is held at zero or more, so a very narrow cell gets empty frames instead of negative ones.
void UITableViewCell::layoutSubviews() {
    const CGRect b = bounds();
    const bool accessory = accessoryView_ || accessoryMark_;
    // While editing, the row's control takes the left edge and the reorder
    // grip the right one, in place of the accessory.
    const double left = editingControl_ && !editingControl_->isHidden() ? kEditingControlWidth : 0;
    const bool gripShows = reorderControl_ && !reorderControl_->isHidden();
    double contentWidth = b.size.width;
    layoutEditingControls();
    // The grip stands in for the accessory while it shows.
    if (accessoryView_ && gripShows != accessoryHiddenForGrip_) {
        // Reached only when the grip comes or goes, so an accessory that its owner has hidden is
        // not shown again by an ordinary layout.
        accessoryView_->setHidden(gripShows);
        accessoryHiddenForGrip_ = gripShows;
    }
    if (accessoryMark_) accessoryMark_->setHidden(gripShows);
    if (gripShows) {
        contentWidth = std::max(0.0, b.size.width - kEditingControlWidth);
    } else if (accessoryView_) {
        const CGSize size = accessoryView_->frame().size;
        // In a cell 320 wide, an accessory 51 wide leaves 320 - 51 - 15 = 254 for the content and
        // starts at x = 254, with the margin to its right.
        contentWidth = std::max(0.0, b.size.width - size.width - kMargin);
        accessoryView_->setFrame(CGRectMake(contentWidth, (b.size.height - size.height) / 2,
                                            size.width, size.height));
    } else if (accessoryMark_) {
        contentWidth = std::max(0.0, b.size.width - kAccessoryWidth);
        accessoryMark_->setFrame(CGRectMake(contentWidth, 0, kAccessoryWidth - 8, b.size.height));
    }
    (void)accessory;
    // The left inset comes off after the accessory is placed, so the editing control narrows the
    // content without shifting the right-hand side.
    contentWidth = std::max(0.0, contentWidth - left);
    contentView_->setFrame(CGRectMake(left, 0, contentWidth, b.size.height));
    double x = kMargin;
    if (auto image = imageView_->image()) {
        const CGSize size = image->size();
        imageView_->setFrame(CGRectMake(x, (b.size.height - size.height) / 2, size.width, size.height));
        x += size.width + kMargin;
    } else {
        imageView_->setFrame(CGRect{});
    }
    // Without an image x is still 15, so a content width of 254 gives the labels 254 - 15 - 15 =
    // 224.
    const double width = std::max(0.0, contentWidth - x - kMargin);
    switch (style_) {
    case UITableViewCellStyle::Subtitle:
        // In a row 44 high the title takes y from 4.4 to 24.2 and the detail from 24.2 to 39.6, so
        // the two lines meet without overlapping.
        textLabel_->setFrame(CGRectMake(x, b.size.height * 0.1, width, b.size.height * 0.45));
        detailTextLabel_->setFrame(CGRectMake(x, b.size.height * 0.55, width, b.size.height * 0.35));
        break;
    case UITableViewCellStyle::Value1:
    case UITableViewCellStyle::Value2:
        textLabel_->setFrame(CGRectMake(x, 0, width / 2, b.size.height));
        detailTextLabel_->setFrame(CGRectMake(x + width / 2, 0, width / 2, b.size.height));
        break;
    case UITableViewCellStyle::Default:
        textLabel_->setFrame(CGRectMake(x, 0, width, b.size.height));
        detailTextLabel_->setFrame(CGRect{});
        break;
    }
}

void UITableViewCell::drawRect(CGRect rect) {
    (void)rect;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    context->setFillColor(UIColor::colorWithWhite(0.8, 1));
    // The separator is half a point high, along the bottom edge, and starts at the margin. It is
    // part of the cell's own drawing, so it moves with the cell.
    context->fillRect(CGRectMake(kMargin, b.size.height - 0.5, std::max(0.0, b.size.width - kMargin), 0.5));
}

// --- The table ---------------------------------------------------------------------------

UITableView::UITableView(CGRect frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    panGestureRecognizer().setDelegate(this);
    setBackgroundColor(style == UITableViewStyle::Grouped ? UIColor::colorWithRGB(0xefeff4)
                                                          : UIColor::whiteColor());
    // Only the starting value for grouped tables: setSectionFooterHeight() replaces it, and a
    // height from the delegate goes before both.
    if (style == UITableViewStyle::Grouped) sectionFooterHeight_ = 10;
}

void UITableView::setDataSource(UITableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void UITableView::setDelegate(UITableViewDelegate* delegate) {
    delegate_ = delegate;
    // The scroll view needs the same delegate for its own callbacks. The geometry goes stale
    // because the delegate may supply row, header and footer heights.
    UIScrollView::setDelegate(delegate);
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setRowHeight(double height) {
    rowHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

// Drops everything derived from the data source, the selection included, and leaves the rebuilding
// to the next layout. Row counts can be asked for right away, as those queries rebuild the
// geometry themselves, but the new cells appear only with that layout.
void UITableView::reloadData() {
    reorder_.reset();
    knownCounts_.reset();
    cells_.retireAll();
    for (const auto& [section, header] : headers_) header->removeFromSuperview();
    headers_.clear();
    selected_.clear();
    geometryValid_ = false;
    setNeedsLayout();
}

// Asks the data source and delegate for every section and row, and stacks them from y = 0 as
// header, rows and footer. An untitled section in a grouped table with two rows of 44, the default
// footer and no delegate has its rows at 18 and 62 and ends at 18 + 88 + 10 = 116.
void UITableView::computeGeometry() {
    // Set before the callbacks, so a data source that asks the table for its counts does not start
    // this pass again. Until the pass ends it sees only the sections finished so far.
    geometryValid_ = true;
    sections_.clear();
    if (!dataSource_) {
        setContentSize(CGSizeMake(bounds().size.width, 0));
        return;
    }
    const int sectionCount = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
    double y = 0;
    for (int s = 0; s < sectionCount; ++s) {
        SectionGeometry g;
        g.top = y;
        g.headerTitle = dataSource_->titleForHeaderInSection(*this, s);
        std::optional<double> header = delegate_ ? delegate_->heightForHeaderInSection(*this, s)
                                                 : std::nullopt;
        // The delegate's height wins even for a section without a title. Such a header takes up
        // space, but placeCells() makes no label for it.
        g.headerHeight = header ? *header : (g.headerTitle ? sectionHeaderHeight_ : 0);
        if (!header && !g.headerTitle && style_ == UITableViewStyle::Grouped) g.headerHeight = 18;
        y += g.headerHeight;
        const int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            std::optional<double> height =
                delegate_ ? delegate_->heightForRowAtIndexPath(*this, NSIndexPath::indexPathForRow(r, s))
                          : std::nullopt;
            g.rowTops.push_back(y);
            // A negative height becomes zero, which keeps the row tops from running backwards. A
            // row of zero height still counts as a row but never gets a cell.
            g.rowHeights.push_back(std::max(0.0, height.value_or(rowHeight_)));
            y += g.rowHeights.back();
        }
        std::optional<double> footer = delegate_ ? delegate_->heightForFooterInSection(*this, s)
                                                 : std::nullopt;
        g.footerHeight = footer.value_or(sectionFooterHeight_);
        y += g.footerHeight;
        g.bottom = y;
        sections_.push_back(std::move(g));
    }
    setContentSize(CGSizeMake(bounds().size.width, y));
    // The row counts as last read, for example {3, 0, 2} for three sections. reloadData() clears
    // them, while a mere change of height leaves them in place until this pass replaces them.
    std::vector<int> counts;
    for (const SectionGeometry& g : sections_) counts.push_back(static_cast<int>(g.rowTops.size()));
    knownCounts_ = std::move(counts);
}

int UITableView::numberOfSections() {
    if (!geometryValid_) computeGeometry();
    return static_cast<int>(sections_.size());
}

int UITableView::numberOfRowsInSection(int section) {
    if (!geometryValid_) computeGeometry();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size());
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) {
    // The count is asked first because it also brings the geometry up to date, and it is zero for
    // a section out of range. Past this test both indexes into sections_ are valid.
    if (indexPath.row() >= numberOfRowsInSection(indexPath.section()) || indexPath.row() < 0)
        return CGRect{};
    const SectionGeometry& g = sections_[static_cast<std::size_t>(indexPath.section())];
    const auto row = static_cast<std::size_t>(indexPath.row());
    return CGRectMake(0, g.rowTops[row], bounds().size.width, g.rowHeights[row]);
}

// Only y matters. Each row owns its top edge but not its bottom one: with rows of 44 at 18 and 62,
// y = 62 belongs to the second. A point on a header or footer, or outside the sections, gives
// none.
std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
    if (!geometryValid_) computeGeometry();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const SectionGeometry& g = sections_[s];
        if (point.y < g.top || point.y >= g.bottom) continue;
        for (std::size_t r = 0; r < g.rowTops.size(); ++r)
            if (point.y >= g.rowTops[r] && point.y < g.rowTops[r] + g.rowHeights[r])
                return NSIndexPath::indexPathForRow(static_cast<int>(r), static_cast<int>(s));
    }
    return std::nullopt;
}

void UITableView::registerClass(CellFactory factory, const std::string& reuseIdentifier) {
    if (factory) factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
    // A waiting cell is preferred to a new one. Without a cell or a factory the result is null, so
    // a data source using this form must be ready to make the cell itself.
    if (auto cell = cells_.take(identifier)) return cell;
    auto it = factories_.find(identifier);
    if (it == factories_.end()) return nullptr;
    return it->second(identifier);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier, const NSIndexPath& indexPath) {
    (void)indexPath;
    // A waiting cell is enough even when no class was registered, so this raises only when the
    // lookup could yield nothing.
    if (!factories_.contains(identifier) && !cells_.hasWaiting(identifier))
        throw NamedException("NSInternalInconsistencyException",
                             "unable to dequeue a cell with identifier " + identifier +
                                 " - must register a nib or a class for the identifier");
    return dequeueReusableCellWithIdentifier(identifier);
}

// Never returns null, which placeCells() relies on: when the data source gives no cell, a blank
// one fills the row and the failure is logged.
std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& indexPath) {
    std::shared_ptr<UITableViewCell> cell =
        dataSource_ ? dataSource_->cellForRowAtIndexPath(*this, indexPath) : nullptr;
    if (!cell) {
        log(LogLevel::Warning, "ui",
            "the table's data source made no cell for row " + indexPath.description());
        cell = std::make_shared<UITableViewCell>();
    }
    return cell;
}

// Brings the cells in line with the rows that cross the visible bounds, then updates the section
// headers. It reads sections_ as it stands, so the geometry must be valid before the call.
void UITableView::placeCells() {
    // The origin of the bounds is the scroll offset, so this rectangle can be compared directly
    // with the row tops.
    const CGRect visibleRect = bounds();
    const double width = visibleRect.size.width;
    std::set<NSIndexPath> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const SectionGeometry& g = sections_[s];
        for (std::size_t r = 0; r < g.rowTops.size(); ++r) {
            const double top = g.rowTops[r], bottom = top + g.rowHeights[r];
            if (bottom <= visibleRect.minY() || top >= visibleRect.maxY() || g.rowHeights[r] <= 0)
                continue;
            wanted.insert(NSIndexPath::indexPathForRow(static_cast<int>(r), static_cast<int>(s)));
        }
    }
    // Rows out of sight give up their cells before new ones are asked for, so that those cells can
    // serve the rows coming in.
    cells_.retireAllBut(wanted);
    for (const NSIndexPath& indexPath : wanted) {
        const SectionGeometry& g = sections_[static_cast<std::size_t>(indexPath.section())];
        const auto row = static_cast<std::size_t>(indexPath.row());
        const CGRect frame = CGRectMake(0, g.rowTops[row], width, g.rowHeights[row]);
        std::shared_ptr<UITableViewCell> shown = cells_.cellAt(indexPath);
        if (!shown) {
            std::shared_ptr<UITableViewCell> cell = makeCell(indexPath);
            // Recorded before the delegate hears of it, so willDisplayCell can already find the
            // cell by its index path.
            cells_.show(indexPath, cell);
            cell->setFrame(frame);
            // The selection belongs to the row, so a cell made or reused for a selected row has to
            // be told about it.
            cell->setSelected(selected_.contains(indexPath), false);
            // A row's editing controls are asked for as it comes into view
            // (or reloads), not at every layout.
            applyEditingState(*cell, indexPath);
            // Cells go under the headers and other subviews.
            insertSubview(cell, 0);
            if (delegate_) delegate_->willDisplayCell(*this, *cell, indexPath);
        } else if (!reorder_ || reorder_->source != indexPath) {
            // The row being reordered is passed over, as putting it back in its slot at each
            // layout would undo the drag.
            shown->setFrame(frame);
        }
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const SectionGeometry& g = sections_[s];
        const int section = static_cast<int>(s);
        // A section that has lost its title or its header height since the last layout gives up
        // its label here.
        if (!g.headerTitle || g.headerHeight <= 0) {
            if (auto it = headers_.find(section); it != headers_.end()) {
                it->second->removeFromSuperview();
                headers_.erase(it);
            }
            continue;
        }
        // Headers, unlike cells, are made for every titled section, whether in sight or not, and
        // kept until a reload or until the title goes.
        auto& header = headers_[section];
        if (!header) {
            header = std::make_shared<UILabel>();
            header->setFont(UIFont::systemFontOfSize(13));
            header->setTextColor(UIColor::colorWithWhite(0.43, 1));
            addSubview(header);
            header->setText(*g.headerTitle);
            if (delegate_) delegate_->willDisplayHeaderView(*this, *header, section);
        }
        // Set for labels kept from an earlier layout too, so a changed title arrives once the
        // geometry is rebuilt. It also replaces a text the delegate set in willDisplayHeaderView.
        header->setText(*g.headerTitle);
        header->setFrame(CGRectMake(kMargin, g.top, std::max(0.0, width - 2 * kMargin), g.headerHeight));
    }
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (!geometryValid_) computeGeometry();
    placeCells();
}

void UITableView::setBounds(CGRect bounds) {
    const CGRect before = this->bounds();
    UIScrollView::setBounds(bounds);
    // Scrolling brings other rows into view.
    if (bounds.origin != before.origin) setNeedsLayout();
    // The content size was recorded with the old width, and the delegate's row heights may depend
    // on it.
    if (bounds.size.width != before.size.width) geometryValid_ = false;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
    return cells_.cellAt(indexPath);
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
    return cells_.cells();
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    return cells_.placeOf(cell);
}

std::shared_ptr<UILabel> UITableView::headerViewForSection(int section) {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

void UITableView::selectRowAtIndexPath(const NSIndexPath& indexPath, bool animated,
                                       UITableViewScrollPosition position) {
    if (!allowsMultipleSelection_) {
        // Walks a copy, because deselecting erases from selected_ and would invalidate the
        // iterator in use.
        for (const auto& other : std::set<NSIndexPath>(selected_))
            if (other != indexPath) deselectRowAtIndexPath(other, animated);
    }
    // The row need not be in sight: the index path is kept, and a cell placed for it later is
    // shown selected.
    selected_.insert(indexPath);
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
    if (position != UITableViewScrollPosition::None) scrollToRowAtIndexPath(indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    selected_.erase(indexPath);
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // With several rows selected this is the first in index path order, not the one chosen last.
    return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

// For a row from 880 to 924 in a view 480 high, Top asks for 880, Middle for 902 - 240 = 662 and
// Bottom for 924 - 480 = 444, each then clamped to the scrollable range. A row that does not exist
// has the zero rectangle, so Top asks for 0.
void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath,
                                         UITableViewScrollPosition position, bool animated) {
    const CGRect row = rectForRowAtIndexPath(indexPath);
    const CGSize size = bounds().size;
    CGPoint offset = contentOffset();
    switch (position) {
    case UITableViewScrollPosition::Top: offset.y = row.minY(); break;
    case UITableViewScrollPosition::Middle: offset.y = row.midY() - size.height / 2; break;
    case UITableViewScrollPosition::Bottom: offset.y = row.maxY() - size.height; break;
    case UITableViewScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    }
    setContentOffset(clampedContentOffset(offset), animated);
}

void UITableView::userSelect(const NSIndexPath& indexPath) {
    // Keeps the table alive through the delegate calls below, any of which may release it.
    auto self = weak_from_this().lock();
    // The delegate may refuse with none or name another row, so everything after this works on the
    // chosen row and not on the tapped one.
    std::optional<NSIndexPath> chosen =
        delegate_ ? delegate_->willSelectRowAtIndexPath(*this, indexPath) : indexPath;
    if (!chosen) return;
    // With multiple selection a tap on a selected row takes it out again. With single selection
    // such a tap falls through and reports didSelect once more.
    if (allowsMultipleSelection_ && selected_.contains(*chosen)) {
        deselectRowAtIndexPath(*chosen, false);
        if (delegate_) delegate_->didDeselectRowAtIndexPath(*this, *chosen);
        return;
    }
    if (!allowsMultipleSelection_) {
        for (const auto& other : std::set<NSIndexPath>(selected_)) {
            if (other == *chosen) continue;
            deselectRowAtIndexPath(other, false);
            if (delegate_) delegate_->didDeselectRowAtIndexPath(*this, other);
        }
    }
    selected_.insert(*chosen);
    if (auto cell = cellForRowAtIndexPath(*chosen)) cell->setSelected(true, false);
    if (delegate_) delegate_->didSelectRowAtIndexPath(*this, *chosen);
}

void UITableView::touchesBegan(const UITouchSet& touches, const UIEvent* event) {
    (void)event;
    // Forgotten first, so each early return below leaves no row for touchesEnded() to select. The
    // tap that puts away a delete confirmation therefore does nothing else.
    touched_.reset();
    // A tap anywhere first puts away a delete confirmation.
    bool confirming = false;
    for (const auto& cell : cells_.cells()) confirming = confirming || cell->showingDeleteConfirmation();
    if (confirming) {
        hideDeleteConfirmation();
        return;
    }
    if (editing_ && !allowsSelectionDuringEditing_) return;
    if (!allowsSelection_ || touches.empty()) return;
    std::optional<NSIndexPath> row = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!row) return;
    // Refusing the highlight also rules out selection by this touch, since touched_ stays empty.
    if (delegate_ && !delegate_->shouldHighlightRowAtIndexPath(*this, *row)) return;
    touched_ = row;
    if (auto cell = cellForRowAtIndexPath(*row)) cell->setHighlighted(true, false);
}

void UITableView::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    (void)event;
    // Cleared while being read, so the touch is over before userSelect() calls the delegate.
    std::optional<NSIndexPath> row = std::exchange(touched_, std::nullopt);
    if (!row) return;
    if (auto cell = cellForRowAtIndexPath(*row)) cell->setHighlighted(false, false);
    if (touches.empty()) return;
    // The finger lifted on the row it touched.
    std::optional<NSIndexPath> lifted = indexPathForRowAtPoint(touches.front()->locationInView(this));
    // A touch that begins on row 3 and lifts on row 4, or on a header, selects nothing.
    if (lifted == row) userSelect(*row);
}

void UITableView::touchesCancelled(const UITouchSet& touches, const UIEvent* event) {
    (void)touches;
    (void)event;
    // Takes the highlight away without selecting, and with touched_ emptied a later touchesEnded()
    // has nothing to act on.
    if (std::optional<NSIndexPath> row = std::exchange(touched_, std::nullopt))
        if (auto cell = cellForRowAtIndexPath(*row)) cell->setHighlighted(false, false);
}

} // namespace vantle
