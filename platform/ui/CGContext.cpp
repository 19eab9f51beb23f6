/*
 * Draws shapes, images and Pango text through cairo, and measures text. The fill and stroke calls
 * start a fresh path and paint it with the context's own colours and line width. Image and text
 * drawing wrap their clip and matrix changes in a save and restore, while concat and clipToRect
 * leave theirs in force for what follows. Measuring and drawing text share configure, so both
 * follow the same rules for wrapping and line limits. The current context is a per-thread pointer
 * that a scope object sets and puts back.
 */
#include "CGContext.h"

#include "PangoSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vantle {

namespace {

// Returns a reference to the pointer, so that the scope can assign it; it is null on a thread
// until a scope opens there.
CGContext*& currentContext() {
    thread_local CGContext* context = nullptr;
    return context;
}

struct Laid {
    vantle::pango::Layout layout;
    CGSize size;
    bool fixedWidth = false; // pango aligns within the width
};

// Text that is not UTF-8 is drawn with its bad bytes replaced rather
// than dropped whole.
std::string validText(std::string_view text) {
    // Replacement characters can make the result longer than the input, so its length has to be
    // taken from the returned string.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

// The height of the first `lines` lines (all when 0).
double heightOfLines(PangoLayout* layout, int lines) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    if (lines <= 0 || pango_layout_get_line_count(layout) <= lines)
        return static_cast<double>(logical.height) / PANGO_SCALE;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int bottom = 0;
    for (int i = 0; i < lines; ++i) {
        PangoRectangle line;
        pango_layout_iter_get_line_extents(iter, nullptr, &line);
        bottom = line.y + line.height;
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    return static_cast<double>(bottom) / PANGO_SCALE;
}

void configure(Laid& laid, std::string_view text, const TextAttributes& a, double width) {
    PangoLayout* layout = laid.layout.get();
    auto description = vantle::pango::description(a.font);
    pango_layout_set_font_description(layout, description.get());
    const std::string valid = validText(text);
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    switch (a.alignment) {
    case NSTextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case NSTextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    case NSTextAlignment::Justified: pango_layout_set_justify(layout, TRUE); break;
    default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    // A single clipped line keeps its natural width instead of wrapping, and the clip in drawText
    // cuts what runs past the rectangle.
    const bool singleClipped = a.numberOfLines == 1 && a.lineBreakMode == NSLineBreakMode::ByClipping;
    if (std::isfinite(width) && width >= 0 && !singleClipped) {
        laid.fixedWidth = true;
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, a.lineBreakMode == NSLineBreakMode::ByCharWrapping
                                          ? PANGO_WRAP_CHAR
                                          : PANGO_WRAP_WORD_CHAR);
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
        if (a.lineBreakMode == NSLineBreakMode::ByTruncatingHead) ellipsize = PANGO_ELLIPSIZE_START;
        if (a.lineBreakMode == NSLineBreakMode::ByTruncatingMiddle)
            ellipsize = PANGO_ELLIPSIZE_MIDDLE;
        if (a.lineBreakMode == NSLineBreakMode::ByTruncatingTail) ellipsize = PANGO_ELLIPSIZE_END;
        if (ellipsize != PANGO_ELLIPSIZE_NONE && a.numberOfLines > 0) {
            pango_layout_set_ellipsize(layout, ellipsize);
            // A negative height gives Pango a number of lines per paragraph, so text of several
            // paragraphs can still have more; heightOfLines then limits the measured height.
            pango_layout_set_height(layout, -a.numberOfLines);
        }
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    laid.size = CGSizeMake(static_cast<double>(logical.width) / PANGO_SCALE,
                           heightOfLines(layout, a.numberOfLines));
}

} // namespace

CGSize sizeWithFont(std::string_view text, const UIFont& font) {
    TextAttributes attributes;
    attributes.font = font;
    attributes.numberOfLines = 0;
    attributes.lineBreakMode = NSLineBreakMode::ByClipping;
    // With an infinite width configure sets none, so lines break only where the text itself does.
    return boundingSizeForText(text, attributes, std::numeric_limits<double>::infinity());
}

CGSize boundingSizeForText(std::string_view text, const TextAttributes& attributes,
                           double maxWidth) {
    Laid laid{vantle::pango::Layout(pango_layout_new(vantle::pango::measuringContext())), {}};
    configure(laid, text, attributes, maxWidth);
    return laid.size;
}

void CGContext::concat(const CGAffineTransform& t) {
    // Cairo takes its matrix as xx, yx, xy, yy, x0, y0, which matches a, b, c, d, tx, ty in that
    // order. The new transform acts on points before the one already in force.
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cairo_, &m);
}

void CGContext::clipToRect(CGRect rect) {
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cairo_);
}

void CGContext::setSourceColor(cairo_t* cairo, const UIColor& c) {
    cairo_set_source_rgba(cairo, c.red(), c.green(), c.blue(), c.alpha());
}

void CGContext::addRoundedRect(cairo_t* cairo, CGRect r, double radius) {
    // At most half the shorter side, so that neighbouring corners do not overlap: a radius of 30
    // on a 100 by 20 rectangle becomes 10.
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    if (radius <= 0) {
        cairo_rectangle(cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Without a new sub-path, a line would join any current point to the first arc. The arcs then
    // start at the top right corner, and cairo adds the straight sides between them.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cairo, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cairo, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cairo, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cairo);
}

void CGContext::fillRect(CGRect rect) {
    fillRoundedRect(rect, 0);
}

void CGContext::fillRoundedRect(CGRect rect, double radius) {
    cairo_new_path(cairo_);
    addRoundedRect(cairo_, rect, radius);
    setSourceColor(cairo_, fill_);
    cairo_fill(cairo_);
}

// The line is centred on the rectangle's edge, so half its width falls outside.
void CGContext::strokeRect(CGRect rect) {
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    setSourceColor(cairo_, stroke_);
    cairo_set_line_width(cairo_, lineWidth_);
    cairo_stroke(cairo_);
}

void CGContext::fillEllipseInRect(CGRect rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    cairo_translate(cairo_, rect.midX(), rect.midY());
    cairo_scale(cairo_, rect.size.width / 2, rect.size.height / 2);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
    // The path is not part of cairo's saved state, so the ellipse survives the restore while the
    // scaling that shaped it is undone.
    cairo_restore(cairo_);
    setSourceColor(cairo_, fill_);
    cairo_fill(cairo_);
}

void CGContext::strokeLine(CGPoint from, CGPoint to) {
    cairo_new_path(cairo_);
    cairo_move_to(cairo_, from.x, from.y);
    cairo_line_to(cairo_, to.x, to.y);
    setSourceColor(cairo_, stroke_);
    cairo_set_line_width(cairo_, lineWidth_);
    cairo_stroke(cairo_);
}

void CGContext::drawImage(const UIImage& image, CGRect rect) {
    const CGSize size = image.size();
    if (size.width <= 0 || size.height <= 0 || rect.size.width <= 0 || rect.size.height <= 0)
        return;
    cairo_save(cairo_);
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cairo_);
    cairo_translate(cairo_, rect.origin.x, rect.origin.y);
    // A 50 by 100 image in a 100 by 100 rectangle is scaled by 2 across and 1 down. This has to
    // come before the source is set, as cairo ties a pattern to the matrix in force at that
    // moment.
    cairo_scale(cairo_, rect.size.width / size.width, rect.size.height / size.height);
    cairo_set_source_surface(cairo_, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_GOOD);
    // Scaled up, the edge pixels keep their colour to the rectangle's edge.
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    cairo_paint(cairo_);
    cairo_restore(cairo_);
}

void CGContext::drawText(std::string_view text, CGRect rect, const TextAttributes& attributes,
                         bool centreVertically) {
    if (text.empty() || rect.size.width <= 0 || rect.size.height <= 0) return;
    Laid laid{vantle::pango::Layout(pango_cairo_create_layout(cairo_)), {}};
    vantle::pango::applyFontOptions(laid.layout.get());
    configure(laid, text, attributes, rect.size.width);
    double x = rect.origin.x;
    // Pango has already aligned text of fixed width; other text is shifted by its measured width.
    // Centred text 140 wide in a rectangle 100 wide starts 20 to the left, and the clip cuts both
    // ends.
    if (!laid.fixedWidth) {
        if (attributes.alignment == NSTextAlignment::Center)
            x += (rect.size.width - laid.size.width) / 2;
        else if (attributes.alignment == NSTextAlignment::Right)
            x += rect.size.width - laid.size.width;
    }
    double y = rect.origin.y;
    if (centreVertically) y += (rect.size.height - laid.size.height) / 2;
    cairo_save(cairo_);
    // Lines past the limit of lines are cut off below the last one kept.
    CGRect clip = rect;
    // Centred text taller than the rectangle starts above it: 30 high in a rectangle from 10 to
    // 30, y is 5 and the clip stays 10 to 30. Text 10 high gets y 15 and a clip from 15 to 25.
    clip.origin.y = std::max(rect.minY(), y);
    clip.size.height = std::min(rect.maxY(), y + laid.size.height) - clip.origin.y;
    clipToRect(clip);
    // Comes after the clip, since clipping clears the path and with it the current point, where
    // Pango starts drawing.
    cairo_move_to(cairo_, x, y);
    setSourceColor(cairo_, attributes.color);
    pango_cairo_show_layout(cairo_, laid.layout.get());
    cairo_restore(cairo_);
}

CGContext* UIGraphicsGetCurrentContext() {
    return currentContext();
}

UIGraphicsContextScope::UIGraphicsContextScope(CGContext& context)
    : previous_(currentContext()) {
    currentContext() = &context;
}

UIGraphicsContextScope::~UIGraphicsContextScope() {
    // Putting the earlier pointer back lets scopes nest, as long as they end in the reverse order
    // of opening, on the same thread.
    currentContext() = previous_;
}

} // namespace vantle
