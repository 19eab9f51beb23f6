#pragma once
// The gesture cheat sheet: a page of the bundle that lists the keyboard's
// flicks, over the hidden field that raises the keyboard to try them on.
// Each time the user leaves it counts as a completed tutorial.

#include <ThemeManager.h>
#include <VNViewController.h>

#include <UITextView.h>
#include <UIWebView.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class CheatSheetViewController : public VNViewController,
                                 public ThemeManagerUpdateDelegate,
                                 public UITextViewDelegate,
                                 public UIWebViewDelegate {
public:
    std::optional<std::string> analyticsName() const override { return "Tutorial"; }
    std::shared_ptr<UIWebView> webView() const { return outlet<UIWebView>("webView"); }

    ~CheatSheetViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;
};

} // namespace vantle
