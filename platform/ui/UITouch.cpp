/*
 * Keeps a finger's location in window coordinates and converts it on request, and filters the
 * attached recognizers down to those still taking part.
 */
#include "UITouch.h"

#include "UIGestureRecognizer.h"
#include "UIView.h"
#include "UIWindow.h"

namespace vantle {

UITouch::UITouch(const std::shared_ptr<UIWindow>& window, CGPoint locationInWindow,
                 double timestamp)
    : window_(window), location_(locationInWindow), previousLocation_(locationInWindow),
      timestamp_(timestamp) {}

UITouch::~UITouch() = default;

// The touch does not keep its window alive: the result is null once the window is gone, and
// callers must not store it.
UIWindow* UITouch::window() const {
    return window_.lock().get();
}

CGPoint UITouch::locationInView(const UIView* view) const {
    if (!view) return location_;
    return view->convertPointFromView(location_, window());
}

CGPoint UITouch::previousLocationInView(const UIView* view) const {
    if (!view) return previousLocation_;
    return view->convertPointFromView(previousLocation_, window());
}

void UITouch::moveTo(CGPoint locationInWindow) {
    // Must come first, or the former location would be lost.
    previousLocation_ = location_;
    location_ = locationInWindow;
}

// A recognizer whose generation has moved on from the recorded one no longer counts, nor does one
// without a view.
bool UITouch::isLive(const Attachment& attachment) const {
    const UIGestureRecognizer& recognizer = *attachment.recognizer;
    return recognizer.generation_ == attachment.generation && recognizer.view() != nullptr;
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UITouch::gestureRecognizers() const {
    std::vector<std::shared_ptr<UIGestureRecognizer>> live;
    for (const Attachment& attachment : recognizers_)
        if (isLive(attachment)) live.push_back(attachment.recognizer);
    return live;
}

std::shared_ptr<void> UITouch::associatedObject(const void* key) const {
    auto it = associated_.find(key);
    return it == associated_.end() ? nullptr : it->second;
}

void UITouch::setAssociatedObject(const void* key, std::shared_ptr<void> value) {
    // Storing null erases the entry, so emptied slots do not pile up in the map.
    if (value)
        associated_[key] = std::move(value);
    else
        associated_.erase(key);
}

} // namespace vantle
