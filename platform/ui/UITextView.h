#pragma once
// A scrolling view of text that reads rather than edits: attributed text
// (NSAttributedString.h) wrapped to its width inside the text-container
// inset, its images in the flow of the lines, its content as tall as the
// text. A tap on a link asks the delegate; unless it refuses, the
// application opens the address.

#include "NSAttributedString.h"
#include "UIEdgeInsets.h"
#include "UIFont.h"
#include "UIScrollView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class UITapGestureRecognizer;
class UITextView;

class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    // NO keeps the application from opening the address.
    virtual bool shouldInteractWithURL(UITextView& textView, const std::string& url) {
        (void)textView;
        (void)url;
        return true;
    }
};

class UITextView : public UIScrollView {
public:
    explicit UITextView(CGRect frame = {});
    ~UITextView() override;

    // Plain text is one run of the view's own attributes.
    std::string text() const { return attributedText_.string(); }
    void setText(std::string text);
    const NSAttributedString& attributedText() const { return attributedText_; }
    void setAttributedText(NSAttributedString text);
    const UIFont& font() const { return font_; }
    void setFont(UIFont font);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(UIColor color);
    UIEdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(UIEdgeInsets inset);

    // Not owned.
    UITextViewDelegate* textViewDelegate() const { return textDelegate_; }
    void setTextViewDelegate(UITextViewDelegate* delegate) { textDelegate_ = delegate; }

    // The link under a point of the content, none between links.
    std::optional<std::string> linkAtPoint(CGPoint point);
    // Where a link's text (its first character) and the attachments lie in
    // the content, laid out for the current width; for taps and tests.
    std::optional<CGRect> rectOfLink(const std::string& url);
    std::vector<CGRect> attachmentRects();
    // Follows the link as a tap on it does.
    void interactWithURL(const std::string& url);

    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

private:
    struct Paragraph;
    void invalidate();
    void ensureLayout();

    NSAttributedString attributedText_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    UIColor textColor_ = UIColor::blackColor();
    UIEdgeInsets inset_ = UIEdgeInsetsMake(8, 5, 8, 5);
    UITextViewDelegate* textDelegate_ = nullptr;
    std::shared_ptr<UITapGestureRecognizer> tap_;
    std::vector<std::unique_ptr<Paragraph>> paragraphs_;
    double laidOutWidth_ = -1;
};

} // namespace vantle
