#pragma once
// An alert: a title, a message and one or more buttons in a panel over the
// whole key window, which dims what is behind it. It stands above every
// screen without taking part in their presentation (the screen under it
// neither disappears nor reappears). A tap on a button dismisses the alert
// and then tells the delegate which one it was (0: the cancel button, when
// there is one; the others follow in order). The window holds the alert
// while it shows.

#include "UIButton.h"
#include "UILabel.h"
#include "UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) {
        (void)alertView;
        (void)buttonIndex;
    }
};

class UIAlertView : public UIView {
public:
    // The delegate is not owned (and may be null).
    UIAlertView(std::string title, std::string message, UIAlertViewDelegate* delegate,
                std::optional<std::string> cancelButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~UIAlertView() override;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    UIAlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UIAlertViewDelegate* delegate) { delegate_ = delegate; }
    // Also told of the tap, after the delegate.
    std::function<void(int buttonIndex)> onButton;

    // Over the key window; nothing when there is none (logged).
    void show();
    bool isVisible() const { return superview() != nullptr; }
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The alerts on screen, oldest first.
    static std::vector<std::shared_ptr<UIAlertView>> visibleAlertViews();

    void layoutSubviews() override;

private:
    void buttonTapped(int index);

    std::string title_;
    std::string message_;
    UIAlertViewDelegate* delegate_;
    bool hasCancel_;
    std::vector<std::string> buttonTitles_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};

} // namespace vantle
