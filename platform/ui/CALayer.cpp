/*
 * Holds a layer's state, its place in the tree and its running animations. Setters store the new
 * value at once and count the change; willChangeProperty also adds an animation when a transaction
 * frame is open and allows it. Each added animation is copied, joined to the groups of all open
 * frames and given a task on the main run loop. It reports to those groups through animationEnded
 * at its end, or through stop when it is removed, replaced or its layer dies.
 */
#include "CALayer.h"

#include "CATransaction.h"
#include "CGContext.h"
#include "UISeconds.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace vantle {

namespace {
// One count for all layers: two differing readings say that some layer changed, not which.
std::atomic<std::uint64_t> changes{0};
} // namespace

std::shared_ptr<CALayer> CALayer::layer() {
    return std::make_shared<CALayer>();
}

CALayer::~CALayer() {
    // A child held elsewhere outlives this layer, and its plain pointer back would dangle.
    for (auto& child : sublayers_) child->superlayer_ = nullptr;
    // Whoever waits for these animations hears that they stopped short.
    auto running = std::move(animations_);
    for (auto& r : running) stop(std::move(r), false);
    markChanged();
}

std::uint64_t CALayer::changeCount() {
    return changes.load();
}

void CALayer::markChanged() {
    changes.fetch_add(1);
}

void CALayer::willChangeProperty(const char* keyPath, CAAnimationValue from,
                                 CAAnimationValue to) {
    markChanged();
    const auto& frames = vantle::ca::openFrames();
    if (frames.empty()) return;
    // Only the innermost frame decides: one with a duration of 0 stops the animation even inside
    // an animated outer frame.
    const auto& frame = frames.back();
    if (frame.disableActions || frame.duration <= 0) return;
    auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(frame.duration);
    animation->setTimingFunction(frame.timing);
    if (frame.delay > 0) {
        animation->setBeginTime(CACurrentMediaTime() + frame.delay);
        // Until it begins, the layer shows the value it had.
        animation->setFillMode(CAFillMode::Backwards);
    }
    // The property's name is the key, so a second change replaces the animation still running for
    // the first, which then reports finished as false.
    addAnimation(animation, keyPath);
}

// --- Geometry -------------------------------------------------------------

CGRect CALayer::frame() const {
    // With size 100 by 50, a centred anchor, no transform and position (60, 40), the local
    // rectangle starts at (-50, -25) and the frame at (10, 15). Under a rotation the result is the
    // box around the turned rectangle.
    CGRect local = CGRectMake(-anchorPoint_.x * bounds_.size.width,
                              -anchorPoint_.y * bounds_.size.height, bounds_.size.width,
                              bounds_.size.height);
    CGRect r = CGRectApplyAffineTransform(local, transform_);
    r.origin.x += position_.x;
    r.origin.y += position_.y;
    return r;
}

void CALayer::setFrame(CGRect frame) {
    // As on the platform, a frame set under a transform other than the
    // identity places the untransformed bounds.
    CGRect bounds = bounds_;
    // The bounds origin stays, so a scrolled layer keeps its scroll. A frame of (10, 15, 100, 50)
    // with a centred anchor gives position (60, 40).
    bounds.size = frame.size;
    setBounds(bounds);
    setPosition(CGPointMake(frame.origin.x + anchorPoint_.x * frame.size.width,
                            frame.origin.y + anchorPoint_.y * frame.size.height));
}

void CALayer::setBounds(CGRect bounds) {
    changeProperty(bounds_, bounds, "bounds");
}

void CALayer::setPosition(CGPoint position) {
    changeProperty(position_, position, "position");
}

void CALayer::setAnchorPoint(CGPoint anchorPoint) {
    changeProperty(anchorPoint_, anchorPoint, "anchorPoint");
}

void CALayer::setAffineTransform(CGAffineTransform transform) {
    changeProperty(transform_, transform, "transform");
}

CGPoint CALayer::convertPointToSuperlayer(CGPoint point) const {
    // Follows the order ViewRenderer draws in: out of the bounds origin, about the anchor, then to
    // the position.
    CGPoint local{point.x - bounds_.origin.x - anchorPoint_.x * bounds_.size.width,
                  point.y - bounds_.origin.y - anchorPoint_.y * bounds_.size.height};
    CGPoint p = CGPointApplyAffineTransform(local, transform_);
    return {p.x + position_.x, p.y + position_.y};
}

// --- Appearance -----------------------------------------------------------

void CALayer::setBackgroundColor(std::optional<UIColor> color) {
    // Colours are compared only when both are present; no colour and a clear colour count as
    // different values.
    if (backgroundColor_.has_value() == color.has_value() &&
        (!color || *color == *backgroundColor_))
        return;
    // Called before the assignment, while the old value is still there to be recorded.
    willChangeProperty("backgroundColor", CAAnimationValueOf(backgroundColor_),
                       CAAnimationValueOf(color));
    backgroundColor_ = color;
}

void CALayer::setCornerRadius(double radius) {
    changeProperty(cornerRadius_, std::max(radius, 0.0), "cornerRadius");
}

void CALayer::setBorderWidth(double width) {
    changeProperty(borderWidth_, std::max(width, 0.0), "borderWidth");
}

void CALayer::setBorderColor(UIColor color) {
    changeProperty(borderColor_, color, "borderColor");
}

void CALayer::setShadowColor(UIColor color) {
    changeProperty(shadowColor_, color, "shadowColor");
}

void CALayer::setShadowOpacity(double opacity) {
    changeProperty(shadowOpacity_, std::clamp(opacity, 0.0, 1.0), "shadowOpacity");
}

void CALayer::setShadowOffset(CGSize offset) {
    changeProperty(shadowOffset_, offset, "shadowOffset");
}

void CALayer::setShadowRadius(double radius) {
    changeProperty(shadowRadius_, std::max(radius, 0.0), "shadowRadius");
}

void CALayer::setOpacity(double opacity) {
    changeProperty(opacity_, std::clamp(opacity, 0.0, 1.0), "opacity");
}

void CALayer::setHidden(bool hidden) {
    // Hiding only marks the change and bypasses willChangeProperty, so it switches at once even
    // inside an animated transaction.
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    markChanged();
}

void CALayer::setMasksToBounds(bool masks) {
    if (masksToBounds_ == masks) return;
    masksToBounds_ = masks;
    markChanged();
}

void CALayer::setContents(std::shared_ptr<UIImage> image) {
    if (contents_ == image) return;
    contents_ = std::move(image);
    markChanged();
}

void CALayer::setContentsGravity(CALayerContentsGravity gravity) {
    if (contentsGravity_ == gravity) return;
    contentsGravity_ = gravity;
    markChanged();
}

void CALayer::setMask(std::shared_ptr<CALayer> mask) {
    if (mask_ == mask) return;
    // The mask leaves any tree it was in, and its superlayer_ is not set to this layer, so
    // removeFromSuperlayer does not take a mask off.
    if (mask) mask->removeFromSuperlayer();
    mask_ = std::move(mask);
    markChanged();
}

// --- Tree -------------------------------------------------------------------

void CALayer::detach(CALayer& child) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                           [&](const auto& l) { return l.get() == &child; });
    if (it == sublayers_.end()) return;
    // Cleared before the erase, which may drop the last reference to the child.
    child.superlayer_ = nullptr;
    sublayers_.erase(it);
    markChanged();
}

void CALayer::insertSublayer(std::shared_ptr<CALayer> layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Removing it from here first shifts the places after it.
    if (layer->superlayer_ == this) {
        // The index counts places before the removal: for A to index 2 in [A, B, C] it becomes 1,
        // and after the removal [B, C] turns into [B, A, C].
        auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
        if (it != sublayers_.end() && static_cast<std::size_t>(it - sublayers_.begin()) < index)
            --index;
    }
    layer->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    markChanged();
}

void CALayer::addSublayer(std::shared_ptr<CALayer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

void CALayer::insertSublayerBelow(std::shared_ptr<CALayer> layer, const CALayer* sibling) {
    // An unknown sibling puts the layer at the back, index 0; insertSublayerAbove puts it at the
    // front instead.
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                           [&](const auto& l) { return l.get() == sibling; });
    insertSublayer(std::move(layer), it == sublayers_.end()
                                         ? 0
                                         : static_cast<std::size_t>(it - sublayers_.begin()));
}

void CALayer::insertSublayerAbove(std::shared_ptr<CALayer> layer, const CALayer* sibling) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                           [&](const auto& l) { return l.get() == sibling; });
    insertSublayer(std::move(layer), it == sublayers_.end()
                                         ? sublayers_.size()
                                         : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

void CALayer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // The caller may hold the last reference only through the tree.
    auto keep = shared_from_this();
    superlayer_->detach(*this);
}

// --- Content ----------------------------------------------------------------

void CALayer::setNeedsDisplay() {
    markChanged();
}

void CALayer::drawInContext(CGContext& context) {
    if (delegate_) delegate_->drawLayer(*this, context);
}

// --- Animations ---------------------------------------------------------------

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, std::string key) {
    if (!animation) return;
    // Keeps keys unique: the animation that held this key is stopped as unfinished first.
    removeAnimationForKey(key);
    // The defaults below are filled in on a copy, so the caller's animation keeps its own times
    // and can be added again.
    auto copy = animation->copy();
    const double now = CACurrentMediaTime();
    if (copy->duration() <= 0) copy->setDuration(CAAnimation::kDefaultDuration);
    if (copy->beginTime() <= 0) copy->setBeginTime(now);
    // At now = 10 an animation without times runs from 10 to 10.25. One begun at 9 for 0.5 seconds
    // has ended already, so its task gets a delay of 0.
    const double end = copy->beginTime() + copy->duration();

    Running running;
    running.key = key;
    running.animation = copy;
    // Innermost first, so an inner group completes before the groups
    // around it.
    const auto& frames = vantle::ca::openFrames();
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        frame->group->animationAdded();
        running.groups.push_back(frame->group);
    }
    // Weak references: the pending task must not keep the layer or the animation alive.
    std::weak_ptr<CALayer> self = weak_from_this();
    std::weak_ptr<CAAnimation> which = copy;
    running.end = vantle::RunLoop::main().postAfter(
        durationFromSeconds(std::max(end - now, 0.0)),
        [self, which] {
            auto layer = self.lock();
            auto animation = which.lock();
            if (layer && animation) layer->animationEnded(animation);
        });

    CAAnimationRecord record;
    record.layer = self;
    record.key = key;
    if (auto* basic = dynamic_cast<const CABasicAnimation*>(copy.get())) {
        record.keyPath = basic->keyPath();
        record.fromValue = basic->fromValue();
        record.toValue = basic->toValue();
    }
    record.duration = copy->duration();
    record.delay = std::max(copy->beginTime() - now, 0.0);
    record.timingFunction = copy->timingFunction();
    record.addedAt = now;
    CAAnimationLog::add(std::move(record));

    animations_.push_back(std::move(running));
    markChanged();
}

void CALayer::animationEnded(const std::shared_ptr<CAAnimation>& animation) {
    // Found by object, not by key, since the key may have passed to a newer animation.
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const Running& r) { return r.animation == animation; });
    if (it == animations_.end()) return;
    // A finished animation that is kept stays listed (its fill holds the
    // final value), but nobody waits for it any more.
    Running finished;
    if (animation->isRemovedOnCompletion()) {
        finished = std::move(*it);
        animations_.erase(it);
        markChanged();
    } else {
        finished.animation = it->animation;
        finished.groups = std::move(it->groups);
        it->groups.clear();
    }
    // The list is settled before any callback runs, because a completion may add or remove
    // animations here and so invalidate the iterator.
    if (finished.animation->completion) {
        auto completion = std::move(finished.animation->completion);
        // A kept animation can still be removed later; with the completion emptied, stop then has
        // nothing to report twice.
        finished.animation->completion = nullptr;
        completion(true);
    }
    for (auto& group : finished.groups) group->animationStopped(true);
}

void CALayer::stop(Running running, bool finished) {
    running.end.cancel();
    auto completion = std::move(running.animation->completion);
    running.animation->completion = nullptr;
    auto groups = std::move(running.groups);
    if (!completion && groups.empty()) return;
    // Posted rather than called, so callbacks cannot change the layer in the middle of a removal.
    // The closure captures no layer, which lets the destructor use this too.
    vantle::RunLoop::main().post([completion, groups, finished] {
        if (completion) completion(finished);
        for (const auto& group : groups) group->animationStopped(finished);
    });
}

std::shared_ptr<const CAAnimation> CALayer::animationForKey(std::string_view key) const {
    // Finds kept animations that have ended as well as running ones.
    for (const auto& r : animations_)
        if (r.key == key) return r.animation;
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : animations_) keys.push_back(r.key);
    return keys;
}

void CALayer::removeAnimationForKey(std::string_view key) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const Running& r) { return r.key == key; });
    if (it == animations_.end()) return;
    Running running = std::move(*it);
    animations_.erase(it);
    markChanged();
    stop(std::move(running), false);
}

void CALayer::removeAllAnimations() {
    if (animations_.empty()) return;
    auto running = std::move(animations_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    animations_.clear();
    markChanged();
    for (auto& r : running) stop(std::move(r), false);
}

} // namespace vantle
