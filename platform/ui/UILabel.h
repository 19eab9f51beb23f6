#pragma once
// A view that shows text: one font and colour, aligned across its width
// and centred down its height, cut to its number of lines (1 by default,
// 0 for as many as the text needs) with the line-break mode's ellipsis.
// Labels take no touches by default.

#include "CGContext.h"
#include "UIFont.h"
#include "UIView.h"

#include <string>

namespace vantle {

class UILabel : public UIView {
public:
    explicit UILabel(CGRect frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const UIFont& font() const { return attributes_.font; }
    void setFont(UIFont font);
    const UIColor& textColor() const { return attributes_.color; }
    void setTextColor(UIColor color);
    NSTextAlignment textAlignment() const { return attributes_.alignment; }
    void setTextAlignment(NSTextAlignment alignment);
    int numberOfLines() const { return attributes_.numberOfLines; }
    void setNumberOfLines(int lines);
    NSLineBreakMode lineBreakMode() const { return attributes_.lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode mode);

    // The text's size: on one line for a one-line label, else wrapped
    // within the given width.
    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(CGRect rect) override;
    // Where the text goes; a subclass may move it.
    virtual void drawTextInRect(CGRect rect);

private:
    std::string text_;
    TextAttributes attributes_;
};

} // namespace vantle
