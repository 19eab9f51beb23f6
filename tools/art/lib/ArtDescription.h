#pragma once
// An art description: the pictures of a bundle written as text, one
// statement a line, so that an icon is reviewed as a diff and redrawn by
// the build. tools/art/README.md describes the format.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantle::art {

// A mistake in a description (or in what it asks to draw), named by the
// description's file and line: "keyboard.art:12: unknown shape 'circel'".
class ArtError : public std::runtime_error {
public:
    ArtError(const std::string& file, int line, const std::string& message);
    ArtError(const std::string& file, const std::string& message); // the file as a whole

    const std::string& file() const { return file_; }
    int line() const { return line_; } // 0 when the error is the whole file's
    const std::string& message() const { return message_; }

private:
    std::string file_;
    int line_;
    std::string message_;
};

struct ArtColour {
    double red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const ArtColour&, const ArtColour&) = default;
};

// A paint is a colour written out, or the name of a colour that each
// variant defines for itself (so one shape is dark ink on the light
// variant and white ink on the dark one).
struct ArtPaint {
    std::optional<ArtColour> colour;
    std::string name;
};

struct ArtPoint {
    double x = 0, y = 0;
};

struct ArtVariant {
    std::string name;
    std::string suffix; // added to the image's name before ".png"
    std::map<std::string, ArtColour> colours;
    int line = 0;
};

enum class ArtShapeKind { Text, Rect, Circle, Ellipse, Line, Polyline, Polygon, Arc, Arrow };
enum class ArtCap { Butt, Round, Square };
enum class ArtJoin { Miter, Round, Bevel };
enum class ArtAlign { Left, Center, Right };
enum class ArtVerticalAlign { Top, Middle, Bottom, Baseline };

struct ArtShape {
    ArtShapeKind kind = ArtShapeKind::Line;
    int line = 0;
    std::optional<ArtPaint> fill;
    std::optional<ArtPaint> stroke;
    double width = 2;
    ArtCap cap = ArtCap::Round;
    ArtJoin join = ArtJoin::Round;

    // rect: box and corner radius; circle and arc: centre and radius;
    // ellipse: centre and radii.
    double x = 0, y = 0, w = 0, h = 0;
    double radius = 0;
    ArtPoint center;
    ArtPoint radii;
    // line, polyline, polygon, arrow.
    std::vector<ArtPoint> points;
    // arc: degrees, clockwise from the positive x axis (y points down).
    double fromAngle = 0, toAngle = 0;
    // Length of an arrow head at the path's end; 0 for none.
    double head = 0;

    // text: positioned by its ink, not by its advance, so a glyph sits
    // where the numbers say whatever its side bearings are.
    std::string text;
    std::string font = "DejaVu Sans";
    bool bold = false;
    double size = 0;
    ArtPoint at;
    ArtAlign align = ArtAlign::Center;
    ArtVerticalAlign valign = ArtVerticalAlign::Middle;
};

struct ArtImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::string> variants; // empty: every variant of the file
    std::vector<ArtShape> shapes;
    int line = 0;
};

struct ArtDescription {
    std::string file; // as errors name it
    std::vector<ArtVariant> variants;
    std::vector<ArtImage> images;

    // The variants an image is drawn in, in the file's order.
    std::vector<const ArtVariant*> variantsOf(const ArtImage& image) const;
    // The file an image's variant is written to ("shift-off_white.png").
    static std::string fileName(const ArtImage& image, const ArtVariant& variant);
};

// Reads a description. `file` names it in errors. Every mistake the text
// alone shows is an ArtError here; what needs fonts (a glyph a font lacks,
// ink that leaves the picture) is found when drawing.
ArtDescription parseArtDescription(std::string_view text, const std::string& file);
ArtDescription readArtDescription(const std::string& path);

} // namespace vantle::art
