/*
 * Splits attributed text at its newlines into paragraphs, wraps each with Pango and stacks them
 * from top to bottom. Setters that affect measurement mark the layout stale; ensureLayout then
 * measures heights again and sets the content size. Paragraphs keep only their place and height,
 * so hit-testing, link and image rectangles and drawing each rebuild a Pango layout through
 * configure. They must pass it the same font and width as the measuring did, or positions would no
 * longer agree.
 */
#include "UITextView.h"

#include "CGContext.h"
#include "PangoSupport.h"
#include "UIApplication.h"
#include "UITapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

// Pango counts in 1024ths of a point here, so 10.5 points become 10752 units.
constexpr double kUnits = PANGO_SCALE;

int units(double points) {
    return static_cast<int>(std::lround(points * kUnits));
}

// Pango colours have 16 bits a channel: 0.5 becomes 32768, and values outside 0 to 1 are clamped
// first so the cast cannot wrap.
guint16 channel(double component) {
    return static_cast<guint16>(std::lround(std::clamp(component, 0.0, 1.0) * 65535));
}

} // namespace

// One line-broken stretch of the text (the text between two line breaks),
// with byte ranges of its attributes and the places of its images.
struct UITextView::Paragraph {
    // A half-open byte range, start included and end not, counted from the start of this
    // paragraph's text rather than the whole text.
    struct Span {
        int start = 0;
        int end = 0;
        NSTextAttributes attributes;
    };
    // The index is the byte where the attachment character starts in the paragraph's text.
    struct Attachment {
        int index = 0;
        std::shared_ptr<UIImage> image;
    };
    std::string text;
    std::vector<Span> spans;
    std::vector<Attachment> attachments;
    // Top edge below the text-container inset, which callers add themselves. Both this and the
    // height hold only after ensureLayout has run.
    double y = 0;
    double height = 0;
};

namespace {

// An image no wider than the lines.
CGSize attachmentSize(const UIImage& image, double width) {
    CGSize size = image.size();
    if (size.width > width && size.width > 0) {
        size.height = std::floor(size.height * width / size.width);
        size.width = width;
    }
    return size;
}

// The list takes ownership of the attribute, so callers must not free it.
void addAttribute(PangoAttrList* list, PangoAttribute* attribute, int start, int end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// A template because UITextView::Paragraph is private: a free function cannot name it but can
// deduce it.
template <typename Paragraph>
void configure(PangoLayout* layout, const Paragraph& p, const UIFont& font, const UIColor& linkColor,
               double width) {
    auto description = pango::description(font);
    pango_layout_set_font_description(layout, description.get());
    pango_layout_set_text(layout, p.text.data(), static_cast<int>(p.text.size()));
    // Kept at one point or more, since a negative width would tell Pango not to wrap at all.
    pango_layout_set_width(layout, units(std::max(width, 1.0)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Built afresh for each paragraph, because a caller may reuse one layout and the new list
    // replaces the previous paragraph's attributes.
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& span : p.spans) {
        const NSTextAttributes& a = span.attributes;
        if (a.bold) addAttribute(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), span.start, span.end);
        if (a.italic) addAttribute(list, pango_attr_style_new(PANGO_STYLE_ITALIC), span.start, span.end);
        if (a.scale != 1 && a.scale > 0)
            addAttribute(list, pango_attr_scale_new(a.scale), span.start, span.end);
        if (a.underline)
            addAttribute(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), span.start, span.end);
        // An explicit colour wins over the link colour. Text with neither gets no colour attribute
        // and takes the cairo source colour set in drawRect.
        std::optional<UIColor> colour = a.foregroundColor;
        if (!colour && a.link) colour = linkColor;
        if (colour) {
            addAttribute(list,
                         pango_attr_foreground_new(channel(colour->red()), channel(colour->green()),
                                                   channel(colour->blue())),
                         span.start, span.end);
            // Pango's foreground attribute carries no opacity, so alpha goes in as an attribute of
            // its own.
            addAttribute(list, pango_attr_foreground_alpha_new(channel(colour->alpha())), span.start,
                         span.end);
        }
    }
    for (const auto& attachment : p.attachments) {
        const CGSize size = attachmentSize(*attachment.image, width);
        // Reserves room for the image in the line. The origin is on the baseline and y grows
        // downwards, so a negative top stands the box on the baseline.
        PangoRectangle box{0, -units(size.height), units(size.width), units(size.height)};
        addAttribute(list, pango_attr_shape_new(&box, &box), attachment.index,
                     attachment.index + static_cast<int>(std::char_traits<char>::length(NSAttachmentCharacter)));
    }
    pango_layout_set_attributes(layout, list);
    // The layout holds its own reference to the list; this drops ours.
    pango_attr_list_unref(list);
}

// The rectangle (in the layout's coordinates) of the character at a byte
// index, and the baseline of its line.
void characterBox(PangoLayout* layout, int index, PangoRectangle* box, int* baseline) {
    pango_layout_index_to_pos(layout, index, box);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    *baseline = pango_layout_iter_get_baseline(iter);
    // Looks for the line whose byte range holds the index. If one line covers bytes 0 to 39 and
    // the next starts at 40, index 40 belongs to the second. When no line matches, the first
    // line's baseline stands.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        if (index >= line->start_index && index < line->start_index + line->length) {
            *baseline = pango_layout_iter_get_baseline(iter);
            break;
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

} // namespace

UITextView::UITextView(CGRect frame) : UIScrollView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    tap_ = std::make_shared<UITapGestureRecognizer>(this, [this](UIGestureRecognizer& recognizer) {
        if (recognizer.state() != UIGestureRecognizerState::Ended) return;
        if (auto url = linkAtPoint(recognizer.locationInView(this))) interactWithURL(*url);
    });
    addGestureRecognizer(tap_);
}

// Defined here, where Paragraph is complete, as destroying the vector of unique_ptr requires.
UITextView::~UITextView() = default;

void UITextView::setText(std::string text) {
    setAttributedText(NSAttributedString(std::move(text)));
}

// Runs do not end paragraphs, only newlines do, so one paragraph may gather spans from several
// runs. The newline itself is dropped: "a\nb" gives "a" and "b", "a\n" gives "a" and an empty
// paragraph, and empty text still gives one.
void UITextView::setAttributedText(NSAttributedString text) {
    attributedText_ = std::move(text);
    paragraphs_.clear();
    auto paragraph = std::make_unique<Paragraph>();
    for (const auto& run : attributedText_.runs()) {
        if (run.attachment) {
            const int at = static_cast<int>(paragraph->text.size());
            paragraph->attachments.push_back({at, run.attachment});
            paragraph->text += run.text;
            // The attachment character gets a span too, so a link set on an image can be found by
            // linkAtPoint.
            paragraph->spans.push_back({at, static_cast<int>(paragraph->text.size()), run.attributes});
            continue;
        }
        std::size_t from = 0;
        // Equality is let in so that a run ending in a newline gets one last pass, which finds an
        // empty piece and stops.
        while (from <= run.text.size()) {
            const std::size_t newline = run.text.find('\n', from);
            const std::string piece = run.text.substr(from, newline == std::string::npos ? std::string::npos
                                                                                        : newline - from);
            if (!piece.empty()) {
                const int start = static_cast<int>(paragraph->text.size());
                paragraph->text += piece;
                paragraph->spans.push_back({start, static_cast<int>(paragraph->text.size()), run.attributes});
            }
            if (newline == std::string::npos) break;
            paragraphs_.push_back(std::move(paragraph));
            paragraph = std::make_unique<Paragraph>();
            from = newline + 1;
        }
    }
    paragraphs_.push_back(std::move(paragraph));
    invalidate();
}

void UITextView::setFont(UIFont font) {
    font_ = std::move(font);
    invalidate();
}

void UITextView::setTextColor(UIColor color) {
    // Colour changes no measurements, so a redraw is enough and the layout stays valid.
    textColor_ = color;
    setNeedsDisplay();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
    inset_ = inset;
    invalidate();
}

void UITextView::invalidate() {
    // No real width equals -1, as ensureLayout never goes below 1, so the next call measures
    // again.
    laidOutWidth_ = -1;
    setNeedsLayout();
    setNeedsDisplay();
}

// Cheap to call before any use of positions: it returns at once while the width is unchanged. A
// view 320 wide with insets of 5 on both sides gives lines of 310.
void UITextView::ensureLayout() {
    const double width = std::max(bounds().size.width - inset_.left - inset_.right, 1.0);
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    pango::Layout layout(pango_layout_new(pango::measuringContext()));
    double y = 0;
    for (auto& p : paragraphs_) {
        configure(layout.get(), *p, font_, tintColor(), width);
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        p->y = y;
        // An empty paragraph takes the font's line height, so blank lines keep their space.
        p->height = p->text.empty() ? font_.lineHeight() : logical.height / kUnits;
        y += p->height;
    }
    // Rounded up so the last line is not cut: paragraphs totalling 40.6 with insets of 8 and 8
    // make 57.
    setContentSize(CGSizeMake(bounds().size.width, std::ceil(y + inset_.top + inset_.bottom)));
}

void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    ensureLayout();
}

std::optional<std::string> UITextView::linkAtPoint(CGPoint point) {
    ensureLayout();
    const double x = point.x - inset_.left;
    const double y = point.y - inset_.top;
    for (const auto& p : paragraphs_) {
        // The lower edge belongs to the next paragraph, so a point on the border matches just one.
        if (y < p->y || y >= p->y + p->height) continue;
        pango::Layout layout(pango_layout_new(pango::measuringContext()));
        configure(layout.get(), *p, font_, tintColor(), laidOutWidth_);
        int index = 0, trailing = 0;
        // Pango reports false for a point outside the text, so a tap in the blank space beside a
        // short line follows no link.
        if (!pango_layout_xy_to_index(layout.get(), units(x), units(y - p->y), &index, &trailing))
            return std::nullopt;
        for (const auto& span : p->spans)
            if (span.attributes.link && index >= span.start && index < span.end) return span.attributes.link;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CGRect> UITextView::rectOfLink(const std::string& url) {
    ensureLayout();
    for (const auto& p : paragraphs_)
        for (const auto& span : p->spans) {
            // A span without a link compares unequal to any string and is skipped too; the first
            // match in text order is returned.
            if (span.attributes.link != url) continue;
            pango::Layout layout(pango_layout_new(pango::measuringContext()));
            configure(layout.get(), *p, font_, tintColor(), laidOutWidth_);
            PangoRectangle box;
            int baseline = 0;
            characterBox(layout.get(), span.start, &box, &baseline);
            return CGRectMake(inset_.left + box.x / kUnits, inset_.top + p->y + box.y / kUnits,
                              box.width / kUnits, box.height / kUnits);
        }
    return std::nullopt;
}

std::vector<CGRect> UITextView::attachmentRects() {
    ensureLayout();
    std::vector<CGRect> rects;
    pango::Layout layout(pango_layout_new(pango::measuringContext()));
    for (const auto& p : paragraphs_) {
        if (p->attachments.empty()) continue;
        configure(layout.get(), *p, font_, tintColor(), laidOutWidth_);
        for (const auto& attachment : p->attachments) {
            PangoRectangle box;
            int baseline = 0;
            characterBox(layout.get(), attachment.index, &box, &baseline);
            const CGSize size = attachmentSize(*attachment.image, laidOutWidth_);
            // The image's bottom rests on the baseline: inset 8, paragraph at 20, baseline 100 and
            // height 90 put its top at 38.
            rects.push_back(CGRectMake(inset_.left + box.x / kUnits,
                                       inset_.top + p->y + baseline / kUnits - size.height, size.width,
                                       size.height));
        }
    }
    return rects;
}

void UITextView::interactWithURL(const std::string& url) {
    if (textDelegate_ && !textDelegate_->shouldInteractWithURL(*this, url)) return;
    UIApplication::sharedApplication().openURL(url);
}

void UITextView::drawRect(CGRect rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    ensureLayout();
    cairo_t* cr = context->cairo();
    for (const auto& p : paragraphs_) {
        const double top = inset_.top + p->y;
        // Skips paragraphs wholly above or below the area to redraw, and empty ones, which show
        // nothing.
        if (p->text.empty() || top > rect.maxY() || top + p->height < rect.minY()) continue;
        pango::Layout layout(pango_cairo_create_layout(cr));
        pango::applyFontOptions(layout.get());
        configure(layout.get(), *p, font_, tintColor(), laidOutWidth_);
        // Keeps the text colour from leaking into later drawing on the same context.
        cairo_save(cr);
        cairo_move_to(cr, inset_.left, top);
        CGContext::setSourceColor(cr, textColor_);
        pango_cairo_show_layout(cr, layout.get());
        cairo_restore(cr);
        // Pango only left gaps for the images, so they are painted here, at the places
        // attachmentRects reports.
        for (const auto& attachment : p->attachments) {
            PangoRectangle box;
            int baseline = 0;
            characterBox(layout.get(), attachment.index, &box, &baseline);
            const CGSize size = attachmentSize(*attachment.image, laidOutWidth_);
            context->drawImage(*attachment.image,
                               CGRectMake(inset_.left + box.x / kUnits, top + baseline / kUnits - size.height,
                                          size.width, size.height));
        }
    }
}

} // namespace vantle
