#pragma once
// The app's in-app browser: the toolbar's buttons in the app's accent
// colour, the action button always on, offering the page's address on the
// share sheet with two more ways out: the system's browser, and the other
// browser when one here serves its own addresses.

#include <UIActivity.h>
#include <WebBrowserViewController.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle {

class VNWebViewController : public WebBrowserViewController {
public:
    using WebBrowserViewController::WebBrowserViewController;

    // The two activities the share sheet adds, in order.
    static std::vector<std::shared_ptr<UIActivity>> browserActivities();

    void updateToolbarItems() override;
    void actionButtonTapped() override;
};

} // namespace vantle
