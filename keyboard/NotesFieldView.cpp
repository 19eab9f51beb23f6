/*
 * Draws a document's text and caret with Pango on a cairo context. refreshIfChanged() compares the
 * document with the copy last noted and requests a redraw on a difference; drawRect() then reads
 * the document afresh, not the copy. Document positions count UTF-16 units while Pango wants UTF-8
 * bytes, so the caret's position is converted on the way.
 */
#include "NotesFieldView.h"

#include <CGContext.h>
#include <PangoSupport.h>
#include <UIFont.h>

namespace vantle {

namespace {

// The byte offset in UTF-8 text of a UTF-16 offset.
int byteIndexOf(const std::string& text, int utf16Offset) {
    int units = 0;
    std::size_t i = 0;
    while (i < text.size() && units < utf16Offset) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and a 4-byte sequence counts as two UTF-16
        // units. In "é😀a", offset 3 passes 2 + 4 bytes and gives 6; offset 2, inside the surrogate
        // pair, also gives 6.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    // A sequence cut short at the end of the text could carry the index past it, hence the clamp.
    return static_cast<int>(std::min(i, text.size()));
}

} // namespace

// Keeps a reference to the document, not a copy, so the document must outlive any use of this
// view.
NotesFieldView::NotesFieldView(CGRect frame, const HostDocument& document)
    : UIView(frame), document_(document) {
    setBackgroundColor(UIColor::colorWithRGB(0xF7F7F2));
    setUserInteractionEnabled(false);
}

void NotesFieldView::refreshIfChanged() {
    if (document_.units() == shownText_ && document_.selection() == shownSelection_) return;
    shownText_ = document_.units();
    shownSelection_ = document_.selection();
    setNeedsDisplay();
}

void NotesFieldView::drawRect(CGRect rect) {
    (void)rect;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    cairo_t* cr = context->cairo();
    const CGRect b = bounds();

    TextAttributes title;
    title.font = UIFont::boldSystemFontOfSize(13);
    title.color = UIColor::colorWithRGB(0x8A8A80);
    context->drawText("Notes", CGRectMake(kMargin, kMargin / 2, b.size.width - 2 * kMargin, 20),
                      title);

    const std::string text = document_.text();
    const UIFont font = UIFont::systemFontOfSize(kFontSize);
    pango::Layout layout(pango_cairo_create_layout(cr));
    pango::applyFontOptions(layout.get());
    pango::Description description = pango::description(font);
    pango_layout_set_font_description(layout.get(), description.get());
    // Pango measures in units of 1/PANGO_SCALE: at a scale of 1024, a 320-point view wraps at (320
    // - 24) * 1024 = 303104.
    pango_layout_set_width(layout.get(),
                           static_cast<int>((b.size.width - 2 * kMargin) * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));

    const double top = kMargin + 20;
    cairo_save(cr);
    CGContext::setSourceColor(cr, UIColor::colorWithRGB(0x202020));
    cairo_move_to(cr, kMargin, top);
    pango_cairo_show_layout(cr, layout.get());

    PangoRectangle caret;
    // Just the selection's start is used, so a selected range appears as a caret at its beginning.
    pango_layout_get_cursor_pos(layout.get(), byteIndexOf(text, document_.selection().location),
                                &caret, nullptr);
    CGContext::setSourceColor(cr, UIColor::colorWithRGB(0x007AFF));
    // The caret comes back relative to the layout's origin in Pango units, so it is scaled down
    // and shifted by the margin and top. It is at least one line high.
    cairo_rectangle(cr, kMargin + static_cast<double>(caret.x) / PANGO_SCALE, top +
                        static_cast<double>(caret.y) / PANGO_SCALE,
                    2, std::max(static_cast<double>(caret.height) / PANGO_SCALE, font.lineHeight()));
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace vantle
