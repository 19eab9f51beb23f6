#include "PangoSupport.h"

#include <cctype>
#include <mutex>
#include <map>
#include <string>

namespace vantle::pango {

namespace {
cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

// "DejaVu Sans", "dejavusans" and "DejaVuSans" name one family.
std::string familyKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

const std::map<std::string, std::string>& installedFamilies() {
    static std::once_flag once;
    static std::map<std::string, std::string> families;
    std::call_once(once, [] {
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(pango_cairo_font_map_get_default(), &list, &count);
        for (int i = 0; i < count; ++i)
            families.emplace(familyKey(pango_font_family_get_name(list[i])),
                             pango_font_family_get_name(list[i]));
        g_free(list);
    });
    return families;
}

PangoWeight pangoWeight(UIFont::Weight weight) {
    switch (weight) {
    case UIFont::Weight::UltraLight: return PANGO_WEIGHT_ULTRALIGHT;
    case UIFont::Weight::Light: return PANGO_WEIGHT_LIGHT;
    case UIFont::Weight::Regular: return PANGO_WEIGHT_NORMAL;
    case UIFont::Weight::Medium: return PANGO_WEIGHT_MEDIUM;
    case UIFont::Weight::Bold: return PANGO_WEIGHT_BOLD;
    }
    return PANGO_WEIGHT_NORMAL;
}
} // namespace

Description description(const UIFont& font) {
    Description d(pango_font_description_new());
    pango_font_description_set_family(d.get(), font.familyName().c_str());
    pango_font_description_set_weight(d.get(), pangoWeight(font.weight()));
    pango_font_description_set_style(d.get(),
                                     font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d.get(), font.pointSize() * PANGO_SCALE);
    return d;
}

namespace {
struct MeasuringContext {
    PangoContext* context = nullptr;
    ~MeasuringContext() {
        if (context) g_object_unref(context);
    }
};
} // namespace

PangoContext* measuringContext() {
    // One per thread: pango contexts are not shared between threads.
    thread_local MeasuringContext holder;
    if (!holder.context) {
        holder.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_font_options(holder.context, fontOptions());
        pango_cairo_context_set_resolution(holder.context, 72.0);
    }
    return holder.context;
}

void applyFontOptions(PangoLayout* layout) {
    PangoContext* context = pango_layout_get_context(layout);
    pango_cairo_context_set_font_options(context, fontOptions());
    pango_cairo_context_set_resolution(context, 72.0);
    pango_layout_context_changed(layout);
}

std::string installedFamily(std::string_view family) {
    const auto& families = installedFamilies();
    auto it = families.find(familyKey(family));
    return it == families.end() ? std::string() : it->second;
}

} // namespace vantle::pango

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTLE_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTLE_LEAK_CHECKED 1
#endif

#ifdef VANTLE_LEAK_CHECKED
// Fontconfig keeps its caches (filled partly on a thread pango starts for
// it) until the process ends and frees none of them; the leak checker is
// told so here, where every program that draws text links them. Leaks of
// pango and cairo objects, which are ours to free, are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
