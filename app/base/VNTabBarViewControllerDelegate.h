#pragma once
// What the tab container asks of its pages, and how a page finds its
// container. Every operation is optional: a page overrides those it has.
// The container calls didGainFocus and setOverlayView; the pages call
// makeOverlayViewVisible and hideOverlayView themselves.

#include <UIView.h>
#include <UIViewController.h>

#include <memory>

namespace vantle {

class VNTabBarViewControllerDelegate {
public:
    virtual ~VNTabBarViewControllerDelegate() = default;
    // The page is (focus) or is not the selected page now.
    virtual void didGainFocus(UIViewController& controller, bool focus) {
        (void)controller;
        (void)focus;
    }
    // A page that takes a full-access overlay answers true here and is then
    // handed one of its own through setOverlayView.
    virtual bool wantsOverlayView() const { return false; }
    virtual void setOverlayView(std::shared_ptr<UIView> view) { (void)view; }
    virtual void makeOverlayViewVisible() {}
    virtual void hideOverlayView() {}
};

// The container a page belongs to, kept on the page without owning it: the
// tab container (VNTabBarViewController, which also takes the tutorial's
// TutorialViewControllerDelegate calls), or none.
class VNTabBarViewControllerAdditions {
public:
    VNTabBarViewControllerAdditions() = delete;
    static std::shared_ptr<UIViewController> vantleTabBarViewController(const UIViewController& page);
    static void setVantleTabBarViewController(UIViewController& page,
                                              const std::shared_ptr<UIViewController>& container);
};

} // namespace vantle
