/*
 * Resolves a requested font name to a drawable family plus weight and slant, and measures the
 * result with pango. The static factories go through fontWithName; line height, ascender and
 * descender read one record from metrics(), whose cache is shared by the whole process and guarded
 * by a mutex.
 */
#include "UIFont.h"

#include "PangoSupport.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace vantle {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // become, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Style {
    UIFont::Weight weight = UIFont::Weight::Regular;
    bool italic = false;
};

// The style part of a name such as "HelveticaNeue-BoldItalic".
Style parseStyle(std::string_view suffix) {
    Style style;
    std::string s = lower(suffix);
    // Removes the word it finds, so later tests see only what is left of the suffix.
    auto take = [&](std::string_view word) {
        auto at = s.find(word);
        if (at == std::string::npos) return false;
        s.erase(at, word.size());
        return true;
    };
    if (take("italic") || take("oblique")) style.italic = true;
    // The longer names must be tried first, since "ultralight" also contains "light". "BoldItalic"
    // has lost "italic" by now and matches "bold"; a suffix with no known weight word stays
    // Regular.
    if (take("ultralight") || take("extralight") || take("thin"))
        style.weight = UIFont::Weight::UltraLight;
    else if (take("light"))
        style.weight = UIFont::Weight::Light;
    else if (take("medium"))
        style.weight = UIFont::Weight::Medium;
    else if (take("bold") || take("heavy") || take("black"))
        style.weight = UIFont::Weight::Bold;
    return style;
}

} // namespace

UIFont UIFont::fontWithName(std::string_view name, double size) {
    UIFont font;
    font.fontName_ = std::string(name);
    font.pointSize_ = std::max(size, 0.0);
    std::string_view family = name;
    if (auto dash = name.find('-'); dash != std::string_view::npos) {
        family = name.substr(0, dash);
        Style style = parseStyle(name.substr(dash + 1));
        font.weight_ = style.weight;
        font.italic_ = style.italic;
    }
    // The lookup uses the part before the first dash, while fontName_ keeps the full request. An
    // empty answer selects the fallback family.
    font.familyName_ = vantle::pango::installedFamily(family);
    if (font.familyName_.empty()) font.familyName_ = kFallbackFamily;
    return font;
}

UIFont UIFont::systemFontOfSize(double size) {
    return fontWithName(kFallbackFamily, size);
}

UIFont UIFont::boldSystemFontOfSize(double size) {
    UIFont font = fontWithName(kFallbackFamily, size);
    font.weight_ = Weight::Bold;
    return font;
}

UIFont UIFont::fontWithSize(double size) const {
    UIFont font = *this;
    font.pointSize_ = std::max(size, 0.0);
    return font;
}

const UIFont::Metrics& UIFont::metrics() const {
    using Key = std::tuple<std::string, int, bool, double>;
    static std::mutex mutex;
    static std::map<Key, Metrics> cache;
    std::lock_guard lock(mutex);
    // Keyed by the drawn family, not the requested name, so names that resolve to the same family
    // share an entry.
    Key key{familyName_, static_cast<int>(weight_), italic_, pointSize_};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto description = vantle::pango::description(*this);
    PangoFontMetrics* m = pango_context_get_metrics(vantle::pango::measuringContext(),
                                                    description.get(), nullptr);
    Metrics result;
    result.ascent = static_cast<double>(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
    result.descent = static_cast<double>(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
    result.height = static_cast<double>(pango_font_metrics_get_height(m)) / PANGO_SCALE;
    // Pango reports a height of 0 when the font gives no line height.
    if (result.height <= 0) result.height = result.ascent + result.descent;
    pango_font_metrics_unref(m);
    // std::map keeps its elements in place and nothing is erased here, so the reference stays
    // valid after the lock is released.
    return cache.emplace(key, result).first->second;
}

double UIFont::lineHeight() const {
    return metrics().height;
}

double UIFont::ascender() const {
    return metrics().ascent;
}

double UIFont::descender() const {
    // The stored descent is a distance below the baseline, so 4 becomes -4.
    return -metrics().descent;
}

} // namespace vantle
