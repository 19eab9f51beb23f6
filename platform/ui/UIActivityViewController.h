#pragma once
// The share sheet. Nothing on this system shares to other apps, so the
// sheet offers one destination of its own — a log of shares, one JSON line
// each in the logs folder ("shares.jsonl") — beside Cancel. Its completion
// says which destination was chosen (none on cancel) and whether the share
// went through. Shown modally; on a pad it remembers the rectangle it would
// point from.

#include "UIButton.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UIViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

inline constexpr const char* UIActivityTypePostToFacebook = "com.apple.UIKit.activity.PostToFacebook";
inline constexpr const char* UIActivityTypePostToTwitter = "com.apple.UIKit.activity.PostToTwitter";
inline constexpr const char* UIActivityTypeMessage = "com.apple.UIKit.activity.Message";
inline constexpr const char* UIActivityTypeMail = "com.apple.UIKit.activity.Mail";
inline constexpr const char* UIActivityTypePrint = "com.apple.UIKit.activity.Print";
inline constexpr const char* UIActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline constexpr const char* UIActivityTypeAssignToContact = "com.apple.UIKit.activity.AssignToContact";
inline constexpr const char* UIActivityTypeSaveToCameraRoll = "com.apple.UIKit.activity.SaveToCameraRoll";
inline constexpr const char* UIActivityTypeAddToReadingList = "com.apple.UIKit.activity.AddToReadingList";
inline constexpr const char* UIActivityTypePostToFlickr = "com.apple.UIKit.activity.PostToFlickr";
inline constexpr const char* UIActivityTypePostToVimeo = "com.apple.UIKit.activity.PostToVimeo";
inline constexpr const char* UIActivityTypePostToTencentWeibo = "com.apple.UIKit.activity.TencentWeibo";
inline constexpr const char* UIActivityTypeAirDrop = "com.apple.UIKit.activity.AirDrop";
// This system's own destination: the log of shares.
inline constexpr const char* UIActivityTypeShareLog = "com.vantle.activity.ShareLog";

struct UIActivityItem {
    std::optional<std::string> text;
    std::shared_ptr<UIImage> image;
};

class UIActivityViewController : public UIViewController {
public:
    using Completion = std::function<void(const std::optional<std::string>& activityType, bool completed)>;

    explicit UIActivityViewController(std::vector<UIActivityItem> activityItems);

    const std::vector<UIActivityItem>& activityItems() const { return items_; }
    const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }
    void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
    Completion completionWithItemsHandler;
    // Where a pad's popover would point from, in the presenter's view.
    std::optional<CGRect> popoverSourceRect;

    // The log's file.
    static std::filesystem::path shareLogFile();

    // The sheet's two choices (its buttons do the same).
    void share();
    void cancel();

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void finish(const std::optional<std::string>& activityType, bool completed);

    std::vector<UIActivityItem> items_;
    std::vector<std::string> excluded_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> summary_;
    std::shared_ptr<UIButton> shareButton_;
    std::shared_ptr<UIButton> cancelButton_;
    bool finished_ = false;
};

} // namespace vantle
