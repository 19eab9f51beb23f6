#include "UIViewController.h"

#include "UIStoryboard.h"

#include <algorithm>

namespace vantle {

UIViewController::UIViewController() : traits_(UIScreen::mainScreen().traitCollection()) {}

UIViewController::~UIViewController() {
    for (const auto& child : children_) child->parent_ = nullptr;
    if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
}

const std::shared_ptr<UIView>& UIViewController::view() {
    if (!view_) {
        loadView();
        // An override that made no view still leaves the controller one.
        if (!view_) UIViewController::loadView();
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ == view) return;
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    view_ = std::move(view);
    if (view_) {
        // A view belongs to one controller at a time.
        if (UIViewController* other = view_->viewController_; other && other != this)
            other->view_ = nullptr;
        view_->viewController_ = this;
    }
}

void UIViewController::loadView() {
    // A storyboard scene with a view of its own makes it (and its outlets).
    if (storyboard_ && storyboard_->loadViewOfController(*this)) return;
    setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
}

void UIViewController::addChildViewController(std::shared_ptr<UIViewController> child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    if (child->parent_) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void UIViewController::removeFromParentViewController() {
    UIViewController* parent = parent_;
    if (!parent) return;
    // The parent's list may hold the last owner.
    auto self = weak_from_this().lock(); // may be the last owner; null on the stack
    parent_ = nullptr;
    std::erase_if(parent->children_, [this](const auto& c) { return c.get() == this; });
    didMoveToParentViewController(nullptr);
}

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    auto self = weak_from_this().lock(); // may be the last owner; null on the stack
    transition_ = isAppearing ? Appearance::Appearing : Appearance::Disappearing;
    transitionAnimated_ = animated;
    if (isAppearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    // Children the controller let go of meanwhile hear nothing.
    const auto children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition() {
    auto self = weak_from_this().lock(); // may be the last owner; null on the stack
    const Appearance transition = std::exchange(transition_, Appearance::None);
    if (transition == Appearance::Appearing) viewDidAppear(transitionAnimated_);
    if (transition == Appearance::Disappearing) viewDidDisappear(transitionAnimated_);
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    const auto children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->endAppearanceTransition();
}

void UIViewController::setTraitCollection(const UITraitCollection& traits) {
    auto self = weak_from_this().lock(); // may be the last owner; null on the stack
    if (traits != traits_) {
        const UITraitCollection previous = traits_;
        traits_ = traits;
        traitCollectionDidChange(&previous);
    }
    const auto children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->setTraitCollection(traits);
}

} // namespace vantle
