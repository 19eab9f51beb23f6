/*
 * Plays a numbered series of bundled images in an endless-looking tutorial and listens for app
 * activations to see whether its task is done. Outlets are kept as weak references as they
 * connect, and each use locks them first, so a scene lacking one of the views skips that step. The
 * observer added on load is removed in the destructor.
 */
#include "SettingsTutorialViewController.h"

#include <VantleExtensionSetupStatus.h>

#include <Log.h>
#include <UIApplication.h>
#include <UIGestureRecognizer.h>
#include <UINavigationController.h>

namespace vantle {

SettingsTutorialViewController::~SettingsTutorialViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SettingsTutorialViewController::connectOutlet(std::string_view name,
                                                   const std::shared_ptr<UIView>& view) {
    VNViewController::connectOutlet(name, view);
    // A view of another type leaves the reference empty, and the steps that need it are then
    // passed over.
    if (name == "imageView") imageView_ = std::dynamic_pointer_cast<VNAnimatedImageView>(view);
    if (name == "scrollView") scrollView_ = std::dynamic_pointer_cast<UIScrollView>(view);
    if (name == "containerView") containerView_ = view;
    if (name == "shadowView") shadowView_ = view;
}

void SettingsTutorialViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    if (UINavigationController* navigation = navigationController())
        if (UIGestureRecognizer* pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(false);
    if (auto frames = imageView_.lock()) {
        std::vector<std::shared_ptr<UIImage>> images;
        for (int i = 1;; ++i) {
            std::shared_ptr<UIImage> image = UIImage::imageNamed(kFramePrefix + std::to_string(i));
            if (!image) break;
            images.push_back(std::move(image));
        }
        // The duration covers the whole loop, so it grows with the frame count: 4 frames at 1.5 s
        // make 6 s. It must be computed before the next line, which moves the vector away.
        frames->setAnimationDuration(kFrameSeconds * static_cast<double>(images.size()));
        frames->setAnimationImages(std::move(images));
        frames->startAnimating();
    }
    // The handler holds only a weak reference, so the observer does not keep the tutorial alive.
    std::weak_ptr<UIViewController> weak = shared_from_this();
    NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationDidBecomeActiveNotification, [weak](const Notification&) {
            if (auto me = std::static_pointer_cast<SettingsTutorialViewController>(weak.lock()))
                me->viewIsActive();
        });
}

void SettingsTutorialViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    // Hidden only while the tutorial shows; viewWillDisappear brings the bar back.
    UIApplication::sharedApplication().setStatusBarHidden(true);
}

void SettingsTutorialViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication().setStatusBarHidden(false);
}

void SettingsTutorialViewController::viewDidLayoutSubviews() {
    VNViewController::viewDidLayoutSubviews();
    // Done after each layout pass, when the container has its current size, so the scrollable area
    // follows it.
    if (auto scroll = scrollView_.lock())
        if (auto container = containerView_.lock()) scroll->setContentSize(container->bounds().size);
}

// Runs at each activation and leaves the tutorial open as long as the keyboard is not yet added.
void SettingsTutorialViewController::viewIsActive() {
    const bool added = VantleExtensionSetupStatus::isAddedToSettings();
    log(LogLevel::Info, "tutorial", std::string("viewIsActive / isAddedToSettings ") + (added ? "YES" : "NO"));
    if (added) dismissViewControllerAnimated(true);
}

} // namespace vantle
