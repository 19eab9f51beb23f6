#pragma once
// A one-line field of text the user types into. A tap makes it first
// responder (the keyboard rises, UIKeyboard.h); resigning lowers the
// keyboard. Keys reach it as insertText, deleteBackward and the return key.
// The delegate may refuse to begin or end editing and hears the return key.

#include "CGContext.h"
#include "UIControl.h"

#include <TextInputTraits.h>

#include <optional>
#include <string>

namespace vantle {

class UITextField;

inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1u << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1u << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1u << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1u << 19;

inline constexpr const char* UITextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification =
    "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";
// Posted when code changes a field's text. The app hears nothing of such a
// change, as on the platform; this is for the system's text input, which
// shows the keyboard every change of the field it serves.
inline constexpr const char* kTextFieldTextWasSetNotification = "VantleTextFieldTextWasSetNotification";

enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidBeginEditing(UITextField& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(UITextField& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidEndEditing(UITextField& textField) { (void)textField; }
    // The return key; the answer says whether the field does its default.
    virtual bool textFieldShouldReturn(UITextField& textField) {
        (void)textField;
        return true;
    }
};

class UITextField : public UIControl {
public:
    explicit UITextField(CGRect frame = {});

    const std::string& text() const { return text_; }
    // Sets the text as code does (no editing notices); the insertion point
    // goes to its end.
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const UIFont& font() const { return attributes_.font; }
    void setFont(UIFont font);
    const UIColor& textColor() const { return attributes_.color; }
    void setTextColor(UIColor color);
    NSTextAlignment textAlignment() const { return attributes_.alignment; }
    void setTextAlignment(NSTextAlignment alignment);
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style);
    TextInputTraits& traits() { return traits_; }
    const TextInputTraits& traits() const { return traits_; }

    // Not owned.
    UITextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(UITextFieldDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Where the text, the text while editing and the placeholder go; a
    // subclass may move them.
    virtual CGRect textRectForBounds(CGRect bounds) const;
    virtual CGRect editingRectForBounds(CGRect bounds) const;
    virtual CGRect placeholderRectForBounds(CGRect bounds) const;

    // Typing, as a keyboard does it.
    void insertText(const std::string& text);
    void deleteBackward();
    void returnKeyPressed();

    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void drawRect(CGRect rect) override;

private:
    void textChanged();

    std::string text_;
    std::string placeholder_;
    TextAttributes attributes_;
    UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
    TextInputTraits traits_;
    UITextFieldDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

} // namespace vantle
