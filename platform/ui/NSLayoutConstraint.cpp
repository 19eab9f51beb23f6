/*
 * Creates constraints between views and installs or removes them. Views are held as raw pointers,
 * each paired with a weak token taken from the view, and firstItem and secondItem give null once
 * that token has expired. setActive chooses the view that is to hold the constraint and hands it
 * over; while it is installed, a new constant or priority asks that view for another layout.
 */
#include "NSLayoutConstraint.h"

#include "UIView.h"

#include <algorithm>

namespace vantle {

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    UIView* item, NSLayoutAttribute attribute, NSLayoutRelation relatedBy, UIView* toItem,
    NSLayoutAttribute toAttribute, double multiplier, double constant) {
    std::shared_ptr<NSLayoutConstraint> c(new NSLayoutConstraint());
    c->first_ = item;
    // With a null item the token stays empty, which also counts as expired.
    if (item) c->firstAlive_ = item->alive_;
    c->second_ = toItem;
    if (toItem) c->secondAlive_ = toItem->alive_;
    c->firstAttribute_ = attribute;
    c->relation_ = relatedBy;
    c->secondAttribute_ = toAttribute;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

UIView* NSLayoutConstraint::firstItem() const {
    return firstAlive_.expired() ? nullptr : first_;
}

UIView* NSLayoutConstraint::secondItem() const {
    return secondAlive_.expired() ? nullptr : second_;
}

void NSLayoutConstraint::setConstant(double constant) {
    if (constant_ == constant) return;
    constant_ = constant;
    if (installedIn_) installedIn_->setNeedsLayout();
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
    // Kept within 1 to 1000: 0 becomes 1, and 1200 becomes 1000.
    priority_ = std::clamp(priority, 1.0f, UILayoutPriorityRequired);
    if (installedIn_) installedIn_->setNeedsLayout();
}

void NSLayoutConstraint::setActive(bool active) {
    if (active == isActive()) return;
    if (!active) {
        installedIn_->removeConstraint(this);
        return;
    }
    // A constraint on one view lives in that view; one between two views
    // would live in their nearest common ancestor.
    UIView* first = firstItem();
    UIView* second = secondItem();
    UIView* home = first;
    if (first && second) {
        home = nullptr;
        // Climbs from the first view and stops at the first ancestor that also holds the second,
        // which makes it the nearest one.
        for (UIView* v = first; v && !home; v = v->superview())
            if (second->isDescendantOfView(v)) home = v;
    }
    // Without a first view, or with two views in separate trees, the constraint stays inactive.
    if (!home) return;
    home->addConstraint(shared_from_this());
}

void NSLayoutConstraint::activateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& c : list)
        if (c) c->setActive(true);
}

void NSLayoutConstraint::deactivateConstraints(
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& list) {
    for (const auto& c : list)
        if (c) c->setActive(false);
}

} // namespace vantle
