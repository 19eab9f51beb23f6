#pragma once
// A screen's button at the right end of the navigation bar (the language
// and dictionary screens' Edit / Done): the screen puts it in the bar as
// it appears and takes it out as it goes, since the bar is shared by every
// screen of the navigation stack. A screen outside a navigation controller
// shows none.

#include <UIButton.h>
#include <UIViewController.h>

#include <functional>
#include <memory>
#include <string>

namespace vantle {

class NavigationBarButton {
public:
    static constexpr double kWidth = 60;

    // The action gets the button (the sender).
    NavigationBarButton(std::string title, std::function<void(UIButton& sender)> action);
    ~NavigationBarButton();
    NavigationBarButton(const NavigationBarButton&) = delete;
    NavigationBarButton& operator=(const NavigationBarButton&) = delete;

    UIButton& button() const { return *button_; }
    const std::shared_ptr<UIButton>& sharedButton() const { return button_; }
    // The title, which is also what a screen reader calls the button.
    void setTitle(const std::string& title);
    std::string title() const { return button_->currentTitle(); }

    void attach(UIViewController& screen);
    void detach();

private:
    std::shared_ptr<UIButton> button_;
};

} // namespace vantle
