// The table's editing mode, its rows' editing controls and reorder drags,
// and the updates that delete, insert and reload rows (UITableView.h).

#include "UITableView.h"

#include "CGContext.h"
#include "UIButton.h"
#include "UIPanGestureRecognizer.h"
#include "UITouch.h"

#include <Error.h>

#include <algorithm>
#include <map>

namespace vantle {

namespace {

constexpr double kControlDiameter = 22;

UIColor deleteRed() {
    return UIColor::colorWithRGB(0xff3b30);
}
UIColor insertGreen() {
    return UIColor::colorWithRGB(0x4cd964);
}

[[noreturn]] void inconsistency(const std::string& reason) {
    throw NamedException("NSInternalInconsistencyException", reason);
}

std::string rowsText(int n) {
    return std::to_string(n) + (n == 1 ? " row" : " rows");
}

// Where a place ends up after a row moved from `from` to `to`.
NSIndexPath afterMove(const NSIndexPath& place, const NSIndexPath& from, const NSIndexPath& to) {
    // The row is first taken out and then put in, so `to` counts in the list without it. Moving
    // row 1 to 3 among rows 0 to 4: place 3 closes the gap as 2 and stays there, while place 4
    // becomes 3, has to make room and is 4 again.
    if (place == from) return to;
    int row = place.row();
    if (place.section() == from.section() && row > from.row()) --row;
    if (place.section() == to.section() && row >= to.row()) ++row;
    return NSIndexPath::indexPathForRow(row, place.section());
}

} // namespace

// --- The cell's controls -----------------------------------------------------------------

UITableView* UITableViewCell::table() const {
    // Null when the cell isn't directly inside a table; the controls' actions then do nothing.
    return dynamic_cast<UITableView*>(superview());
}

// Names the row in the labels of its controls. The cell's own accessibility label goes before the
// text it shows.
std::string UITableViewCell::rowName() const {
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    return textLabel_->text();
}

// Leaving editing also drops an open delete confirmation, because refreshEditingControls() shows
// that button by its flag alone.
void UITableViewCell::setEditing(bool editing, bool animated) {
    (void)animated;
    editing_ = editing;
    if (!editing) showingDeleteConfirmation_ = false;
    refreshEditingControls();
}

void UITableViewCell::setShowsReorderControl(bool shows) {
    showsReorderControl_ = shows;
    refreshEditingControls();
}

// Takes a row's whole state from the table in one call. The style and the reorder flag are stored
// first, since setEditing() ends in the refresh that reads them. Any style but Delete closes the
// confirmation, so the button can't stay up on a row that no longer deletes.
void UITableViewCell::setEditingState(bool editing, UITableViewCellEditingStyle style, bool reorders) {
    editingStyle_ = style;
    showsReorderControl_ = reorders;
    if (style != UITableViewCellEditingStyle::Delete) showingDeleteConfirmation_ = false;
    setEditing(editing, false);
}

void UITableViewCell::setShowingDeleteConfirmation(bool showing) {
    // A request to show is turned into a request to hide unless the cell is being edited with the
    // Delete style. Hiding works in any state.
    showing = showing && editing_ && editingStyle_ == UITableViewCellEditingStyle::Delete;
    if (showing == showingDeleteConfirmation_) return;
    showingDeleteConfirmation_ = showing;
    refreshEditingControls();
}

// Brings the three controls in line with the flags. Each is built when first needed and from then
// on hidden rather than removed, so this can run after any change without adding a second one.
// Frames, and the labels that hold the row's name, are set in layoutEditingControls().
void UITableViewCell::refreshEditingControls() {
    const bool control = editing_ && editingStyle_ != UITableViewCellEditingStyle::None;
    if (control && !editingControl_) {
        editingControl_ = std::make_shared<UIButton>(CGRect{}, UIButtonType::Custom);
        editingControl_->setIsAccessibilityElement(true);
        editingControl_->titleLabel().setFont(UIFont::boldSystemFontOfSize(17));
        editingControl_->layer().setCornerRadius(kControlDiameter / 2);
        // The cell owns the button and the button keeps the action, so a strong capture would be a
        // cycle that never frees the cell. The lock inside also holds the cell while the action
        // runs, when the table may let go of it.
        std::weak_ptr<UIView> weak = weak_from_this();
        editingControl_->addTarget(this, [weak](UIControl&, const UIEvent*) {
            auto self = std::static_pointer_cast<UITableViewCell>(weak.lock());
            if (!self) return;
            UITableView* table = self->table();
            if (!table) return;
            // Deleting takes two taps: this one opens the confirmation, and that button's action
            // commits. An insertion commits at once.
            if (self->editingStyle_ == UITableViewCellEditingStyle::Delete)
                table->showDeleteConfirmationForCell(*self);
            else
                table->commitEditingOfCell(*self);
        }, UIControlEventTouchUpInside);
        addSubview(editingControl_);
    }
    if (editingControl_) {
        // One button serves both styles, so its sign and colour are set anew on each refresh. With
        // the None style it gets the delete look but is hidden.
        const bool deletes = editingStyle_ != UITableViewCellEditingStyle::Insert;
        editingControl_->setHidden(!control);
        editingControl_->setTitle(deletes ? "\u2212" : "+", UIControlStateNormal);
        editingControl_->setBackgroundColor(deletes ? deleteRed() : insertGreen());
    }
    if (showingDeleteConfirmation_ && !deleteConfirmation_) {
        deleteConfirmation_ = std::make_shared<UIButton>(CGRect{}, UIButtonType::Custom);
        deleteConfirmation_->setTitle("Delete", UIControlStateNormal);
        deleteConfirmation_->setBackgroundColor(deleteRed());
        deleteConfirmation_->setAccessibilityLabel("Delete");
        deleteConfirmation_->setIsAccessibilityElement(true);
        std::weak_ptr<UIView> weak = weak_from_this();
        deleteConfirmation_->addTarget(this, [weak](UIControl&, const UIEvent*) {
            auto self = std::static_pointer_cast<UITableViewCell>(weak.lock());
            if (!self) return;
            if (UITableView* table = self->table()) table->commitEditingOfCell(*self);
        }, UIControlEventTouchUpInside);
        addSubview(deleteConfirmation_);
    }
    if (deleteConfirmation_) {
        deleteConfirmation_->setHidden(!showingDeleteConfirmation_);
        // The confirmation and the reorder grip both sit at the right edge, so the confirmation is
        // raised above subviews added after it.
        bringSubviewToFront(deleteConfirmation_.get());
    }
    const bool grip = editing_ && showsReorderControl_;
    if (grip && !reorderControl_) {
        reorderControl_ = std::make_shared<UITableViewReorderControl>();
        reorderControl_->setIsAccessibilityElement(true);
        addSubview(reorderControl_);
    }
    if (reorderControl_) reorderControl_->setHidden(!grip);
    setNeedsLayout();
}

// Places whichever controls exist, hidden ones included: the editing control centred in a strip at
// the left, the confirmation and the grip at full height along the right edge. In a cell narrower
// than the control, its left edge stops at 0. The labels are rebuilt here because the row's text
// may have changed since the controls were made.
void UITableViewCell::layoutEditingControls() {
    const CGRect b = bounds();
    const std::string name = rowName();
    if (editingControl_) {
        editingControl_->setFrame(CGRectMake((kEditingControlWidth - kControlDiameter) / 2,
                                             (b.size.height - kControlDiameter) / 2, kControlDiameter,
                                             kControlDiameter));
        editingControl_->setAccessibilityLabel(
            (editingStyle_ == UITableViewCellEditingStyle::Insert ? "Insert " : "Delete ") + name);
    }
    if (deleteConfirmation_)
        deleteConfirmation_->setFrame(CGRectMake(std::max(0.0, b.size.width - kDeleteConfirmationWidth), 0,
                                                 kDeleteConfirmationWidth, b.size.height));
    if (reorderControl_) {
        reorderControl_->setFrame(CGRectMake(std::max(0.0, b.size.width - kEditingControlWidth), 0,
                                             kEditingControlWidth, b.size.height));
        reorderControl_->setAccessibilityLabel("Reorder " + name);
    }
}

// --- The reorder grip ----------------------------------------------------------------------

UITableViewCell* UITableViewReorderControl::cell() const {
    return dynamic_cast<UITableViewCell*>(superview());
}

// The grip keeps no state of the drag. For each touch it finds its cell and table again and passes
// the location on in the table's coordinates; its own would shift along with the cell being
// dragged.
void UITableViewReorderControl::touchesBegan(const UITouchSet& touches, const UIEvent*) {
    UITableViewCell* row = cell();
    UITableView* table = row ? dynamic_cast<UITableView*>(row->superview()) : nullptr;
    if (!table || touches.empty()) return;
    table->beginReorderOfCell(*row, touches.front()->locationInView(table));
}

void UITableViewReorderControl::touchesMoved(const UITouchSet& touches, const UIEvent*) {
    UITableViewCell* row = cell();
    UITableView* table = row ? dynamic_cast<UITableView*>(row->superview()) : nullptr;
    if (!table || touches.empty()) return;
    table->moveReorder(touches.front()->locationInView(table));
}

void UITableViewReorderControl::touchesEnded(const UITouchSet& touches, const UIEvent*) {
    UITableViewCell* row = cell();
    UITableView* table = row ? dynamic_cast<UITableView*>(row->superview()) : nullptr;
    if (!table) return;
    // Without a touch there is no place to drop the row, so the drag ends as a cancelled one.
    if (touches.empty()) {
        table->cancelReorder();
        return;
    }
    // The table may let go of the cell as it moves it; the grip stays alive meanwhile.
    auto self = weak_from_this().lock();
    table->endReorder(touches.front()->locationInView(table));
}

void UITableViewReorderControl::touchesCancelled(const UITouchSet&, const UIEvent*) {
    UITableViewCell* row = cell();
    if (auto* table = row ? dynamic_cast<UITableView*>(row->superview()) : nullptr) table->cancelReorder();
}

void UITableViewReorderControl::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    context->setFillColor(UIColor::colorWithWhite(0.7, 1));
    // Three bars, 18 wide and 2 high, stand 5 apart around the centre. In a grip 44 high their
    // tops are at 16, 21 and 26.
    for (int i = -1; i <= 1; ++i)
        context->fillRect(CGRectMake(b.size.width / 2 - 9, b.size.height / 2 + i * 5 - 1, 18, 2));
}

// --- Editing mode --------------------------------------------------------------------------

void UITableView::setEditing(bool editing, bool animated) {
    (void)animated;
    // A drag under way ends first, without a move, because the new mode may take the grip away
    // from its row.
    cancelReorder();
    editing_ = editing;
    // A cell without a place has no row to ask the data source about, so it keeps its state.
    for (const auto& cell : cells_.cells())
        if (std::optional<NSIndexPath> place = cells_.placeOf(*cell)) applyEditingState(*cell, *place);
    setNeedsLayout();
}

// The data source decides first: if there is none, or it doesn't let the row be edited, the style
// is None and the delegate isn't asked. When the delegate is absent or gives no answer, an
// editable row can be deleted.
UITableViewCellEditingStyle UITableView::editingStyleFor(const NSIndexPath& indexPath) {
    if (!dataSource_ || !dataSource_->canEditRowAtIndexPath(*this, indexPath))
        return UITableViewCellEditingStyle::None;
    std::optional<UITableViewCellEditingStyle> style =
        delegate_ ? delegate_->editingStyleForRowAtIndexPath(*this, indexPath) : std::nullopt;
    return style.value_or(UITableViewCellEditingStyle::Delete);
}

// Outside editing mode neither the data source nor the delegate is asked, and the cell gets the
// None style and no grip.
void UITableView::applyEditingState(UITableViewCell& cell, const NSIndexPath& indexPath) {
    const bool moves = editing_ && dataSource_ && dataSource_->canMoveRowAtIndexPath(*this, indexPath);
    cell.setEditingState(editing_, editing_ ? editingStyleFor(indexPath) : UITableViewCellEditingStyle::None,
                         moves);
}

void UITableView::hideDeleteConfirmation() {
    for (const auto& cell : cells_.cells()) cell->setShowingDeleteConfirmation(false);
}

// Closing the confirmations of all cells first keeps at most one open. A second tap on the same
// row's control closes and reopens its own, so it stays up.
void UITableView::showDeleteConfirmationForCell(UITableViewCell& cell) {
    if (!editing_ || !cells_.placeOf(cell)) return;
    hideDeleteConfirmation();
    cell.setShowingDeleteConfirmation(true);
}

void UITableView::commitEditingOfCell(UITableViewCell& cell) {
    std::optional<NSIndexPath> place = cells_.placeOf(cell);
    const UITableViewCellEditingStyle style = cell.editingStyle();
    // The confirmation closes even if the checks below then stop the commit.
    cell.setShowingDeleteConfirmation(false);
    if (!place || !editing_ || style == UITableViewCellEditingStyle::None || !dataSource_) return;
    // The data source may drop the table while it handles the edit, so the table is held until the
    // call returns. No row is removed or added here: the data source changes its rows and then
    // reports that through the update methods.
    auto self = weak_from_this().lock();
    dataSource_->commitEditingStyle(*this, style, *place);
}

// Keeps the table's own pan from taking touches that land on a grip, which would scroll the table
// while a row is being dragged. The walk up from the touched view also catches views inside a
// grip. Other recognizers receive their touches as usual.
bool UITableView::shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) {
    if (&recognizer != static_cast<UIGestureRecognizer*>(&panGestureRecognizer())) return true;
    for (const UIView* v = touch.view(); v && v != this; v = v->superview())
        if (dynamic_cast<const UITableViewReorderControl*>(v)) return false;
    return true;
}

// --- Reordering ----------------------------------------------------------------------------

void UITableView::beginReorderOfCell(UITableViewCell& cell, CGPoint location) {
    std::optional<NSIndexPath> place = cells_.placeOf(cell);
    if (!place || !editing_ || !cell.showsReorderControl()) return;
    hideDeleteConfirmation();
    // The second value is the finger's distance from the cell's top, which keeps the row from
    // jumping to the finger. Touching at 130 a cell whose top is at 100 gives 30, and a later move
    // to 200 puts the top at 170.
    reorder_ = Reorder{*place, location.y - cell.frame().minY()};
    bringSubviewToFront(&cell);
}

void UITableView::moveReorder(CGPoint location) {
    if (!reorder_) return;
    // The row keeps its source place in the books until endReorder(), so that place still finds
    // its cell. If no cell is there, the drag goes on without one to move.
    std::shared_ptr<UITableViewCell> cell = cells_.cellAt(reorder_->source);
    if (!cell) return;
    CGRect frame = cell->frame();
    // The row can't leave the content: with a height of 400 and a row of 44 its top stays between
    // 0 and 356. The max covers content shorter than the row, since std::clamp needs an upper
    // bound no lower than the lower one.
    const double highest = std::max(0.0, contentSize().height - frame.size.height);
    frame.origin.y = std::clamp(location.y - reorder_->grip, 0.0, highest);
    cell->setFrame(frame);
}

NSIndexPath UITableView::proposedReorderDestination(CGPoint location) {
    if (!geometryValid_) computeGeometry();
    // Read without a check, so this may only be called during a drag.
    const NSIndexPath source = reorder_->source;
    if (sections_.empty()) return source;
    // Finds the first section whose bottom is below the finger. A finger past them all counts for
    // the last section.
    std::size_t s = 0;
    while (s + 1 < sections_.size() && location.y >= sections_[s].bottom) ++s;
    const SectionGeometry& g = sections_[s];
    const int section = static_cast<int>(s);
    const int rows = static_cast<int>(g.rowTops.size());
    // In its own section a row can go to any of its rows; in another one
    // it also may go after the last.
    const int last = section == source.section() ? rows - 1 : rows;
    // Counts the rows that end at or above the finger. With three rows of 44 starting at 0, a
    // finger at 100 has passed 44 and 88, which gives row 2. A finger above the first row gives 0.
    int row = 0;
    while (row < rows && location.y >= g.rowTops[static_cast<std::size_t>(row)] +
                                         g.rowHeights[static_cast<std::size_t>(row)])
        ++row;
    // Below three rows the count is 3, which becomes 2 in the row's own section and stays 3 in
    // another. An empty section gives 0.
    return NSIndexPath::indexPathForRow(std::clamp(row, 0, std::max(0, last)), section);
}

void UITableView::endReorder(CGPoint location) {
    if (!reorder_) return;
    // Has to come before the reset below, since it reads the source from reorder_.
    const NSIndexPath proposed = proposedReorderDestination(location);
    const NSIndexPath source = reorder_->source;
    // The drag is over before the delegate is asked, so none of the early returns below has to end
    // it.
    reorder_.reset();
    setNeedsLayout();
    std::optional<NSIndexPath> chosen =
        delegate_ ? delegate_->targetIndexPathForMoveFromRowAtIndexPath(*this, source, proposed)
                  : std::nullopt;
    // The delegate's choice replaces the proposal but is still checked against the known counts:
    // an unknown section drops the move, and a row out of range is brought back into it.
    NSIndexPath destination = chosen.value_or(proposed);
    std::vector<int> counts = knownRowCounts();
    if (destination.section() < 0 || destination.section() >= static_cast<int>(counts.size())) return;
    // The highest row the destination can take. In its own section the moved row is already
    // counted, so 5 rows allow up to 4; another section with 5 rows allows 5, after its last.
    const int room = counts[static_cast<std::size_t>(destination.section())] -
                     (destination.section() == source.section() ? 1 : 0);
    destination = NSIndexPath::indexPathForRow(std::clamp(destination.row(), 0, std::max(0, room)),
                                               destination.section());
    // Nothing moved, so the data source isn't told.
    if (destination == source) return;
    // The table takes the move first, as the device does; the data source
    // then brings its rows into the same order.
    cells_.remap([&](const NSIndexPath& place) -> std::optional<NSIndexPath> {
        return afterMove(place, source, destination);
    });
    std::set<NSIndexPath> selected;
    // The selection goes through the same mapping as the cells, so it stays with its rows.
    for (const NSIndexPath& place : selected_) selected.insert(afterMove(place, source, destination));
    selected_ = std::move(selected);
    // The counts are worked out here rather than asked for, because the data source hasn't made
    // the move yet. Within one section the two steps cancel out.
    --counts[static_cast<std::size_t>(source.section())];
    ++counts[static_cast<std::size_t>(destination.section())];
    knownCounts_ = counts;
    geometryValid_ = false;
    // Holds the table while the data source runs. This call comes last, so the data source finds
    // cells, selection and counts already in the new order.
    auto self = weak_from_this().lock();
    if (dataSource_) dataSource_->moveRowAtIndexPath(*this, source, destination);
}

void UITableView::cancelReorder() {
    // Callers needn't check for a drag. Dragging changes no row's place in the books, so there is
    // nothing to undo there.
    if (!reorder_) return;
    reorder_.reset();
    setNeedsLayout();
}

// --- Updates -------------------------------------------------------------------------------

std::vector<int> UITableView::knownRowCounts() {
    // The stored counts are what the table last believed, which may differ from what the data
    // source would say now. Updates depend on that difference to tell before from after.
    if (knownCounts_) return *knownCounts_;
    std::vector<int> counts;
    if (dataSource_) {
        // Negative answers count as 0. Without a data source the table has no sections, and that
        // is stored too.
        const int sections = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
        for (int s = 0; s < sections; ++s)
            counts.push_back(std::max(0, dataSource_->numberOfRowsInSection(*this, s)));
    }
    knownCounts_ = counts;
    return counts;
}

void UITableView::beginUpdates() {
    // Only the outermost call takes the snapshot; nested ones add to the same batch. If no counts
    // are stored yet, the data source is asked at this point, so its answer must still describe
    // the rows before the change.
    if (updates_.depth++ > 0) return;
    updates_.before = knownRowCounts();
    updates_.deleted.clear();
    updates_.inserted.clear();
    updates_.reloaded.clear();
    updates_.reloadedSections.clear();
}

void UITableView::endUpdates() {
    // A call without a matching beginUpdates() does nothing.
    if (updates_.depth == 0) return;
    if (--updates_.depth > 0) return;
    // The batch is taken out and the member reset before it is applied. If applyUpdates() throws,
    // or the data source starts another update from inside it, the depth is already back at 0.
    Updates updates = std::move(updates_);
    updates_ = Updates{};
    applyUpdates(std::move(updates));
}

// Called alone, this is a batch of its own and is applied at once; inside an outer beginUpdates()
// it waits for the outer end. The places are those the rows have after the whole batch. Duplicates
// collapse in the set.
void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation) {
    beginUpdates();
    updates_.inserted.insert(indexPaths.begin(), indexPaths.end());
    endUpdates();
}

// These places count in the table as it was before the batch, even when insertions were recorded
// earlier in it.
void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation) {
    beginUpdates();
    updates_.deleted.insert(indexPaths.begin(), indexPaths.end());
    endUpdates();
}

// Like deletions, reloads name places from before the batch.
void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation) {
    beginUpdates();
    updates_.reloaded.insert(indexPaths.begin(), indexPaths.end());
    endUpdates();
}

void UITableView::reloadSections(const std::vector<int>& sections, UITableViewRowAnimation) {
    beginUpdates();
    updates_.reloadedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

// Asks the data source for its new counts, checks that the batch explains the difference, and then
// carries cells and selection to their new places. Cells, selection and headers change only after
// the last check, so a refused batch leaves them as they were.
void UITableView::applyUpdates(Updates updates) {
    cancelReorder();
    const std::vector<int>& before = updates.before;
    // What the table knew stays unknown after a refused update, so the
    // next layout asks the data source afresh.
    knownCounts_.reset();
    geometryValid_ = false;
    setNeedsLayout();
    std::vector<int> after = knownRowCounts();
    auto refuse = [&](const std::string& reason) {
        // knownRowCounts() has just stored the new counts, so they must be forgotten again before
        // the throw. As this never returns, each check can build on those before it.
        knownCounts_.reset();
        inconsistency("Invalid update: " + reason);
    };
    if (after.size() != before.size())
        refuse("invalid number of sections. The number of sections contained in the table view after the update (" +
               std::to_string(after.size()) +
               ") must be equal to the number of sections contained in the table view before the update (" +
               std::to_string(before.size()) + ")");
    const auto sections = static_cast<int>(before.size());
    for (int s : updates.reloadedSections)
        if (s < 0 || s >= sections)
            refuse("attempt to reload section " + std::to_string(s) + ", but there are only " +
                   std::to_string(sections) + " sections before the update");
    // Both sets are checked against the old counts, and the pointer tells which word the message
    // needs. The section is tested again inside the message because it may itself be out of range,
    // where indexing would fail.
    for (const auto* old : {&updates.deleted, &updates.reloaded})
        for (const NSIndexPath& p : *old)
            if (p.section() < 0 || p.section() >= sections || p.row() < 0 ||
                p.row() >= before[static_cast<std::size_t>(p.section())])
                refuse(std::string("attempt to ") + (old == &updates.deleted ? "delete" : "reload") +
                       " row " + std::to_string(p.row()) + " from section " + std::to_string(p.section()) +
                       ", which only contains " +
                       rowsText(p.section() >= 0 && p.section() < sections
                                    ? before[static_cast<std::size_t>(p.section())]
                                    : 0) +
                       " before the update");
    // Insertions are checked against the new counts. If a section grew from 3 rows to 4, row 3 can
    // be inserted but row 4 can't.
    for (const NSIndexPath& p : updates.inserted)
        if (p.section() < 0 || p.section() >= sections || p.row() < 0 ||
            p.row() >= after[static_cast<std::size_t>(p.section())])
            refuse("attempt to insert row " + std::to_string(p.row()) + " into section " +
                   std::to_string(p.section()) + ", but there are only " +
                   rowsText(p.section() >= 0 && p.section() < sections
                                ? after[static_cast<std::size_t>(p.section())]
                                : 0) +
                   " in that section after the update");

    // Old place -> new place of every row that stays, section by section.
    std::map<NSIndexPath, NSIndexPath> kept;
    for (int s = 0; s < sections; ++s) {
        // A reloaded section may change its count freely. It gets no entries in the map, so none
        // of its old rows is carried over.
        if (updates.reloadedSections.contains(s)) continue;
        const int old = before[static_cast<std::size_t>(s)];
        const int now = after[static_cast<std::size_t>(s)];
        int deleted = 0, inserted = 0;
        for (const NSIndexPath& p : updates.deleted) deleted += p.section() == s;
        for (const NSIndexPath& p : updates.inserted) inserted += p.section() == s;
        // With 3 rows before, 1 deleted and 2 inserted, the data source must now report 4.
        if (now != old - deleted + inserted)
            refuse("invalid number of rows in section " + std::to_string(s) +
                   ". The number of rows contained in an existing section after the update (" +
                   std::to_string(now) +
                   ") must be equal to the number of rows contained in that section before the update (" +
                   std::to_string(old) +
                   "), plus or minus the number of rows inserted or deleted from that section (" +
                   std::to_string(inserted) + " inserted, " + std::to_string(deleted) + " deleted)");
        // The rows that stay keep their order and fill the new places that insertions leave free.
        // With 4 rows, 1 deleted and 0 and 2 inserted, row 0 goes to 1, row 2 to 3 and row 3 to 4.
        int next = 0;
        for (int row = 0; row < old; ++row) {
            const NSIndexPath from = NSIndexPath::indexPathForRow(row, s);
            if (updates.deleted.contains(from)) continue;
            while (updates.inserted.contains(NSIndexPath::indexPathForRow(next, s))) ++next;
            kept[from] = NSIndexPath::indexPathForRow(next++, s);
        }
    }
    auto placeAfter = [&](const NSIndexPath& place) -> std::optional<NSIndexPath> {
        // A reloaded row still counts as one that stays, so its neighbours map correctly, but it
        // has no new place itself. Its old cell and its selection aren't carried over.
        if (updates.reloaded.contains(place)) return std::nullopt;
        auto it = kept.find(place);
        if (it == kept.end()) return std::nullopt;
        return it->second;
    };
    cells_.remap(placeAfter);
    std::set<NSIndexPath> selected;
    for (const NSIndexPath& place : selected_)
        if (std::optional<NSIndexPath> now = placeAfter(place)) selected.insert(*now);
    selected_ = std::move(selected);
    for (int s : updates.reloadedSections)
        if (auto it = headers_.find(s); it != headers_.end()) {
            // Erasing the entry alone would leave the header in the view tree if the table still
            // holds it there, so it is removed from both.
            it->second->removeFromSuperview();
            headers_.erase(it);
        }
    // The next batch takes these counts as its state from before.
    knownCounts_ = std::move(after);
}

} // namespace vantle
