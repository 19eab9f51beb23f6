#pragma once
// The toolkit's one way into pango, shared by font metrics, text measuring
// and text drawing so that all three agree to the fraction of a point:
// unhinted metrics at one device unit per point.

#include "UIFont.h"

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>

namespace vantle::pango {

struct DescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using Description = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

struct ObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
using Layout = std::unique_ptr<PangoLayout, ObjectDeleter>;

Description description(const UIFont& font);
// The thread's context for measuring (no surface needed).
PangoContext* measuringContext();
// Gives a layout made for a cairo context the same font options.
void applyFontOptions(PangoLayout* layout);
// The installed family of that name as fontconfig spells it ("DejaVuSans"
// finds "DejaVu Sans"); empty when there is none.
std::string installedFamily(std::string_view family);

} // namespace vantle::pango
