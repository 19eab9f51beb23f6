#pragma once
// A view that turns touches into actions: target–action pairs for control
// events, and the enabled, selected and highlighted states. A touch that
// goes down highlights the control (TouchDown); lifting inside (its bounds
// grown by kTouchSlop) sends TouchUpInside, outside TouchUpOutside; a
// cancelled touch sends TouchCancel. A disabled control tracks nothing.

#include "UIView.h"

#include <functional>
#include <vector>

namespace vantle {

using UIControlState = unsigned;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1u << 0;
inline constexpr UIControlState UIControlStateDisabled = 1u << 1;
inline constexpr UIControlState UIControlStateSelected = 1u << 2;

using UIControlEvents = unsigned;
inline constexpr UIControlEvents UIControlEventTouchDown = 1u << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1u << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1u << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1u << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1u << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1u << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1u << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1u << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x0FFFu;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFFu;

class UIControl : public UIView {
public:
    // Points around the bounds within which a dragged touch still counts
    // as inside.
    static constexpr double kTouchSlop = 70;

    using Action = std::function<void(UIControl& sender, const UIEvent* event)>;

    explicit UIControl(CGRect frame = {}) : UIView(frame) {}

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    UIControlState state() const;

    // The target only names the pair for removal; it is not called or owned.
    void addTarget(const void* target, Action action, UIControlEvents events);
    // A null target removes every pair for those events.
    void removeTarget(const void* target, UIControlEvents events);
    // Runs the actions of every pair listening for any of the events, in
    // the order they were added.
    void sendActionsForControlEvents(UIControlEvents events, const UIEvent* event = nullptr);

    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

protected:
    // After enabled, selected or highlighted changed.
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Pair {
        const void* target;
        Action action;
        UIControlEvents events;
    };
    bool isInside(const UITouch& touch) const;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool trackingInside_ = false;
    std::vector<Pair> pairs_;
};

} // namespace vantle
