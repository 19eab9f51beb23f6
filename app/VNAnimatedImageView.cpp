/*
 * Steps through a list of images with a repeating timer, whose handle doubles as the record of
 * whether the view is playing. The interval is fixed when the timer is scheduled, so a new list or
 * duration has to stop and restart a running one.
 */
#include "VNAnimatedImageView.h"

#include <UISeconds.h>

namespace vantle {

namespace {
constexpr double kDefaultFrameSeconds = 0.1;
} // namespace

VNAnimatedImageView::~VNAnimatedImageView() {
    timer_.cancel();
}

void VNAnimatedImageView::setAnimationImages(std::vector<std::shared_ptr<UIImage>> images) {
    images_ = std::move(images);
    index_ = 0;
    setImage(images_.empty() ? nullptr : images_.front());
    if (isAnimating()) {
        stopAnimating();
        startAnimating();
    }
}

void VNAnimatedImageView::setAnimationDuration(double seconds) {
    duration_ = seconds;
    if (isAnimating()) {
        stopAnimating();
        startAnimating();
    }
}

double VNAnimatedImageView::frameSeconds() const {
    if (duration_ <= 0 || images_.empty()) return kDefaultFrameSeconds;
    // A 2 second cycle over 4 images shows each for 0.5 seconds.
    return duration_ / static_cast<double>(images_.size());
}

void VNAnimatedImageView::startAnimating() {
    // With fewer than two images there is nothing to alternate, so a restart after such a list
    // leaves the view stopped.
    if (isAnimating() || images_.size() < 2) return;
    std::weak_ptr<UIView> weak = weak_from_this();
    timer_ = RunLoop::main().scheduleTimer(durationFromSeconds(frameSeconds()), true, [weak] {
        if (auto view = std::static_pointer_cast<VNAnimatedImageView>(weak.lock())) view->advance();
    });
}

void VNAnimatedImageView::stopAnimating() {
    timer_.cancel();
}

void VNAnimatedImageView::advance() {
    if (images_.empty()) return;
    index_ = (index_ + 1) % images_.size();
    setImage(images_[index_]);
}

} // namespace vantle
