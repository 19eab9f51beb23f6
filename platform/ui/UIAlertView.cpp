/*
 * Builds an alert as a dimming view with a centred panel, and keeps a list of the alerts that were
 * shown. show adds the alert to the key window and to the list; a tap goes to buttonTapped, which
 * dismisses the alert before it tells the delegate and then onButton. The list holds weak
 * pointers, so it keeps no alert alive. Both show and buttonTapped use shared_from_this, so an
 * alert must be owned by a shared_ptr.
 */
#include "UIAlertView.h"

#include "UIApplication.h"
#include "UIWindow.h"

#include <Log.h>

#include <algorithm>

namespace vantle {

namespace {

constexpr double kPanelWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kPadding = 16;

// Created on first use and shared by all alerts, in the order they were shown.
std::vector<std::weak_ptr<UIAlertView>>& shownAlerts() {
    static std::vector<std::weak_ptr<UIAlertView>> alerts;
    return alerts;
}

} // namespace

UIAlertView::UIAlertView(std::string title, std::string message, UIAlertViewDelegate* delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate),
      hasCancel_(cancelButtonTitle.has_value()), panel_(std::make_shared<UIView>()),
      titleLabel_(std::make_shared<UILabel>()), messageLabel_(std::make_shared<UILabel>()) {
    // The cancel title must go in first, since cancelButtonIndex is a fixed 0. With a cancel title
    // and two others the indices are 0, 1 and 2; without one, the others start at 0.
    if (cancelButtonTitle) buttonTitles_.push_back(std::move(*cancelButtonTitle));
    for (std::string& other : otherButtonTitles) buttonTitles_.push_back(std::move(other));
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    panel_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    panel_->layer().setCornerRadius(12);
    panel_->setClipsToBounds(true);
    titleLabel_->setText(title_);
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setAccessibilityLabel(title_);
    messageLabel_->setText(message_);
    messageLabel_->setFont(UIFont::systemFontOfSize(13));
    messageLabel_->setTextAlignment(NSTextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setAccessibilityLabel(message_);
    panel_->addSubview(titleLabel_);
    panel_->addSubview(messageLabel_);
    for (std::size_t i = 0; i < buttonTitles_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTitle(buttonTitles_[i], UIControlStateNormal);
        // Index 0 is an ordinary button when there is no cancel title, so both conditions are
        // needed.
        if (hasCancel_ && i == 0) button->titleLabel().setFont(UIFont::boldSystemFontOfSize(17));
        button->setAccessibilityLabel(buttonTitles_[i]);
        button->setIsAccessibilityElement(true);
        // Each closure captures its own copy, so a button keeps reporting its place after the loop
        // has moved on.
        const int index = static_cast<int>(i);
        button->addTarget(this, [this, index](UIControl&, const UIEvent*) { buttonTapped(index); },
                          UIControlEventTouchUpInside);
        panel_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    addSubview(panel_);
}

UIAlertView::~UIAlertView() = default;

std::string UIAlertView::buttonTitleAtIndex(int index) const {
    // Out of range gives an empty string, and so does the -1 that cancelButtonIndex returns when
    // there is no cancel button.
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void UIAlertView::show() {
    // While the alert has a superview a second call does nothing, which keeps it from being listed
    // twice.
    if (isVisible()) return;
    UIWindow* window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        log(LogLevel::Warning, "ui", "an alert \"" + title_ + "\" has no window to show in");
        return;
    }
    setFrame(window->bounds());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window->addSubview(shared_from_this());
    auto& alerts = shownAlerts();
    alerts.push_back(std::static_pointer_cast<UIAlertView>(shared_from_this()));
    setNeedsLayout();
}

// Neither argument has an effect. Called directly, this tells neither the delegate nor onButton;
// that is left to buttonTapped.
void UIAlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    (void)buttonIndex;
    (void)animated;
    auto& alerts = shownAlerts();
    // Entries whose alert no longer exists are dropped along with this one.
    alerts.erase(std::remove_if(alerts.begin(), alerts.end(),
                                [this](const std::weak_ptr<UIAlertView>& a) {
                                    auto alert = a.lock();
                                    return !alert || alert.get() == this;
                                }),
                 alerts.end());
    removeFromSuperview();
}

void UIAlertView::buttonTapped(int index) {
    // The window lets go of the alert as it goes; it lives until the
    // delegate has heard.
    auto self = std::static_pointer_cast<UIAlertView>(shared_from_this());
    // The alert is already off the window when the delegate hears, so the delegate may show
    // another, or this one again.
    dismissWithClickedButtonIndex(index, true);
    if (delegate_) delegate_->clickedButtonAtIndex(*this, index);
    if (onButton) onButton(index);
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlertViews() {
    std::vector<std::shared_ptr<UIAlertView>> out;
    // Being listed is not enough: an alert removed from its window without a dismissal is still in
    // the list, so the superview is checked too.
    for (const auto& weak : shownAlerts())
        if (auto alert = weak.lock(); alert && alert->isVisible()) out.push_back(alert);
    return out;
}

void UIAlertView::layoutSubviews() {
    const CGRect b = bounds();
    // 270 less 16 on either side leaves 238 for the text.
    const double inner = kPanelWidth - 2 * kPadding;
    const double titleHeight = titleLabel_->sizeThatFits(CGSizeMake(inner, 1000)).height;
    // An empty message takes no height, but the gaps above and below it remain.
    const double messageHeight =
        message_.empty() ? 0 : messageLabel_->sizeThatFits(CGSizeMake(inner, 1000)).height;
    // y runs down the panel. With a title 20 high and a message 30 high, the title sits at 16, the
    // message at 40 and the buttons at 86.
    double y = kPadding;
    titleLabel_->setFrame(CGRectMake(kPadding, y, inner, titleHeight));
    y += titleHeight + 4;
    messageLabel_->setFrame(CGRectMake(kPadding, y, inner, messageHeight));
    y += messageHeight + kPadding;
    // Two buttons share a row; more stack.
    const bool sideBySide = buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Two buttons are 135 wide each, the second starting at 135; otherwise each takes the full
        // width, 44 below the one before.
        if (sideBySide)
            buttons_[i]->setFrame(CGRectMake(i * kPanelWidth / 2, y, kPanelWidth / 2, kButtonHeight));
        else
            buttons_[i]->setFrame(CGRectMake(0, y + i * kButtonHeight, kPanelWidth, kButtonHeight));
    }
    const double buttonsHeight =
        sideBySide ? kButtonHeight : kButtonHeight * static_cast<double>(buttons_.size());
    const double height = y + buttonsHeight;
    // Placed last because centring needs the full height: 86 plus one row of 44 is 130, which
    // starts at 175 in a window 480 high.
    panel_->setFrame(CGRectMake((b.size.width - kPanelWidth) / 2, (b.size.height - height) / 2,
                                kPanelWidth, height));
}

} // namespace vantle
