#pragma once
// A font: the name the code asked for, the family actually drawn, a size
// in points and a weight and slant. Families this system lacks become
// DejaVu Sans (so "HelveticaNeue" draws as DejaVu Sans); a style after a
// dash in the name ("HelveticaNeue-Bold", "-LightItalic") is kept. Metrics
// come from pango at one pixel per point.

#include <string>
#include <string_view>

namespace vantle {

class UIFont {
public:
    enum class Weight { UltraLight, Light, Regular, Medium, Bold };

    // Never fails: an unknown family draws as the fallback family.
    static UIFont fontWithName(std::string_view name, double size);
    static UIFont systemFontOfSize(double size);
    static UIFont boldSystemFontOfSize(double size);
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    UIFont fontWithSize(double size) const;

    const std::string& fontName() const { return fontName_; }
    const std::string& familyName() const { return familyName_; }
    double pointSize() const { return pointSize_; }
    Weight weight() const { return weight_; }
    bool isItalic() const { return italic_; }

    // Distance between baselines of consecutive lines; ascender is above
    // the baseline (positive), descender below it (negative).
    double lineHeight() const;
    double ascender() const;
    double descender() const;

    friend bool operator==(const UIFont& a, const UIFont& b) {
        return a.fontName_ == b.fontName_ && a.pointSize_ == b.pointSize_ &&
               a.weight_ == b.weight_ && a.italic_ == b.italic_;
    }

private:
    UIFont() = default;
    struct Metrics {
        double ascent = 0;
        double descent = 0;
        double height = 0;
    };
    const Metrics& metrics() const;

    std::string fontName_;
    std::string familyName_;
    double pointSize_ = 0;
    Weight weight_ = Weight::Regular;
    bool italic_ = false;
};

} // namespace vantle
