#pragma once
// The appearance page (the second tab): the theme table as rows of six
// swatches, buttons for the keyboard's size and for its space-bar row, and
// a phone mock-up that previews both. Every choice is stored in the shared
// settings and, since a keyboard without full access never sees those, is
// also typed as a notification string into the page's hidden field while
// the keyboard is raised over it; each string is taken out again shortly
// after.

#include "AppearanceLayout.h"
#include "ThemeCollectionViewCell.h"

#include <ThemeManager.h>
#include <VNTabBarViewControllerDelegate.h>
#include <VNViewController.h>

#include <NSLayoutConstraint.h>
#include <NotificationCenter.h>
#include <RunLoop.h>
#include <UIButton.h>
#include <UICollectionView.h>
#include <UIImageView.h>
#include <UIScrollView.h>
#include <UITableView.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class AppearanceViewController : public VNViewController,
                                 public VNTabBarViewControllerDelegate,
                                 public ThemeManagerUpdateDelegate,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegate,
                                 public UITableViewDelegate,
                                 public UITableViewDataSource,
                                 public ThemeCollectionViewCellDelegate {
public:
    static constexpr int kThemesPerRow = 6;
    // A removal after a send: sooner when the keyboard was already up.
    static constexpr double kRemovalWhenRaised = 0.5;
    static constexpr double kRemovalWhenRaising = 1.0;
    static constexpr double kFieldFadeDuration = 0.2;
    static constexpr double kPreviewDuration = 0.4;
    static constexpr double kPreviewSizeStep = 8;
    static constexpr const char* kPreviewKeyboardColor = "747476";

    AppearanceViewController();
    ~AppearanceViewController() override;

    std::optional<std::string> analyticsName() const override { return "Appearance"; }

    // --- Outlets ---------------------------------------------------------------
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;
    UIScrollView* scrollView() const { return scrollView_.lock().get(); }
    UIView* scrollViewContentsContainerView() const { return contents_.lock().get(); }
    UITableView* rowTableView() const { return rowTableView_.lock().get(); }
    UIButton* largeTextButton() const { return large_.lock().get(); }
    UIButton* smallTextButton() const { return small_.lock().get(); }
    UIButton* mediumTextButton() const { return medium_.lock().get(); }
    const std::vector<std::shared_ptr<UIButton>>& textButtonCollection() const { return textButtons_; }
    UIButton* spacebarButton() const { return spacebar_.lock().get(); }
    UIButton* miniButton() const { return mini_.lock().get(); }
    const std::vector<std::shared_ptr<UIButton>>& spacebarButtonCollection() const {
        return spacebarButtons_;
    }
    UIView* screenView() const { return screenView_.lock().get(); }
    UIImageView* phoneLetterImageView() const { return phoneLetter_.lock().get(); }
    UIView* phoneKeyboardView() const { return phoneKeyboard_.lock().get(); }
    UIView* phoneSpacebarView() const { return phoneSpacebar_.lock().get(); }
    UIView* phoneSpacebarColorView() const { return phoneSpacebarColor_.lock().get(); }
    const std::shared_ptr<NSLayoutConstraint>& tableViewHeightConstraint() const {
        return tableViewHeightConstraint_;
    }

    const Dictionary& themes() const { return themes_; }
    const std::vector<std::string>& sortedThemeKeys() const { return sortedThemeKeys_; }
    const std::string& tempKeyboardSize() const { return tempKeyboardSize_; }
    bool tempShowSpacebar() const { return tempShowSpacebar_; }

    // --- The page ----------------------------------------------------------------
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void didGainFocus(UIViewController& controller, bool focus) override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

    // The position of the current theme (case ignored; the first when it
    // is not in the table): item = index mod 6, section = index / 6.
    NSIndexPath indexPathForCurrentTheme() const;
    // Its swatch, when on screen.
    ThemeCollectionViewCell* getCurrentThemeCell() const;

    // Raises NamedException "InvalidKeyboardSize" for a stored size that is
    // none of the three names.
    void setDefaults();
    void settingsChanged(const Notification& notification);
    void vantleDidBecomeActive(const Notification& notification);

    // --- The user's choices ---------------------------------------------------------
    void sizingButtonsTouched(UIButton& sender);
    void spacebarButtonsTouched(UIButton& sender);
    void themeCollectionViewCell(ThemeCollectionViewCell& cell, const Dictionary& didSelectTheme) override;

    void updateSizingButtonsUI(UIButton* button);
    void updateSpacebarButtonsUI(UIButton* button);
    void updateExtensionStateTheme(const std::string& theme);
    void updateExtensionStateSize();
    void updateExtensionStateSpacebar();

    // --- Notifications through the field ---------------------------------------------
    void sendExtensionNotification(const std::string& payload);
    void clearNotification();
    void hideTextviewContents();
    void unhideTextviewContents();

    // --- The preview ---------------------------------------------------------------
    void refreshKeyboardState(bool animated);
    void refreshKeyboardState(bool animated, bool showSpacebar, const std::string& keyboardSize);

    // --- The swatch table and its rows ------------------------------------------------
    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& tableView,
                                                  const NSIndexPath& indexPath) override;

    int numberOfItemsInSection(UICollectionView& collectionView, int section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& indexPath) override;
    bool shouldSelectItemAtIndexPath(UICollectionView& collectionView,
                                     const NSIndexPath& indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                 const NSIndexPath& indexPath) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                              int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                   int section) override;
    void setupThemeCell(ThemeCollectionViewCell& cell, int atIndex);

private:
    // The index in sortedThemeKeys of the current theme (0 when absent).
    int currentThemeIndex() const;
    // The size button of a stored size; raises for any other value.
    UIButton* sizeButtonFor(const std::optional<Value>& size) const;
    bool storedSpacebar() const;
    std::string storedKeyboardSize() const;
    std::weak_ptr<AppearanceViewController> weakSelf();

    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIView> contents_;
    std::weak_ptr<UITableView> rowTableView_;
    std::weak_ptr<UIButton> large_, small_, medium_;
    std::vector<std::shared_ptr<UIButton>> textButtons_;
    std::weak_ptr<UIButton> spacebar_, mini_;
    std::vector<std::shared_ptr<UIButton>> spacebarButtons_;
    std::weak_ptr<UIView> screenView_;
    std::weak_ptr<UIImageView> phoneLetter_;
    std::weak_ptr<UIView> phoneKeyboard_, phoneSpacebar_, phoneSpacebarColor_;
    std::shared_ptr<NSLayoutConstraint> tableViewHeightConstraint_;

    Dictionary themes_;
    std::vector<std::string> sortedThemeKeys_;
    std::string tempKeyboardSize_;
    bool tempShowSpacebar_ = false;

    RunLoop::TaskHandle pendingUnhide_;
    bool observingRestart_ = false;
};

} // namespace vantle
