/*
 * Draws one badge as a two-sided card and turns it over. The storyboard hands in the views by name
 * and awakeFromNib styles them once. After that objectDidChangeWithKeyPath fills them from the
 * badge and the lock flag, leaving the front showing, and a flip swaps which side is hidden.
 * Button taps go to the delegate along with the badge. Views and delegate are held weakly, so each
 * use first checks that its target still exists.
 */
#include "BadgeCollectionViewCell.h"

#include <UIColorVantle.h>

#include <CALayer.h>
#include <UIImage.h>
#include <UIViewTransition.h>

namespace vantle {

namespace {

constexpr const char* kShareKeyword = "share";

// The app speaks English only: a text's localization is the text itself.
std::string localized(std::string text) {
    return text;
}

} // namespace

BadgeCollectionViewCell::BadgeCollectionViewCell(CGRect frame) : KVOCollectionViewCell(frame) {}

// The button's action captures this card as a plain pointer, so it has to be taken off a button
// that outlives the card.
BadgeCollectionViewCell::~BadgeCollectionViewCell() {
    badge_.reset();
    if (auto button = actionButton()) button->removeTarget(this, UIControlEventAllEvents);
}

void BadgeCollectionViewCell::connectOutlet(std::string_view name,
                                            const std::shared_ptr<UIView>& view) {
    if (name == "frontView") {
        frontView_ = view;
    } else if (name == "backView") {
        backView_ = view;
    } else if (name == "image") {
        // A view of another type than the outlet needs casts to null, which leaves the outlet
        // empty; its users then skip that part of the card.
        image_ = std::dynamic_pointer_cast<UIImageView>(view);
    } else if (name == "descLabel") {
        descLabel_ = std::dynamic_pointer_cast<UILabel>(view);
    } else if (name == "actionButton") {
        actionButton_ = std::dynamic_pointer_cast<UIButton>(view);
    }
}

void BadgeCollectionViewCell::awakeFromNib() {
    KVOCollectionViewCell::awakeFromNib();
    // The storyboard wakes the card before it hands over its views; the
    // set-up waits for them (and happens once).
    if (awake_ || !frontView()) return;
    awake_ = true;
    setIsAccessibilityElement(true);
    locked_ = false;
    if (auto back = backView()) back->setHidden(true);
    if (auto label = descLabel()) label->setTextColor(UIColorVantle::vantleGray());
    if (auto button = actionButton()) {
        button->layer().setCornerRadius(8);
        button->layer().setBorderWidth(1.5);
        button->layer().setBorderColor(UIColorVantle::vantleGray());
        button->setTitleColor(UIColorVantle::vantleGray(), UIControlStateNormal);
        button->addTarget(
            this, [this](UIControl&, const UIEvent*) { actionButtonTapped(); },
            UIControlEventTouchUpInside);
    }
}

// Announces the change under the same key path that keyPaths() lists.
void BadgeCollectionViewCell::setBadge(std::shared_ptr<VNBadge> badge) {
    badge_ = std::move(badge);
    didChangeValueForKey(kBadgeKeyPath);
}

// Leaves the card closed whatever the key path, so a reused card does not keep showing the back of
// its former badge. Text and picture are refilled only for the badge key path, while button title
// and background are worked out on each call.
void BadgeCollectionViewCell::objectDidChangeWithKeyPath(const std::string& keyPath) {
    auto front = frontView();
    auto back = backView();
    if (front) front->setHidden(false);
    if (back) back->setHidden(true);
    const VNBadge* badge = badge_.get();
    if (keyPath == kBadgeKeyPath) {
        const std::string description =
            badge ? badge->badgeDescription.value_or("") : std::string();
        if (auto label = descLabel()) label->setText(description);
        setAccessibilityLabel(localized(description));
        // A missing picture leaves the card's image empty.
        if (auto picture = image())
            picture->setImage(badge && badge->assetIdentifier
                                  ? UIImage::imageNamed(*badge->assetIdentifier)
                                  : nullptr);
    }
    std::optional<std::string> colour;
    std::string title;
    if (locked_) {
        // A locked badge with keyword "share" gets the title "Share"; one with "tutorial", with no
        // keyword, or a card with no badge gets "Go".
        const bool shares = badge && badge->actionKeyword == kShareKeyword;
        title = localized(shares ? "Share" : "Go");
        colour = badge ? badge->lockedColor : std::nullopt;
    } else {
        title = localized("Share");
        colour = badge ? badge->unlockedColor : std::nullopt;
    }
    if (auto button = actionButton()) button->setTitle(title, UIControlStateNormal);
    // A colour that does not read as one leaves the card without a background.
    const std::optional<UIColor> background = UIColorVantle::colorWithHexString(colour);
    if (front) front->setBackgroundColor(background);
    if (back) back->setBackgroundColor(background);
}

void BadgeCollectionViewCell::flipOpen(bool animated) {
    _flip(true, animated);
}

void BadgeCollectionViewCell::flipClose(bool animated) {
    _flip(false, animated);
}

// Both sides change inside the transition's block, so they swap as one turn: open = true hides the
// front and shows the back, from the right; false does the reverse from the left. Without
// animation the duration is 0.
void BadgeCollectionViewCell::_flip(bool open, bool animated) {
    UIViewTransition::transitionWithView(*this, animated ? kFlipDuration : 0,
                                         open ? UIViewAnimationOptionTransitionFlipFromRight
                                              : UIViewAnimationOptionTransitionFlipFromLeft,
                                         [this, open] {
                                             auto front = frontView();
                                             auto back = backView();
                                             if (front) front->setHidden(open);
                                             if (back) back->setHidden(!open);
                                         });
}

// The badge is passed on even when it is null, so a listener has to check it. With no live
// delegate the tap does nothing.
void BadgeCollectionViewCell::actionButtonTapped() {
    if (auto listener = delegate()) listener->tappedActionForBadge(*this, badge_);
}

} // namespace vantle
