/*
 * Keeps titles, title colours, images and background images in maps keyed by control state, and
 * copies the values for the current state into three subviews. The setters and stateDidChange all
 * end in refresh, which looks the values up again and asks for layout. layoutSubviews then places
 * the subviews from the sizes of what they show. The maps are therefore the source of truth: a
 * text or image set directly on a subview lasts until the next refresh.
 */
#include "UIButton.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vantle {

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    return std::make_shared<UIButton>(CGRect{}, type);
}

UIButton::UIButton(CGRect frame, UIButtonType type)
    : UIControl(frame), type_(type), backgroundView_(std::make_shared<UIImageView>(CGRect{})),
      imageView_(std::make_shared<UIImageView>(CGRect{})),
      titleLabel_(std::make_shared<UILabel>(CGRect{})) {
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setFont(UIFont::systemFontOfSize(type == UIButtonType::System ? 15 : 18));
    imageView_->setContentMode(UIViewContentMode::Center);
    // Added first so that it lies behind the image and the title.
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Needs the three subviews, and gives the label its starting colour and alpha.
    refresh();
}

// Tries the exact combination of state bits, then selected when both selected and highlighted are
// set, then normal. With values for normal and selected, selected plus highlighted finds the
// selected one, while highlighted alone finds the normal one. Without a normal value the result
// may be none.
template <class T>
std::optional<T> UIButton::lookUp(const std::map<UIControlState, T>& values,
                                  UIControlState state) {
    if (auto it = values.find(state); it != values.end()) return it->second;
    if ((state & UIControlStateSelected) && (state & UIControlStateHighlighted))
        if (auto it = values.find(UIControlStateSelected); it != values.end()) return it->second;
    if (auto it = values.find(UIControlStateNormal); it != values.end()) return it->second;
    return std::nullopt;
}

namespace {
// Keeps a state's value (an image, or what an optional holds), or forgets
// the state's value for none.
template <class T, class V>
void store(std::map<UIControlState, T>& values, UIControlState state, V value) {
    if (!value) {
        values.erase(state);
    } else if constexpr (std::is_same_v<T, V>) {
        values[state] = std::move(value);
    } else {
        values[state] = std::move(*value);
    }
}
} // namespace

void UIButton::setTitle(std::optional<std::string> title, UIControlState state) {
    store(titles_, state, std::move(title));
    refresh();
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
    return lookUp(titles_, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, UIControlState state) {
    store(titleColors_, state, color);
    refresh();
}

std::optional<UIColor> UIButton::titleColorForState(UIControlState state) const {
    return lookUp(titleColors_, state);
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
    store(images_, state, std::move(image));
    refresh();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
    // The lookup wraps the pointer in an optional, so "no entry" is turned back into a null image
    // here.
    return lookUp(images_, state).value_or(nullptr);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    store(backgroundImages_, state, std::move(image));
    refresh();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    return lookUp(backgroundImages_, state).value_or(nullptr);
}

// A colour set for the state, or found through its fallbacks, wins over the type's default, even
// on a system button.
UIColor UIButton::currentTitleColor() const {
    if (auto color = titleColorForState(state())) return *color;
    return type_ == UIButtonType::System ? tintColor() : UIColor::whiteColor();
}

void UIButton::stateDidChange() {
    UIControl::stateDidChange();
    refresh();
}

void UIButton::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    // A system button's title dims while the finger is on it.
    titleLabel_->setAlpha(type_ == UIButtonType::System && isHighlighted() ? 0.2 : 1.0);
    imageView_->setImage(currentImage());
    backgroundView_->setImage(backgroundImageForState(state()));
    // A new title or image may have another size, which moves both of them.
    setNeedsLayout();
}

// The proposed size is ignored. A 60 by 20 title beside a 24 by 24 image gives 84 by 24: widths
// add up, and the taller one sets the height.
CGSize UIButton::sizeThatFits(CGSize size) const {
    (void)size;
    const CGSize title = titleLabel_->sizeThatFits(CGSizeMake(0, 0));
    const CGSize image = currentImage() ? currentImage()->size() : CGSizeMake(0, 0);
    return CGSizeMake(title.width + image.width, std::max(title.height, image.height));
}

void UIButton::layoutSubviews() {
    const CGRect b = bounds();
    backgroundView_->setFrame(b);
    const CGSize image = currentImage() ? currentImage()->size() : CGSizeMake(0, 0);
    CGSize title = titleLabel_->text().empty() ? CGSizeMake(0, 0)
                                               : titleLabel_->sizeThatFits(CGSizeMake(0, 0));
    // The title gives way when both do not fit.
    title.width = std::min(title.width, std::max(b.size.width - image.width, 0.0));
    // Centres the pair as one block: 100 wide with an image of 20 and a title of 60 gives x = 10,
    // so the title starts at 30 and ends at 90.
    const double x = b.minX() + (b.size.width - image.width - title.width) / 2;
    imageView_->setFrame(
        CGRectMake(x, b.minY() + (b.size.height - image.height) / 2, image.width, image.height));
    titleLabel_->setFrame(CGRectMake(x + image.width,
                                     b.minY() + (b.size.height - title.height) / 2, title.width,
                                     title.height));
}

} // namespace vantle
