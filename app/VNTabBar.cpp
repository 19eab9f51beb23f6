/*
 * Shows a row of equally wide buttons over a toolbar that is only a backdrop, with an indicator at
 * the bottom edge for the selected one. Setting the items builds the buttons and selects the
 * first; a touch asks the delegate, selects, and then tells the delegate, while a selection made
 * in code tells nobody. The indicator either sits under the selected button or follows a fraction
 * given from outside, and both use the button width stored by the last layout.
 */
#include "VNTabBar.h"

#include <UIApplication.h>
#include <UIColorVantle.h>

#include <algorithm>

namespace vantle {

VNTabBar::VNTabBar(CGRect frame) : UIView(frame) {
    commonSetup();
}

void VNTabBar::commonSetup() {
    setTintColor(UIColorVantle::tintColor());
    setBackgroundColor(UIColorVantle::vantleGray());
    // The body text style's font.
    font_ = UIFont::systemFontOfSize(17);

    toolbar_ = std::make_shared<UIToolbar>(bounds());
    toolbar_->setUserInteractionEnabled(false);
    toolbar_->setBarTintColor(UIColorVantle::navigationBarColor());
    toolbar_->setTranslucent(false);
    toolbar_->setClipsToBounds(true);
    addSubview(toolbar_);

    container_ = std::make_shared<UIScrollView>(bounds());
    container_->setShowsHorizontalScrollIndicator(false);
    container_->setBackgroundColor(UIColor::clearColor());
    container_->setDecelerationRate(UIScrollViewDecelerationRateFast);
    container_->setBounces(false);
    addSubview(container_);

    indicator_ = CALayer::layer();
    layer().addSublayer(indicator_);
    separator_ = CALayer::layer();
    separator_->setBackgroundColor(UIColorVantle::vantleDarkGray().colorWithAlphaComponent(0.3));
    layer().addSublayer(separator_);
}

CGSize VNTabBar::sizeThatFits(CGSize size) const {
    (void)size;
    // The offered size is ignored: the bar is as wide as the status bar and has a fixed height.
    return CGSizeMake(UIApplication::sharedApplication().statusBarFrame().size.width, kHeight);
}

std::shared_ptr<VNTabBarItem> VNTabBar::buttonForItem(const UITabBarItem* item) const {
    if (!item) return nullptr;
    // Items are matched by identity, so two with the same title and image stay distinct.
    for (const auto& button : buttons_)
        if (button->item().get() == item) return button;
    return nullptr;
}

void VNTabBar::layoutSubviews() {
    const CGRect b = bounds();
    toolbar_->setFrame(b);
    container_->setFrame(b);
    // Without buttons the width below would be divided by zero.
    if (buttons_.empty()) return;
    const double n = static_cast<double>(buttons_.size());
    // Four buttons in a bar 320 wide get 80 each, the third starting at 160.
    const double width = b.size.width / n;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(CGRectMake(static_cast<double>(i) * width, 0, width, b.size.height));
    buttonWidth_ = width;
    buttonHeight_ = b.size.height;
    // An empty content size leaves the scroll view nothing to scroll, since the buttons always fit
    // the bar.
    container_->setContentSize(CGSizeMake(0, 0));
    layoutIndicatorUnder(buttonForItem(selectedItem().get()).get());
}

void VNTabBar::layoutSeparator() {
    const CGRect b = bounds();
    separator_->setFrame(CGRectMake(0, b.size.height - 1, b.size.width, 1));
}

void VNTabBar::layoutIndicatorUnder(const VNTabBarItem* button) {
    // Comes before the null check so that the separator is placed even when no button is selected.
    layoutSeparator();
    if (!button) return;
    const CGRect b = bounds();
    indicator_->setFrame(CGRectMake(button->frame().minX(), b.size.height - kIndicatorHeight,
                                    buttonWidth_, kIndicatorHeight));
}

void VNTabBar::updateScrollPosition(double fraction) {
    const CGRect b = bounds();
    // The fraction is of the whole row, not of one button: with four buttons 80 wide, 0.25 puts
    // the indicator under the second and 0.75 under the last. Negative values, as when dragging
    // before the first page, stop at 0.
    double x = static_cast<double>(buttons_.size()) * buttonWidth_ * fraction;
    if (x < 0) x = 0;
    indicator_->setFrame(CGRectMake(x, b.size.height - kIndicatorHeight, buttonWidth_, kIndicatorHeight));
    layoutSeparator();
}

void VNTabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items) {
    // Setting the same items again keeps the buttons and the current selection.
    if (items == items_) return;
    for (const auto& button : buttons_) button->removeFromSuperview();
    items_ = std::move(items);
    std::vector<std::shared_ptr<VNTabBarItem>> buttons;
    for (const auto& item : items_) {
        if (!item) continue;
        auto button = std::make_shared<VNTabBarItem>(item);
        button->titleLabel().setFont(font_);
        button->setImage(item->image(), UIControlStateNormal);
        button->setImage(item->selectedImage(), UIControlStateSelected);
        button->setTitle(item->title().empty() ? std::optional<std::string>() : item->title(),
                         UIControlStateNormal);
        // The image says what the page is; a page without one says it itself.
        std::string label = item->image() ? item->image()->accessibilityLabel() : std::string();
        if (label.empty()) label = item->accessibilityLabel();
        button->setAccessibilityLabel(label);
        button->setIsAccessibilityElement(true);
        // Acts as the finger lands, not when it lifts.
        button->addTarget(this,
                          [this](UIControl& sender, const UIEvent*) {
                              touchesButton(static_cast<VNTabBarItem&>(sender));
                          },
                          UIControlEventTouchDown);
        button->setTitleColor(tintColor(), UIControlStateSelected);
        button->setTitleColor(tintColor(), UIControlStateHighlighted);
        container_->addSubview(button);
        buttons.push_back(std::move(button));
    }
    indicator_->setBackgroundColor(tintColor());
    // The new buttons have no frames yet; the layout pass requested here gives them theirs and
    // then places the indicator again.
    setNeedsLayout();
    // Must come before the selection, which searches this list for the item's button.
    buttons_ = std::move(buttons);
    setSelectedItem(items_.empty() ? nullptr : items_.front());
}

void VNTabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item) {
    std::shared_ptr<UITabBarItem> current = selectedItem();
    std::shared_ptr<VNTabBarItem> button = buttonForItem(item.get());
    if (item != current || !item) {
        if (auto previous = buttonForItem(current.get())) previous->setSelected(false);
        if (!button) return;
        selectedItem_ = item;
        button->setSelected(true);
        layoutIndicatorUnder(button.get());
        return;
    }
    // Selecting the current item again only moves the indicator back under its button, for
    // instance after updateScrollPosition has shifted it.
    layoutIndicatorUnder(button.get());
}

void VNTabBar::touchesButton(VNTabBarItem& button) {
    // Keeps the bar alive to the end of the method, even if a delegate call drops the last other
    // reference to it.
    auto self = weak_from_this().lock();
    std::shared_ptr<UITabBarItem> item = button.item();
    if (!item) return;
    // Asked before anything changes, so a refusal leaves highlight and selection as they were.
    // With no delegate every item may be selected.
    if (delegate_ && !delegate_->shouldSelectItem(*this, *item)) return;
    button.setHighlighted(true);
    setSelectedItem(item);
    // Also sent when the touched item was already the selected one.
    if (delegate_) delegate_->didSelectItem(*this, *item);
}

void VNTabBar::changeTheme() {
    // The tint is set first because the indicator's colour below is read from it.
    setTintColor(UIColorVantle::tintColor());
    toolbar_->setBarTintColor(UIColorVantle::navigationBarColor());
    indicator_->setBackgroundColor(tintColor());
}

} // namespace vantle
