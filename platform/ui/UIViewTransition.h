#pragma once
// Transitions of a view as a whole, as a card turns over to show its back.
// The changes made in the block take effect at once (none of them is
// animated on its own), and the view's layer gets one transition animation
// under kAnimationKey for the duration, recorded like every other animation
// (CAAnimation.h): nothing moves between frames here, so the record and the
// running CATransition are what tests and tools look at. The completion runs
// on the run loop when the transition ends, told whether it ran to its end;
// a transition of no duration animates nothing and completes on the next
// turn.

#include "CAAnimation.h"
#include "UIView.h"

#include <functional>
#include <memory>
#include <string>

namespace vantle {

// The transition options of a view animation (the bits above the curve's).
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionMask = 0xFu << 20;

// A layer's content replaced through a visible change of the whole layer.
class CATransition : public CAAnimation {
public:
    static constexpr const char* kTypeFlip = "flip";
    static constexpr const char* kTypeFade = "fade";
    static constexpr const char* kSubtypeFromLeft = "fromLeft";
    static constexpr const char* kSubtypeFromRight = "fromRight";

    static std::shared_ptr<CATransition> animation() { return std::make_shared<CATransition>(); }
    std::shared_ptr<CAAnimation> copy() const override;

    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    // Where the change comes from; empty for a type without a direction.
    const std::string& subtype() const { return subtype_; }
    void setSubtype(std::string subtype) { subtype_ = std::move(subtype); }

private:
    std::string type_ = kTypeFade;
    std::string subtype_;
};

class UIViewTransition {
public:
    UIViewTransition() = delete;

    static constexpr const char* kAnimationKey = "transition";

    static void transitionWithView(UIView& view, double duration, UIViewAnimationOptions options,
                                   const std::function<void()>& animations,
                                   std::function<void(bool finished)> completion = {});
};

} // namespace vantle
