#pragma once
// An image view that plays a list of images in a loop, each for an equal
// share of the cycle, on the main run loop. The timer holds the view
// weakly: a view that goes away stops.

#include <RunLoop.h>
#include <UIImageView.h>

#include <memory>
#include <vector>

namespace vantle {

class VNAnimatedImageView : public UIImageView {
public:
    using UIImageView::UIImageView;
    ~VNAnimatedImageView() override;

    const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return images_; }
    // Shows the first at once; a running loop starts over with the new list.
    void setAnimationImages(std::vector<std::shared_ptr<UIImage>> images);
    // The whole cycle; none (0 or less) gives each image a tenth of a second.
    double animationDuration() const { return duration_; }
    void setAnimationDuration(double seconds);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_.isActive(); }
    std::size_t currentImageIndex() const { return index_; }

private:
    double frameSeconds() const;
    void advance();

    std::vector<std::shared_ptr<UIImage>> images_;
    double duration_ = 0;
    std::size_t index_ = 0;
    RunLoop::TaskHandle timer_;
};

} // namespace vantle
