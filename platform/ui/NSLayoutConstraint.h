#pragma once
// A layout constraint, as far as the keyboard uses one: an attribute of a
// view (its height) related to a constant, with a priority and an active
// flag. Activating a constraint installs it in its view's constraints;
// deactivating removes it. The only reader is the system's layout of an
// input view (UIInputView.h), which takes its height from the view's
// active height constraint.

#include <memory>
#include <vector>

namespace vantle {

class UIView;

enum class NSLayoutAttribute : int {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
};

enum class NSLayoutRelation : int { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

using UILayoutPriority = float;
inline constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
inline constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
inline constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;

class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
public:
    // item = multiplier × toItem.attribute + constant (toItem may be null).
    // The items are not owned; a constraint whose view went away reads as
    // having none and cannot be activated.
    static std::shared_ptr<NSLayoutConstraint> constraintWithItem(
        UIView* item, NSLayoutAttribute attribute, NSLayoutRelation relatedBy, UIView* toItem,
        NSLayoutAttribute toAttribute, double multiplier, double constant);

    NSLayoutConstraint(const NSLayoutConstraint&) = delete;
    NSLayoutConstraint& operator=(const NSLayoutConstraint&) = delete;

    UIView* firstItem() const;
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    UIView* secondItem() const;
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    void setConstant(double constant);
    UILayoutPriority priority() const { return priority_; }
    void setPriority(UILayoutPriority priority);

    bool isActive() const { return installedIn_ != nullptr; }
    void setActive(bool active);
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);

private:
    friend class UIView;
    NSLayoutConstraint() = default;

    UIView* first_ = nullptr;
    std::weak_ptr<const char> firstAlive_;
    UIView* second_ = nullptr;
    std::weak_ptr<const char> secondAlive_;
    NSLayoutAttribute firstAttribute_ = NSLayoutAttribute::NotAnAttribute;
    NSLayoutAttribute secondAttribute_ = NSLayoutAttribute::NotAnAttribute;
    NSLayoutRelation relation_ = NSLayoutRelation::Equal;
    double multiplier_ = 1;
    double constant_ = 0;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    UIView* installedIn_ = nullptr;
};

} // namespace vantle
