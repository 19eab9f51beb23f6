/*
 * A one-line text field that takes input at the end of its text: insertText() appends and
 * deleteBackward() cuts from the tail. A tap inside makes it first responder, which asks the
 * delegate, turns editing_ on, announces the start and shows the keyboard; resigning goes the same
 * way back. Both input methods finish in textChanged(), which redraws and informs targets and
 * observers. Drawing picks text or placeholder, and adds the insertion point while editing_ is on.
 */
#include "UITextField.h"

#include "UIKeyboard.h"
#include "UITouch.h"

#include <NotificationCenter.h>
#include <VNUnicodeString.h>

namespace vantle {

namespace {
// The field taking over as first responder while the current one resigns:
// the keyboard stays up for it.
UITextField* incoming = nullptr;
} // namespace

UITextField::UITextField(CGRect frame) : UIControl(frame) {
    attributes_.alignment = NSTextAlignment::Left;
    attributes_.numberOfLines = 1;
    attributes_.lineBreakMode = NSLineBreakMode::ByClipping;
    setIsAccessibilityElement(true);
}

void UITextField::setText(std::string text) {
    // Setting the same text again neither redraws nor notifies. A real change posts its own
    // notification but sends no EditingChanged, which is kept for input.
    if (text_ == text) return;
    text_ = std::move(text);
    setNeedsDisplay();
    NotificationCenter::defaultCenter().post(
        Notification{kTextFieldTextWasSetNotification, Value(), Value(), this});
}

void UITextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void UITextField::setFont(UIFont font) {
    attributes_.font = std::move(font);
    setNeedsDisplay();
}

void UITextField::setTextColor(UIColor color) {
    attributes_.color = color;
    setNeedsDisplay();
}

void UITextField::setTextAlignment(NSTextAlignment alignment) {
    attributes_.alignment = alignment;
    setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // The delegate, targets and observers called below may let go of the field, so it is held
    // until the method returns.
    auto self = weak_from_this().lock();
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    incoming = this;
    const bool became = UIControl::becomeFirstResponder();
    // Cleared whether or not the base call succeeded. Left set, it would make a later resign keep
    // the keyboard up with no field to type in.
    incoming = nullptr;
    if (!became) return false;
    // Set before anyone is told, so the delegate, the targets and then the observers all find the
    // field already editing.
    editing_ = true;
    setNeedsDisplay();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(
        Notification{UITextFieldTextDidBeginEditingNotification, Value(), Value(), this});
    UIKeyboard::show();
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto self = weak_from_this().lock();
    // The delegate can refuse, and then the field stays first responder with editing_ and the
    // keyboard untouched.
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    if (!UIControl::resignFirstResponder()) return false;
    editing_ = false;
    setNeedsDisplay();
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    NotificationCenter::defaultCenter().post(
        Notification{UITextFieldTextDidEndEditingNotification, Value(), Value(), this});
    if (!incoming) UIKeyboard::hide();
    return true;
}

// A bordered field keeps its text 7 points from each side: a width of 100 leaves 86. Below 14 the
// width is 0 rather than negative. The editing and placeholder areas use the same rectangle.
CGRect UITextField::textRectForBounds(CGRect bounds) const {
    if (borderStyle_ == UITextBorderStyle::None) return bounds;
    return CGRectMake(bounds.origin.x + 7, bounds.origin.y, std::max(0.0, bounds.size.width - 14),
                      bounds.size.height);
}

CGRect UITextField::editingRectForBounds(CGRect bounds) const {
    return textRectForBounds(bounds);
}

CGRect UITextField::placeholderRectForBounds(CGRect bounds) const {
    return textRectForBounds(bounds);
}

void UITextField::textChanged() {
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(
        Notification{UITextFieldTextDidChangeNotification, Value(), Value(), this});
}

void UITextField::insertText(const std::string& text) {
    if (text.empty()) return;
    // Targets and observers run inside textChanged() and may release the field.
    auto self = weak_from_this().lock();
    text_ += text;
    textChanged();
}

void UITextField::deleteBackward() {
    if (text_.empty()) return;
    auto self = weak_from_this().lock();
    // One user-perceived character, as a keyboard's delete takes it.
    VNUnicodeString units(text_);
    // The length is in UTF-16 units. An emoji can take two or more of them, so cutting a single
    // unit could leave half a surrogate pair behind.
    const int cluster = units.lengthOfPreviousGraphemeAt(static_cast<int>(units.length()));
    std::u16string kept = units.units().substr(0, units.length() - static_cast<std::size_t>(cluster));
    text_ = VNUnicodeString(std::move(kept)).utf8String();
    textChanged();
}

// A delegate that answers no stops the action. Nothing here resigns first responder, so ending the
// edit is up to the delegate or a target.
void UITextField::returnKeyPressed() {
    auto self = weak_from_this().lock();
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
}

void UITextField::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    auto self = weak_from_this().lock();
    // Worked out before the base class handles the touch, since its actions may move the field or
    // take it out of its superview.
    const bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
    UIControl::touchesEnded(touches, event);
    if (inside) becomeFirstResponder();
}

void UITextField::drawRect(CGRect rect) {
    (void)rect;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    if (borderStyle_ == UITextBorderStyle::Line || borderStyle_ == UITextBorderStyle::Bezel) {
        context->setStrokeColor(UIColor::colorWithWhite(0.6, 1));
        context->strokeRect(b);
    } else if (borderStyle_ == UITextBorderStyle::RoundedRect) {
        cairo_t* cr = context->cairo();
        // The half-point inset keeps the 1-point line, which is drawn centred on its path, wholly
        // inside the bounds.
        CGContext::addRoundedRect(cr, CGRectMake(b.origin.x + 0.5, b.origin.y + 0.5,
                                                 b.size.width - 1, b.size.height - 1),
                                  5);
        CGContext::setSourceColor(cr, UIColor::colorWithWhite(0.8, 1));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Depends on the text alone, so the placeholder stays visible during editing until something
    // is typed.
    const bool showPlaceholder = text_.empty();
    const CGRect area = showPlaceholder ? placeholderRectForBounds(b)
                                        : (editing_ ? editingRectForBounds(b) : textRectForBounds(b));
    // A copy, so the placeholder's grey doesn't replace the field's own text colour.
    TextAttributes attributes = attributes_;
    if (showPlaceholder) attributes.color = UIColor::colorWithWhite(0.7, 1);
    const std::string& shown = showPlaceholder ? placeholder_ : text_;
    if (!shown.empty()) context->drawText(shown, area, attributes, true);
    if (editing_) {
        // The insertion point after the text.
        const double width = text_.empty() ? 0 : sizeWithFont(text_, attributes_.font).width;
        const double height = attributes_.font.lineHeight();
        context->setFillColor(tintColor());
        // The insertion point stops at the area's right edge: text 120 wide in an area of 86 puts
        // it 87 from the left, not 121.
        context->fillRect(CGRectMake(area.origin.x + std::min(width, area.size.width) + 1,
                                     area.midY() - height / 2, 2, height));
    }
}

} // namespace vantle
