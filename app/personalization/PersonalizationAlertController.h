#pragma once
// The personalization screen's messages and its confirmation: a panel with
// an optional title and message and one button per action, presented
// modally over the app. As an alert it stands in the middle of the screen;
// as an action sheet it rises from the bottom with the cancel action last.
// Choosing an action dismisses the panel and runs the action's handler,
// once; each button's accessibility label is its action's title.

#include <UIButton.h>
#include <UILabel.h>
#include <UIViewController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

enum class PersonalizationAlertStyle { Alert, ActionSheet };
enum class PersonalizationAlertActionStyle { Default, Cancel, Destructive };

struct PersonalizationAlertAction {
    std::string title;
    PersonalizationAlertActionStyle style = PersonalizationAlertActionStyle::Default;
    std::function<void()> handler;
};

class PersonalizationAlertController : public UIViewController {
public:
    PersonalizationAlertController(std::optional<std::string> title,
                                   std::optional<std::string> message,
                                   PersonalizationAlertStyle style);

    const std::optional<std::string>& alertTitle() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    PersonalizationAlertStyle preferredStyle() const { return style_; }
    void addAction(PersonalizationAlertAction action);
    const std::vector<PersonalizationAlertAction>& actions() const { return actions_; }

    // What tapping the action's button does; nothing after the first choice
    // or for a title no action has.
    void chooseAction(const std::string& title);

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    PersonalizationAlertStyle style_;
    std::vector<PersonalizationAlertAction> actions_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    bool chosen_ = false;
};

} // namespace vantle
