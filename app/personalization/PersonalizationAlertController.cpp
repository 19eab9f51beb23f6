#include "PersonalizationAlertController.h"

#include <UIScreen.h>

#include <algorithm>

namespace vantle {

namespace {

constexpr double kMargin = 16;
constexpr double kButtonHeight = 44;
constexpr double kAlertWidth = 270;

UIColor buttonColour(PersonalizationAlertActionStyle style) {
    return style == PersonalizationAlertActionStyle::Destructive
               ? UIColor::redColor()
               : UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
}

} // namespace

PersonalizationAlertController::PersonalizationAlertController(std::optional<std::string> title,
                                                               std::optional<std::string> message,
                                                               PersonalizationAlertStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {}

void PersonalizationAlertController::addAction(PersonalizationAlertAction action) {
    actions_.push_back(std::move(action));
    // A sheet keeps its cancel action at the bottom, apart from the others.
    if (style_ == PersonalizationAlertStyle::ActionSheet)
        std::stable_partition(actions_.begin(), actions_.end(), [](const auto& a) {
            return a.style != PersonalizationAlertActionStyle::Cancel;
        });
}

void PersonalizationAlertController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    panel_ = std::make_shared<UIView>();
    panel_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    panel_->layer().setCornerRadius(style_ == PersonalizationAlertStyle::Alert ? 12 : 0);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setText(title_.value_or(""));
    titleLabel_->setHidden(!title_);
    messageLabel_ = std::make_shared<UILabel>();
    messageLabel_->setFont(UIFont::systemFontOfSize(13));
    messageLabel_->setTextAlignment(NSTextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_.value_or(""));
    messageLabel_->setHidden(!message_);
    panel_->addSubview(titleLabel_);
    panel_->addSubview(messageLabel_);
    for (const PersonalizationAlertAction& action : actions_) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTitle(action.title, UIControlStateNormal);
        button->setTitleColor(buttonColour(action.style), UIControlStateNormal);
        if (action.style == PersonalizationAlertActionStyle::Cancel)
            button->titleLabel().setFont(UIFont::boldSystemFontOfSize(17));
        button->setAccessibilityLabel(action.title);
        button->setIsAccessibilityElement(true);
        button->addTarget(
            this, [this, title = action.title](UIControl&, const UIEvent*) { chooseAction(title); },
            UIControlEventTouchUpInside);
        panel_->addSubview(button);
        buttons_.push_back(button);
    }
    root->addSubview(panel_);
    setView(root);
}

void PersonalizationAlertController::viewWillLayoutSubviews() {
    const CGRect b = view()->bounds();
    const bool sheet = style_ == PersonalizationAlertStyle::ActionSheet;
    const double width = sheet ? b.size.width : std::min(kAlertWidth, b.size.width - 2 * kMargin);
    const double textWidth = width - 2 * kMargin;
    double y = kMargin;
    if (title_) {
        titleLabel_->setFrame(CGRectMake(kMargin, y, textWidth, 22));
        y += 26;
    }
    if (message_) {
        const double height = std::max(
            20.0, messageLabel_->sizeThatFits(CGSizeMake(textWidth, 1000)).height);
        messageLabel_->setFrame(CGRectMake(kMargin, y, textWidth, height));
        y += height + 8;
    }
    for (const auto& button : buttons_) {
        button->setFrame(CGRectMake(0, y, width, kButtonHeight));
        y += kButtonHeight;
    }
    const double height = y + (sheet ? 8 : 0);
    panel_->setFrame(sheet ? CGRectMake(0, b.size.height - height, width, height)
                           : CGRectMake((b.size.width - width) / 2, (b.size.height - height) / 2,
                                        width, height));
}

void PersonalizationAlertController::chooseAction(const std::string& title) {
    if (chosen_) return;
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [&](const auto& action) { return action.title == title; });
    if (it == actions_.end()) return;
    chosen_ = true;
    std::function<void()> handler = it->handler;
    // Kept until the panel has gone, whatever the handler does to its presenter.
    auto self = shared_from_this();
    dismissViewControllerAnimated(true, [self] {});
    if (handler) handler();
}

} // namespace vantle
