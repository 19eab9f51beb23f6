#pragma once
// A vertical list of rows in sections, with optional section titles. The
// data source says how many rows there are and makes the cell of each; the
// table keeps cells only for the rows in view and hands the others back for
// reuse by identifier. A tap on a row selects it (the delegate hears of
// it); a drag scrolls the table instead. Delegate questions that return an
// optional answer "none" to mean the delegate has no answer of its own.
//
// Editing (UITableViewEditing.cpp): in editing mode each row the data
// source lets be edited shows the control of its editing style (a delete
// control asks for confirmation first, whose button commits the delete
// through the data source), and each row it lets be moved shows a reorder
// control the finger drags it by. Rows go and come in updates: between
// beginUpdates and endUpdates (or in one call outside them) the table is
// told which rows were deleted, inserted and reloaded, and at the end the
// data source's counts must add up — a section that now holds a different
// number of rows than before less its deletions plus its insertions
// raises NamedException "NSInternalInconsistencyException" and changes
// nothing, as the device does. Rows take their new places at once; the
// row animation is accepted and not played.

#include "NSIndexPath.h"
#include "UICellReuse.h"
#include "UIGestureRecognizer.h"
#include "UILabel.h"
#include "UIImageView.h"
#include "UIScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantle {

class UITableView;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class UITableViewCellEditingStyle { None, Delete, Insert };
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class UIButton;
class UITableViewReorderControl;

class UITableViewCell : public UIView {
public:
    // The width of the editing control and of the reorder grip.
    static constexpr double kEditingControlWidth = 38;
    static constexpr double kDeleteConfirmationWidth = 82;

    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    UITableViewCellStyle style() const { return style_; }
    UIView& contentView() const { return *contentView_; }
    UILabel& textLabel() const { return *textLabel_; }
    UILabel& detailTextLabel() const { return *detailTextLabel_; }
    UIImageView& imageView() const { return *imageView_; }
    // Shown at the right edge, outside the content view.
    const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);
    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Before the table hands the cell out again.
    virtual void prepareForReuse();

    // Editing, as the table sets it: the control of the row's editing
    // style on the left, the reorder control on the right.
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    UITableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    bool showsReorderControl() const { return showsReorderControl_; }
    void setShowsReorderControl(bool shows);
    bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
    // The table's: the cell takes its row's editing style and reorder flag.
    void setEditingState(bool editing, UITableViewCellEditingStyle style, bool reorders);
    void setShowingDeleteConfirmation(bool showing);
    // The controls, once editing made them (labelled "Delete <row>",
    // "Delete" and "Reorder <row>").
    UIButton* editingControl() const { return editingControl_.get(); }
    UIButton* deleteConfirmationButton() const { return deleteConfirmation_.get(); }
    UITableViewReorderControl* reorderControl() const { return reorderControl_.get(); }

    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

private:
    void refreshBackground();
    void refreshEditingControls();
    void layoutEditingControls();
    std::string rowName() const;
    UITableView* table() const;

    UITableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> accessoryView_;
    std::shared_ptr<UILabel> accessoryMark_; // for an accessory type without a view
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    std::optional<std::optional<UIColor>> normalBackground_;
    bool editing_ = false;
    UITableViewCellEditingStyle editingStyle_ = UITableViewCellEditingStyle::None;
    bool showsReorderControl_ = false;
    bool showingDeleteConfirmation_ = false;
    bool accessoryHiddenForGrip_ = false;
    std::shared_ptr<UIButton> editingControl_;
    std::shared_ptr<UIButton> deleteConfirmation_;
    std::shared_ptr<UITableViewReorderControl> reorderControl_;
};

// The grip a finger drags a row by while the table is editing; it hands
// its touches to the table.
class UITableViewReorderControl : public UIView {
public:
    explicit UITableViewReorderControl(CGRect frame = {}) : UIView(frame) {}
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;
    void drawRect(CGRect rect) override;

private:
    UITableViewCell* cell() const;
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(UITableView& tableView) {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(UITableView& tableView, int section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(UITableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(UITableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual bool canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    virtual bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    // The user confirmed the row's delete (or tapped its insert control).
    virtual void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle editingStyle,
                                    const NSIndexPath& indexPath) {
        (void)tableView;
        (void)editingStyle;
        (void)indexPath;
    }
    // The user dropped a row at another place; the rows are in their new
    // order in the table already.
    virtual void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& sourceIndexPath,
                                    const NSIndexPath& destinationIndexPath) {
        (void)tableView;
        (void)sourceIndexPath;
        (void)destinationIndexPath;
    }
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(UITableView& tableView,
                                                          const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(UITableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooterInSection(UITableView& tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual void willDisplayCell(UITableView& tableView, UITableViewCell& cell,
                                 const NSIndexPath& indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    // The label that shows a section's title, before it shows.
    virtual void willDisplayHeaderView(UITableView& tableView, UILabel& header, int section) {
        (void)tableView;
        (void)header;
        (void)section;
    }
    virtual bool shouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    // The row to select instead, or none to select nothing.
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView& tableView,
                                                                const NSIndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // None: delete for a row the data source lets be edited.
    virtual std::optional<UITableViewCellEditingStyle> editingStyleForRowAtIndexPath(
        UITableView& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    // Where a row being dragged would land instead of the proposed place;
    // none keeps the proposal.
    virtual std::optional<NSIndexPath> targetIndexPathForMoveFromRowAtIndexPath(
        UITableView& tableView, const NSIndexPath& sourceIndexPath,
        const NSIndexPath& proposedDestinationIndexPath) {
        (void)tableView;
        (void)sourceIndexPath;
        (void)proposedDestinationIndexPath;
        return std::nullopt;
    }
};

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };

class UITableView : public UIScrollView, public UIGestureRecognizerDelegate {
public:
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const std::string& reuseIdentifier)>;

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultSectionHeaderHeight = 28;

    explicit UITableView(CGRect frame = {}, UITableViewStyle style = UITableViewStyle::Plain);

    UITableViewStyle style() const { return style_; }
    // Neither is owned.
    UITableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(UITableViewDataSource* dataSource);
    UITableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UITableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    // Asks the data source again; cells in view go back for reuse.
    void reloadData();
    int numberOfSections();
    int numberOfRowsInSection(int section);
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);

    void registerClass(CellFactory factory, const std::string& reuseIdentifier);
    // A cell waiting for reuse, or a new one of the registered class; none
    // when there is neither.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // As above, but raises NamedException "NSInternalInconsistencyException"
    // when nothing is registered under the identifier.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                       const NSIndexPath& indexPath);

    // The cells of the rows in view.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    std::shared_ptr<UILabel> headerViewForSection(int section);

    void selectRowAtIndexPath(const NSIndexPath& indexPath, bool animated,
                              UITableViewScrollPosition position = UITableViewScrollPosition::None);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position,
                                bool animated);

    // --- Editing (UITableViewEditing.cpp) ---------------------------------
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    void setAllowsMultipleSelectionDuringEditing(bool allows) {
        allowsMultipleSelectionDuringEditing_ = allows;
    }

    // Updates nest; the outermost endUpdates checks and applies them all.
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    // The rows' cells are made anew.
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                UITableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, UITableViewRowAnimation animation);

    // What a cell's editing controls do (tests may call them as a finger would).
    void showDeleteConfirmationForCell(UITableViewCell& cell);
    void commitEditingOfCell(UITableViewCell& cell);
    // A drag by a reorder control, in the table's coordinates.
    void beginReorderOfCell(UITableViewCell& cell, CGPoint location);
    void moveReorder(CGPoint location);
    void endReorder(CGPoint location);
    void cancelReorder();

    // The scroll pan leaves drags by a reorder control to it.
    bool shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) override;

    void layoutSubviews() override;
    void setBounds(CGRect bounds) override;
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

private:
    struct SectionGeometry {
        double top = 0;
        double headerHeight = 0;
        std::optional<std::string> headerTitle;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerHeight = 0;
        double bottom = 0;
    };
    struct Updates {
        int depth = 0;
        std::vector<int> before; // rows per section when the updates began
        std::set<NSIndexPath> deleted;
        std::set<NSIndexPath> inserted;
        std::set<NSIndexPath> reloaded;
        std::set<int> reloadedSections;
    };
    struct Reorder {
        NSIndexPath source;
        double grip = 0; // from the cell's top to the finger
    };
    void computeGeometry();
    // The rows per section as the table last asked (asks when it does not know).
    std::vector<int> knownRowCounts();
    void applyUpdates(Updates updates);
    void applyEditingState(UITableViewCell& cell, const NSIndexPath& indexPath);
    UITableViewCellEditingStyle editingStyleFor(const NSIndexPath& indexPath);
    void hideDeleteConfirmation();
    NSIndexPath proposedReorderDestination(CGPoint location);
    void placeCells();
    std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
    void userSelect(const NSIndexPath& indexPath);

    UITableViewStyle style_;
    UITableViewDataSource* dataSource_ = nullptr;
    UITableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = kDefaultSectionHeaderHeight;
    double sectionFooterHeight_ = 0;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool editing_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool allowsMultipleSelectionDuringEditing_ = false;
    Updates updates_;
    std::optional<std::vector<int>> knownCounts_;
    std::optional<Reorder> reorder_;

    bool geometryValid_ = false;
    std::vector<SectionGeometry> sections_;
    UICellReuse<UITableViewCell> cells_;
    std::map<int, std::shared_ptr<UILabel>> headers_;
    std::map<std::string, CellFactory> factories_;
    std::set<NSIndexPath> selected_;
    std::optional<NSIndexPath> touched_;
};

} // namespace vantle
