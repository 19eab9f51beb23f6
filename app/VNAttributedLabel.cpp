#include "VNAttributedLabel.h"

#include <CGContext.h>
#include <PangoSupport.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantle {

namespace {

// Three bytes long in UTF-8, which counts below because Pango's ranges and indexes are in bytes,
// not characters.
constexpr const char* kObjectReplacement = "\xEF\xBF\xBC";

struct Placed {
    std::shared_ptr<UIImage> image;
    int index; // byte offset of its stand-in character
};

// Fills a layout with the runs; the images' places, for drawing them.
std::vector<Placed> fill(PangoLayout* layout, const std::vector<VNTextRun>& runs, double width,
                         NSTextAlignment alignment) {
    std::string text;
    PangoAttrList* attributes = pango_attr_list_new();
    std::vector<Placed> images;
    for (const VNTextRun& run : runs) {
        // The range runs from start up to but not including end: the runs "ab", an image and "c"
        // cover bytes 0 to 2, 2 to 5 and 5 to 6.
        const auto start = static_cast<guint>(text.size());
        text += run.image ? std::string(kObjectReplacement) : run.text;
        const auto end = static_cast<guint>(text.size());
        // The attribute copies the font description, so the temporary may go at the end of this
        // statement. The list then takes ownership of the attribute, which is why nothing here
        // frees it.
        PangoAttribute* font = pango_attr_font_desc_new(pango::description(run.font).get());
        font->start_index = start;
        font->end_index = end;
        pango_attr_list_insert(attributes, font);
        if (run.image) {
            const CGSize size = run.image->size();
            // Measured from the baseline with y growing downwards, so a top of minus the height
            // stands the box on the baseline. An image 20 wide and 10 high reserves -10 to 0, in
            // units of PANGO_SCALE.
            PangoRectangle box{0, static_cast<int>(-size.height * PANGO_SCALE),
                               static_cast<int>(size.width * PANGO_SCALE),
                               static_cast<int>(size.height * PANGO_SCALE)};
            PangoAttribute* shape = pango_attr_shape_new(&box, &box);
            shape->start_index = start;
            shape->end_index = end;
            pango_attr_list_insert(attributes, shape);
            images.push_back({run.image, static_cast<int>(start)});
        }
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attributes);
    // The layout holds its own reference by now; this drops the one from creation.
    pango_attr_list_unref(attributes);
    // An infinite width is left unset, which Pango takes as no wrapping; converting infinity to
    // int would be undefined.
    if (std::isfinite(width)) pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, alignment == NSTextAlignment::Center  ? PANGO_ALIGN_CENTER
                                       : alignment == NSTextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT);
    return images;
}

CGSize extent(PangoLayout* layout) {
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    return CGSizeMake(static_cast<double>(w) / PANGO_SCALE, static_cast<double>(h) / PANGO_SCALE);
}

} // namespace

void VNAttributedLabel::setRuns(std::vector<VNTextRun> runs) {
    runs_ = std::move(runs);
    std::string plain;
    for (const VNTextRun& run : runs_) plain += run.image ? std::string(kObjectReplacement) : run.text;
    setText(plain);
    setNeedsDisplay();
}

CGSize VNAttributedLabel::sizeThatFits(CGSize size) const {
    if (runs_.empty()) return CGSizeMake(0, 0);
    pango::Layout layout(pango_layout_new(pango::measuringContext()));
    // A width of zero or less asks for the natural width, where only line breaks in the text start
    // new lines. The offered height plays no part.
    fill(layout.get(), runs_, size.width > 0 ? size.width : std::numeric_limits<double>::infinity(),
         textAlignment());
    const CGSize fits = extent(layout.get());
    // Rounded up so that a frame of this size is not a fraction too narrow and does not wrap the
    // last word: 40.2 becomes 41.
    return CGSizeMake(std::ceil(fits.width), std::ceil(fits.height));
}

void VNAttributedLabel::drawTextInRect(CGRect rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context || runs_.empty() || rect.size.width <= 0) return;
    cairo_t* cr = context->cairo();
    pango::Layout layout(pango_cairo_create_layout(cr));
    pango::applyFontOptions(layout.get());
    const std::vector<Placed> images = fill(layout.get(), runs_, rect.size.width, textAlignment());
    const CGSize size = extent(layout.get());
    const double x = rect.origin.x;
    // Text 30 high in a rect 40 high starts 5 down. Taller text gets a negative offset and runs
    // over equally at top and bottom.
    const double y = rect.origin.y + (rect.size.height - size.height) / 2;
    cairo_save(cr);
    context->clipToRect(rect);
    cairo_move_to(cr, x, y);
    CGContext::setSourceColor(cr, textColor());
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
    // Each image over its stand-in, bottom on the line's baseline.
    for (const Placed& placed : images) {
        PangoRectangle position;
        pango_layout_index_to_pos(layout.get(), placed.index, &position);
        int line = 0, xInLine = 0;
        pango_layout_index_to_line_x(layout.get(), placed.index, FALSE, &line, &xInLine);
        PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
        for (int i = 0; i < line && pango_layout_iter_next_line(iter); ++i) {}
        // Counted from the top of the layout, not of the line, so adding y is enough to place it
        // in the view.
        const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        pango_layout_iter_free(iter);
        const CGSize imageSize = placed.image->size();
        context->drawImage(*placed.image,
                           CGRectMake(x + static_cast<double>(position.x) / PANGO_SCALE,
                                      y + baseline - imageSize.height, imageSize.width, imageSize.height));
    }
}

} // namespace vantle
