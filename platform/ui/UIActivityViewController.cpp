/*
 * Shows a panel at the foot of a dimmed view, with a summary of the items above a Share and a
 * Cancel button. Both choices end in finish: share first appends a record of the items to the log
 * and reports whether that worked, while cancel reports no destination. finish acts on its first
 * call only, dismissing the sheet and handing the completion to the dismissal.
 */
#include "UIActivityViewController.h"

#include <Clock.h>
#include <FileSystem.h>
#include <Json.h>
#include <Log.h>
#include <Paths.h>

#include <chrono>

namespace vantle {

UIActivityViewController::UIActivityViewController(std::vector<UIActivityItem> activityItems)
    : items_(std::move(activityItems)) {}

std::filesystem::path UIActivityViewController::shareLogFile() {
    return paths::logsDirectory() / "shares.jsonl";
}

void UIActivityViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    panel_ = std::make_shared<UIView>();
    panel_->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
    summary_ = std::make_shared<UILabel>();
    summary_->setTextAlignment(NSTextAlignment::Center);
    summary_->setNumberOfLines(2);
    summary_->setFont(UIFont::systemFontOfSize(13));
    std::string summary;
    for (const auto& item : items_) {
        if (!summary.empty()) summary += " + ";
        // Text wins when an item has both: the text "Hi" followed by a lone picture reads "Hi + an
        // image".
        summary += item.text ? *item.text : std::string("an image");
    }
    summary_->setText(summary.empty() ? std::string("Nothing to share") : summary);
    shareButton_ = UIButton::buttonWithType(UIButtonType::System);
    shareButton_->setTitle("Share", UIControlStateNormal);
    shareButton_->setAccessibilityLabel("Share");
    shareButton_->setIsAccessibilityElement(true);
    shareButton_->addTarget(this, [this](UIControl&, const UIEvent*) { share(); },
                            UIControlEventTouchUpInside);
    cancelButton_ = UIButton::buttonWithType(UIButtonType::System);
    cancelButton_->setTitle("Cancel", UIControlStateNormal);
    cancelButton_->setAccessibilityLabel("Cancel");
    cancelButton_->setIsAccessibilityElement(true);
    cancelButton_->addTarget(this, [this](UIControl&, const UIEvent*) { cancel(); },
                             UIControlEventTouchUpInside);
    panel_->addSubview(summary_);
    panel_->addSubview(shareButton_);
    panel_->addSubview(cancelButton_);
    root->addSubview(panel_);
    setView(root);
}

void UIActivityViewController::viewWillLayoutSubviews() {
    const CGRect b = view()->bounds();
    const double height = 150;
    // The panel is a strip along the bottom edge: in a view 480 high it starts at 330. The other
    // frames are relative to the panel, with the summary from 8 to 52, Share from 56 to 96 and
    // Cancel from 100 to 140.
    panel_->setFrame(CGRectMake(0, b.size.height - height, b.size.width, height));
    summary_->setFrame(CGRectMake(16, 8, b.size.width - 32, 44));
    shareButton_->setFrame(CGRectMake(16, 56, b.size.width - 32, 40));
    cancelButton_->setFrame(CGRectMake(16, 100, b.size.width - 32, 40));
}

void UIActivityViewController::share() {
    Array items;
    for (const auto& item : items_) {
        // An item with both a text and an image adds two entries to the record; one with neither
        // adds none.
        if (item.text) items.push_back(Dictionary{{"text", *item.text}});
        // Only the image's size is logged, cut to whole numbers: a width of 99.5 is written as 99.
        if (item.image)
            items.push_back(Dictionary{
                {"image", Dictionary{{"width", static_cast<std::int64_t>(item.image->size().width)},
                                     {"height", static_cast<std::int64_t>(item.image->size().height)}}}});
    }
    const double now = std::chrono::duration<double>(
                           Clock::current()->wallNow().time_since_epoch())
                           .count();
    const Value record = Dictionary{{"time", now}, {"items", items}};
    if (MaybeError error = fs::appendLine(shareLogFile(), json::serialize(record), 1024 * 1024)) {
        log(LogLevel::Warning, "ui", "the share could not be logged: " + error->description);
        // A failed write still closes the sheet; the completion gets the log as the destination,
        // with completed false.
        finish(UIActivityTypeShareLog, false);
        return;
    }
    finish(UIActivityTypeShareLog, true);
}

void UIActivityViewController::cancel() {
    finish(std::nullopt, false);
}

void UIActivityViewController::finish(const std::optional<std::string>& activityType, bool completed) {
    if (finished_) return;
    // Set before the dismissal begins, so that a second tap while the sheet is going cannot report
    // twice.
    finished_ = true;
    // The closure holds the controller, which therefore lives until the dismissal lets go of the
    // closure. The handler is copied, so replacing completionWithItemsHandler later does not
    // change which one is called.
    auto self = shared_from_this();
    Completion completion = completionWithItemsHandler;
    dismissViewControllerAnimated(true, [self, completion, activityType, completed] {
        if (completion) completion(activityType, completed);
    });
}

} // namespace vantle
