#pragma once
// One badge on the badges page, as a card: its picture on the front, its
// description and an action button on the back. Selecting the card turns it
// over to the back; deselecting turns it back. The card is drawn in the
// badge's locked or unlocked colour whenever its badge is set.
//
// The card comes from a prototype of the page's storyboard scene
// (UIStoryboardPrototype.h), which hands it the views it draws with.

#include "VNBadge.h"

#include <KVOCollectionViewCell.h>

#include <UIButton.h>
#include <UIImageView.h>
#include <UILabel.h>
#include <UIStoryboardPrototype.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class BadgeCollectionViewCell;

class BadgeCollectionViewCellDelegate {
public:
    virtual ~BadgeCollectionViewCellDelegate() = default;
    // The card's action button was tapped.
    virtual void tappedActionForBadge(BadgeCollectionViewCell& cell,
                                      const std::shared_ptr<VNBadge>& badge) = 0;
};

class BadgeCollectionViewCell : public KVOCollectionViewCell, public UIOutletOwner {
public:
    static constexpr double kFlipDuration = 0.5;
    static constexpr const char* kBadgeKeyPath = "badge";

    explicit BadgeCollectionViewCell(CGRect frame = {});
    ~BadgeCollectionViewCell() override;

    std::optional<std::vector<std::string>> keyPaths() const override {
        return std::vector<std::string>{kBadgeKeyPath};
    }

    // Not owned.
    std::shared_ptr<BadgeCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BadgeCollectionViewCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<VNBadge>& badge() const { return badge_; }
    void setBadge(std::shared_ptr<VNBadge> badge);
    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

    std::shared_ptr<UIView> frontView() const { return frontView_.lock(); }
    std::shared_ptr<UIView> backView() const { return backView_.lock(); }
    std::shared_ptr<UIImageView> image() const { return image_.lock(); }
    std::shared_ptr<UILabel> descLabel() const { return descLabel_.lock(); }
    std::shared_ptr<UIButton> actionButton() const { return actionButton_.lock(); }
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;

    // The card's own set-up, once it has its views.
    void awakeFromNib() override;
    // Draws the card closed, for its badge and lock state.
    void objectDidChangeWithKeyPath(const std::string& keyPath) override;

    void flipOpen(bool animated);
    void flipClose(bool animated);
    void actionButtonTapped();

private:
    void _flip(bool open, bool animated);

    std::weak_ptr<BadgeCollectionViewCellDelegate> delegate_;
    std::shared_ptr<VNBadge> badge_;
    bool locked_ = false;
    std::weak_ptr<UIView> frontView_, backView_;
    std::weak_ptr<UIImageView> image_;
    std::weak_ptr<UILabel> descLabel_;
    std::weak_ptr<UIButton> actionButton_;
    bool awake_ = false;
};

} // namespace vantle
