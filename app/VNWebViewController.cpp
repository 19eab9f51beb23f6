#include "VNWebViewController.h"

#include <Sharing.h>
#include <UIActivityViewController.h>
#include <UIApplication.h>
#include <UIColorVantle.h>
#include <UIURLOpener.h>

namespace vantle {

namespace {

// Opens the page's address (the share sheet's one text item) elsewhere.
class OpenInBrowserActivity final : public UIActivity {
public:
    // The other browser is reached through a scheme of its own in place of
    // "http" (with an "s" for "https"); none: the system's browser, the
    // address as it is.
    OpenInBrowserActivity(std::string type, std::string title, std::string ownScheme)
        : type_(std::move(type)), title_(std::move(title)), scheme_(std::move(ownScheme)) {}

    std::string activityType() const override { return type_; }
    std::string activityTitle() const override { return title_; }
    bool canPerformWithActivityItems(const std::vector<UIActivityItem>& items) const override {
        const auto url = address(items);
        return url && UIApplication::sharedApplication().canOpenURL(*url);
    }
    bool performWithActivityItems(const std::vector<UIActivityItem>& items) override {
        const auto url = address(items);
        return url && UIApplication::sharedApplication().openURL(*url);
    }

private:
    std::optional<std::string> address(const std::vector<UIActivityItem>& items) const {
        for (const auto& item : items) {
            if (!item.text) continue;
            const std::string scheme = urlScheme(*item.text);
            if (scheme != "http" && scheme != "https") continue;
            if (scheme_.empty()) return *item.text;
            return scheme_ + (scheme == "https" ? "s" : "") + item.text->substr(scheme.size());
        }
        return std::nullopt;
    }

    std::string type_;
    std::string title_;
    std::string scheme_;
};

} // namespace

std::vector<std::shared_ptr<UIActivity>> VNWebViewController::browserActivities() {
    return {std::make_shared<OpenInBrowserActivity>("com.vantle.activity.OpenInBrowser", "Open in Browser", ""),
            std::make_shared<OpenInBrowserActivity>("com.vantle.activity.OpenInChrome", "Open in Chrome",
                                                    "googlechrome")};
}

void VNWebViewController::updateToolbarItems() {
    WebBrowserViewController::updateToolbarItems();
    actionButton().setEnabled(true);
    for (UIButton* button : {&backButton(), &forwardButton(), &refreshButton(), &stopButton(), &actionButton()})
        button->setTintColor(UIColorVantle::vantleColor());
}

void VNWebViewController::actionButtonTapped() {
    auto sheet = std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{{URL(), nullptr}},
                                                            browserActivities());
    sheet->setExcludedActivityTypes(UIViewControllerSharing::excludedActivityTypes());
    presentViewController(sheet, true);
}

} // namespace vantle
