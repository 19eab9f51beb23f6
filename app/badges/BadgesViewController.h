#pragma once
// The badges page, the tab container's third page ("My Vantle"): a static
// table whose section 0 holds rows that lead to other screens and whose
// section 1 holds one row, the collection of badge cards. It looks for
// newly earned badges whenever it appears, gains focus or the app comes back
// while it is selected, counts each new one once, lets the user share an
// earned badge or follow a locked one's action, and lies under the
// full-access overlay while the keyboard lacks full access.
//
// The storyboard scene describes the table's cells inside the table view:
// a row of section 0 is a cell whose outlet names the segue its selection
// performs; the cell holding the "collectionView" outlet is section 1's row.
// Inside the collection view, the prototypes "ActionBadgeCell" (an earned
// badge, or a locked one with an action) and "BadgeCell" (any other) are the
// cards.

#include "BadgeCollectionViewCell.h"
#include "VNBadge.h"

#include <ThemeManager.h>
#include <VNTabBarViewControllerDelegate.h>
#include <VNTableViewController.h>

#include <UICollectionView.h>
#include <UIStoryboardPrototype.h>
#include <UITableView.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class BadgesViewController : public VNTableViewController,
                             public UICollectionViewDataSource,
                             public UICollectionViewDelegate,
                             public BadgeCollectionViewCellDelegate,
                             public ThemeManagerUpdateDelegate,
                             public VNTabBarViewControllerDelegate {
public:
    static constexpr const char* kActionCellIdentifier = "ActionBadgeCell";
    static constexpr const char* kCellIdentifier = "BadgeCell";
    static constexpr const char* kCollectionViewOutlet = "collectionView";
    // The container's index of this page.
    static constexpr std::size_t kPageIndex = 2;
    static constexpr double kPhoneCardHeight = 107;
    static constexpr double kPadCardHeight = 109;
    static constexpr int kPhoneCardsPerRow = 3;
    static constexpr int kPadCardsPerRow = 7;
    static constexpr double kPadLineSpacing = 5;

    // The tab container's selected page, as the app (which knows the
    // container's class) reads it; none when it cannot tell.
    using SelectedIndexReader =
        std::function<std::optional<std::size_t>(const UIViewController& container)>;
    static void setSelectedIndexReader(SelectedIndexReader reader);

    // The page's tab item: the star, outlined and filled in.
    BadgesViewController();
    ~BadgesViewController() override;

    std::optional<std::string> analyticsName() const override { return "Badges"; }

    const std::vector<std::shared_ptr<UITableViewCell>>& tableCells() const { return tableCells_; }
    // The cards shown, sorted by title.
    const std::vector<std::shared_ptr<VNBadge>>& badges() const { return badges_; }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

    // Looks for new badges when focused; the cards reload on the run loop
    // afterwards when a badge was new or reload says so.
    void detectBadgesAndReloadTable(bool reload, bool hasFocus);

    // --- The tab container ---------------------------------------------------
    void didGainFocus(UIViewController& controller, bool focus) override;
    bool wantsOverlayView() const override { return true; }
    void setOverlayView(std::shared_ptr<UIView> view) override { adoptOverlayView(std::move(view)); }
    void makeOverlayViewVisible() override { coverWithOverlayView(); }
    void hideOverlayView() override { uncoverOverlayView(); }

    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;
    void applicationDidBecomeActive();

    // --- Actions -----------------------------------------------------------------
    void tappedActionForBadge(BadgeCollectionViewCell& cell,
                              const std::shared_ptr<VNBadge>& badge) override;
    void openTutorial();
    void openPersonalization();
    void openLanguages();
    void openDictionary();
    // The maker's micro-blog profile: in its app when that can be opened,
    // else at its web address.
    void openTwitterURL();
    void openShareWithText(const std::string& text, const BadgeCollectionViewCell* fromCell);
    static std::string shareMessageForBadge(const VNBadge& badge);

    // --- Settings (Info.plist) ---------------------------------------------------
    static std::string microBlogHandle();
    static std::string microBlogProfileDeepLink();
    static std::string microBlogProfileURL();
    static std::string downloadURL();
    static std::string shortDownloadURL();

    // --- View --------------------------------------------------------------------
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // --- Table ---------------------------------------------------------------------
    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(UITableView& tableView,
                                                       int section) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& tableView,
                                                  const NSIndexPath& indexPath) override;
    using UITableViewDelegate::willDisplayCell;
    using UICollectionViewDelegate::willDisplayCell;
    void willDisplayCell(UITableView& tableView, UITableViewCell& cell,
                         const NSIndexPath& indexPath) override;
    void willDisplayHeaderView(UITableView& tableView, UILabel& header, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView,
                                       const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // --- Cards ---------------------------------------------------------------------
    int numberOfItemsInSection(UICollectionView& collectionView, int section) override;
    std::shared_ptr<UICollectionViewCell>
    cellForItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    bool shouldSelectItemAtIndexPath(UICollectionView& collectionView,
                                     const NSIndexPath& indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;
    void didDeselectItemAtIndexPath(UICollectionView& collectionView,
                                    const NSIndexPath& indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                 const NSIndexPath& indexPath) override;

private:
    static bool isPad();
    static std::vector<std::shared_ptr<VNBadge>> sortedBadges();
    double lineSpacing() const;
    // The rows of section 0, in the storyboard's order.
    std::vector<std::shared_ptr<UITableViewCell>> linkCells() const;
    std::shared_ptr<UITableViewCell> badgesCell() const;
    void registerCards(UICollectionView& collection);

    std::vector<std::shared_ptr<UITableViewCell>> tableCells_;
    std::map<const UITableViewCell*, std::string> rowSegues_;
    std::vector<std::shared_ptr<VNBadge>> badges_;
    std::weak_ptr<UICollectionView> collectionView_;
};

} // namespace vantle
