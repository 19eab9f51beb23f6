/*
 * Draws the images of an art description with cairo and writes them as PNG files.
 * drawArtDescription takes each image in each of its variants and hands it to drawArtImage, where
 * a ShapeDrawer lays the shapes on a picture in order, so later shapes cover earlier ones. Every
 * shape goes through the same steps: build a path, paint it while noting its ink, then check that
 * the ink stays inside the picture. Text takes its faces from one FontLibrary shared by the
 * process. writeArt saves finished pictures, and with a stamp file it also removes files an
 * earlier run listed and this one did not write.
 */
#include "ArtRenderer.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vantle::art {

namespace fs = std::filesystem;

// ---- pictures

ArtPicture::ArtPicture(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // Cairo reports a failed creation, such as a negative or too large size, through the surface's
    // status and not by a null pointer, so the status must be asked before anything draws.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " picture");
}

std::optional<ArtPicture> ArtPicture::readPNG(const fs::path& path) {
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    // A missing or broken file also yields a surface, one in an error state, which still has to be
    // destroyed.
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return std::nullopt;
    }
    // The PNG may load in another pixel format, for instance one without alpha. Painting it onto a
    // fresh ARGB32 picture gives pixel() the one layout it can read.
    ArtPicture picture(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
    cairo_t* cr = cairo_create(picture.surface());
    cairo_set_source_surface(cr, loaded, 0, 0);
    // SOURCE replaces the target's pixels, alpha included, where the default operator would blend
    // over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(loaded);
    return picture;
}

std::uint32_t ArtPicture::pixel(int x, int y) const {
    // A position outside the picture reads as 0, the same value a fully transparent pixel gives,
    // so callers need no bounds check of their own.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    // Drawing still pending in cairo must reach memory before the bytes are read directly.
    cairo_surface_flush(surface());
    const unsigned char* row =
        cairo_image_surface_get_data(surface()) + y * cairo_image_surface_get_stride(surface());
    std::uint32_t value;
    // ARGB32 pixels are 32-bit words in the machine's own byte order. Copying the whole word lets
    // the shifts below find alpha on top on every machine.
    std::memcpy(&value, row + x * 4, 4);
    const std::uint32_t alpha = value >> 24;
    // Without this the division below would be by zero; a pixel with no alpha has no colour to
    // recover.
    if (alpha == 0) return 0;
    auto channel = [&](int shift) {
        // Cairo stores colour multiplied by alpha. This undoes it, with half of alpha added to
        // round to nearest: a stored 64 under alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap
        // keeps a channel larger than its alpha from spilling into the next one.
        const std::uint32_t premultiplied = (value >> shift) & 0xFF;
        return std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha);
    };
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

bool ArtPicture::writePNG(const fs::path& path) const {
    // The picture is written beside its target and then renamed over it, so a reader sees the old
    // file or the whole new one, never half of one. The process id keeps two processes writing the
    // same path off each other's temporary file.
    fs::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());
    if (cairo_surface_write_to_png(surface(), temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    // The temporary shares the target's folder, so the rename stays within one file system. If it
    // fails, the old target is still there and only the temporary is removed.
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// ---- fonts

namespace {

// Plain handles with no destructor, so copying a Font into the map takes no new references.
// FontLibrary's destructor releases match and face; charset must not be freed by itself.
struct Font {
    FcPattern* match = nullptr;
    FcCharSet* charset = nullptr; // owned by match
    cairo_font_face_t* face = nullptr;
};

// Faces found once per process; a build draws many glyphs of few faces.
class FontLibrary {
public:
    static FontLibrary& shared() {
        static FontLibrary library;
        return library;
    }

    // The face of that family and weight, or an ArtError at the shape's
    // line. Fontconfig falls back to any font rather than fail, so the
    // face it offers is checked to be the one asked for: an icon drawn
    // from a stand-in font would pass every build and look wrong.
    const Font& font(const std::string& family, bool bold, const std::string& file, int line) {
        // The lock covers the whole search, so two threads asking for the same face cannot both
        // load it.
        std::lock_guard lock(mutex_);
        const auto key = std::make_pair(family, bold);
        // Map entries keep their address when others are added, and none is erased before the
        // library ends. The returned reference therefore stays good after the lock is released.
        if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;

        const std::string wanted = family + (bold ? " Bold" : "");
        if (!FcInit()) throw ArtError(file, line, "fontconfig cannot start");
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        // Configuration rules and defaults have to be applied before FcFontMatch, which expects a
        // completed pattern.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) throw ArtError(file, line, "font " + wanted + " is not installed");

        bool sameFamily = false;
        FcChar8* name = nullptr;
        // A font can list several family names, for instance one per language, and a match on any
        // of them counts. Case is ignored.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) sameFamily = true;
        // The starting values stand when the match lacks a property. A missing weight stays 0 and
        // is refused below, while a missing slant or width counts as normal.
        int weight = 0, slant = 0, width = FC_WIDTH_NORMAL;
        FcBool embolden = FcFalse;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        FcPatternGetInteger(match, FC_WIDTH, 0, &width);
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        // Bold accepts demibold and heavier; regular accepts what lies strictly between light and
        // demibold, so a book or medium face passes as regular.
        const bool rightWeight = bold ? weight >= FC_WEIGHT_DEMIBOLD : (weight > FC_WEIGHT_LIGHT && weight < FC_WEIGHT_DEMIBOLD);
        FcCharSet* charset = nullptr;
        // The embolden flag means fontconfig would thicken a lighter face to imitate bold, which
        // is refused like any other substitute. The charset is fetched last, and the match is
        // destroyed here because nothing owns it yet.
        if (!sameFamily || !rightWeight || embolden || slant != FC_SLANT_ROMAN || width != FC_WIDTH_NORMAL ||
            FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) {
            FcPatternDestroy(match);
            throw ArtError(file, line, "font " + wanted + " is not installed");
        }
        Font font;
        font.match = match;
        font.charset = charset;
        font.face = cairo_ft_font_face_create_for_pattern(match);
        if (cairo_font_face_status(font.face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(font.face);
            FcPatternDestroy(match);
            throw ArtError(file, line, "font " + wanted + " cannot be loaded");
        }
        // Only a face that passed every check is stored. A failed request leaves no entry, so
        // asking again searches again and throws with the new caller's line.
        return fonts_.emplace(key, font).first->second;
    }

    ~FontLibrary() {
        for (auto& [key, font] : fonts_) {
            cairo_font_face_destroy(font.face);
            FcPatternDestroy(font.match);
        }
    }

private:
    FontLibrary() = default;
    std::mutex mutex_;
    std::map<std::pair<std::string, bool>, Font> fonts_;
};

std::vector<char32_t> codePoints(const std::string& text) {
    // The parser has checked the text is UTF-8.
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the mask on the next line strips its
        // length bits. For the bytes C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) | 29 gives
        // E9, which is U+00E9.
        const int extra = byte < 0x80 ? 0 : (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : 3;
        char32_t value = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        result.push_back(value);
        i += extra + 1;
    }
    return result;
}

// ---- drawing

const char* shapeName(ArtShapeKind kind) {
    switch (kind) {
    case ArtShapeKind::Text: return "text";
    case ArtShapeKind::Rect: return "rect";
    case ArtShapeKind::Circle: return "circle";
    case ArtShapeKind::Ellipse: return "ellipse";
    case ArtShapeKind::Line: return "line";
    case ArtShapeKind::Polyline: return "polyline";
    case ArtShapeKind::Polygon: return "polygon";
    case ArtShapeKind::Arc: return "arc";
    case ArtShapeKind::Arrow: return "arrow";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not named here.
    return "shape";
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

struct Extents {
    // Starts inside out, so the first box added replaces all four bounds. If nothing is added,
    // each comparison in checkInside is false and a shape without ink passes.
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    void add(double ax1, double ay1, double ax2, double ay2) {
        // Cairo reports an empty path as a box of zeros, which would stretch the extents to the
        // origin. A box that is flat in one direction only still counts.
        if (ax2 <= ax1 && ay2 <= ay1) return; // an empty path
        x1 = std::min(x1, ax1);
        y1 = std::min(y1, ay1);
        x2 = std::max(x2, ax2);
        y2 = std::max(y2, ay2);
    }
};

class ShapeDrawer {
public:
    ShapeDrawer(cairo_t* cr, const ArtDescription& description, const ArtImage& image, const ArtVariant& variant)
        : cr_(cr), description_(description), image_(image), variant_(variant) {}

    void draw(const ArtShape& shape) {
        shape_ = &shape;
        // Extents start afresh for each shape, so an error from checkInside gives the span and
        // line of the shape at fault and not of those before it.
        extents_ = Extents{};
        // Keeps this shape's line style, font and colour from reaching the next one. An exception
        // skips the matching restore, which does no harm because drawArtImage then destroys the
        // context.
        cairo_save(cr_);
        cairo_set_line_width(cr_, shape.width);
        cairo_set_line_cap(cr_, shape.cap == ArtCap::Butt    ? CAIRO_LINE_CAP_BUTT
                                : shape.cap == ArtCap::Round ? CAIRO_LINE_CAP_ROUND
                                                             : CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr_, shape.join == ArtJoin::Miter   ? CAIRO_LINE_JOIN_MITER
                                 : shape.join == ArtJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                                                : CAIRO_LINE_JOIN_BEVEL);
        cairo_new_path(cr_);
        if (shape.kind == ArtShapeKind::Text)
            textPath(shape);
        else
            path(shape);
        paint();
        if (shape.head > 0) head(shape);
        cairo_restore(cr_);
        // Comes last because the head adds its own ink to the extents. The shape is already on the
        // picture by then, but the exception discards the whole picture.
        checkInside();
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ArtError(description_.file, shape_->line, message);
    }

    ArtColour colour(const ArtPaint& paint) const {
        if (paint.colour) return *paint.colour;
        // The parser has checked every variant of the image defines it.
        return variant_.colours.at(paint.name);
    }

    void setColour(const ArtPaint& paint) {
        const ArtColour c = colour(paint);
        cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha);
    }

    // Fills, then strokes, the current path, noting how far its ink goes.
    void paint() {
        double x1, y1, x2, y2;
        // The fill goes first so the stroke's inner half lies over it. The preserving calls keep
        // the path, since the stroke and both extents need it.
        if (shape_->fill) {
            cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
            extents_.add(x1, y1, x2, y2);
            setColour(*shape_->fill);
            cairo_fill_preserve(cr_);
        }
        if (shape_->stroke) {
            // Stroke extents include line width, caps and joins: a vertical line at x 1 with width
            // 2 spans x 0 to 2. Cairo does not clip them to the surface, which is what lets
            // checkInside see ink that would be cut off.
            cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
            extents_.add(x1, y1, x2, y2);
            setColour(*shape_->stroke);
            cairo_stroke_preserve(cr_);
        }
        cairo_new_path(cr_);
    }

    // The shaft stops inside the head, so a round or square cap never
    // shows past the tip.
    double shaftShortening(const ArtShape& shape) const { return shape.head > 0 ? shape.head * 0.5 : 0; }

    void path(const ArtShape& shape) {
        switch (shape.kind) {
        case ArtShapeKind::Rect:
            if (shape.radius > 0) {
                const double r = shape.radius, x = shape.x, y = shape.y, w = shape.w, h = shape.h;
                cairo_new_sub_path(cr_);
                // The corners run clockwise on screen from the top right, and cairo_arc adds the
                // straight edge from the end of one arc to the start of the next. Closing the path
                // draws the top edge.
                cairo_arc(cr_, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
                cairo_arc(cr_, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
                cairo_arc(cr_, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
                cairo_arc(cr_, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
                cairo_close_path(cr_);
            } else {
                cairo_rectangle(cr_, shape.x, shape.y, shape.w, shape.h);
            }
            break;
        case ArtShapeKind::Circle:
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, shape.center.x, shape.center.y, shape.radius, 0, 2 * std::numbers::pi);
            cairo_close_path(cr_);
            break;
        case ArtShapeKind::Ellipse:
            cairo_save(cr_);
            cairo_translate(cr_, shape.center.x, shape.center.y);
            cairo_scale(cr_, shape.radii.x, shape.radii.y);
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
            cairo_close_path(cr_);
            // The unit circle was turned into an ellipse as it was added, and restoring does not
            // undo the path. The scale has to go before paint() strokes, or the line would be
            // thicker along the longer radius.
            cairo_restore(cr_);
            break;
        case ArtShapeKind::Line:
        case ArtShapeKind::Polyline:
        case ArtShapeKind::Polygon:
        case ArtShapeKind::Arrow: {
            // A copy, because the end point is moved below while head() still needs the original
            // one as its tip.
            std::vector<ArtPoint> points = shape.points;
            if (shape.head > 0) {
                ArtPoint& end = points.back();
                const ArtPoint& before = points[points.size() - 2];
                const double length = std::hypot(end.x - before.x, end.y - before.y);
                // The cut never exceeds the last segment, so the shaft cannot turn back past the
                // point before. A head of 10 takes 5 off a segment of 20 but only 3 off one of 3.
                // The last two points must differ, as their distance is the divisor.
                const double cut = std::min(shaftShortening(shape), length);
                end.x -= (end.x - before.x) / length * cut;
                end.y -= (end.y - before.y) / length * cut;
            }
            cairo_move_to(cr_, points.front().x, points.front().y);
            for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
            if (shape.kind == ArtShapeKind::Polygon) cairo_close_path(cr_);
            break;
        }
        case ArtShapeKind::Arc: {
            double to = shape.toAngle;
            if (shape.head > 0) {
                // The cut is a length along the curve, turned into degrees: a head of 6 on a
                // radius of 12 cuts 3 / 12 radians, about 14.3 degrees. It is held to the sweep so
                // the end does not pass the start.
                const double cut = std::min(shaftShortening(shape) / shape.radius * 180 / std::numbers::pi,
                                            std::abs(shape.toAngle - shape.fromAngle));
                to += shape.toAngle > shape.fromAngle ? -cut : cut;
            }
            // The order of the angles chooses the direction. Cairo adds or takes away full turns
            // when the end lies on the wrong side of the start, so the wrong call would draw the
            // rest of the circle instead.
            if (shape.toAngle > shape.fromAngle)
                cairo_arc(cr_, shape.center.x, shape.center.y, shape.radius, radians(shape.fromAngle), radians(to));
            else
                cairo_arc_negative(cr_, shape.center.x, shape.center.y, shape.radius, radians(shape.fromAngle),
                                   radians(to));
            break;
        }
        case ArtShapeKind::Text:
            break;
        }
    }

    // A filled triangle at the end of an arrow or arc, in the stroke's colour.
    void head(const ArtShape& shape) {
        ArtPoint tip, direction;
        if (shape.kind == ArtShapeKind::Arc) {
            const double a = radians(shape.toAngle);
            // The head points along the tangent at the arc's end, and the sign turns it round for
            // an arc drawn anticlockwise. An arc from -90 to 0 ends at the right with its head
            // pointing down.
            const double sense = shape.toAngle > shape.fromAngle ? 1 : -1;
            tip = {shape.center.x + shape.radius * std::cos(a), shape.center.y + shape.radius * std::sin(a)};
            direction = {-std::sin(a) * sense, std::cos(a) * sense};
        } else {
            tip = shape.points.back();
            const ArtPoint& before = shape.points[shape.points.size() - 2];
            const double length = std::hypot(tip.x - before.x, tip.y - before.y);
            direction = {(tip.x - before.x) / length, (tip.y - before.y) / length};
        }
        const double halfWidth = shape.head * 0.65;
        // The corners lie to either side of the base, at right angles to the direction. With the
        // tip at (20, 10), direction (1, 0) and head 10, the base is (10, 10) and the corners are
        // (10, 16.5) and (10, 3.5).
        const ArtPoint base{tip.x - direction.x * shape.head, tip.y - direction.y * shape.head};
        cairo_new_path(cr_);
        cairo_move_to(cr_, tip.x, tip.y);
        cairo_line_to(cr_, base.x - direction.y * halfWidth, base.y + direction.x * halfWidth);
        cairo_line_to(cr_, base.x + direction.y * halfWidth, base.y - direction.x * halfWidth);
        cairo_close_path(cr_);
        double x1, y1, x2, y2;
        cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
        extents_.add(x1, y1, x2, y2);
        // A shape with a head must have a stroke, since the optional is read here without a test.
        setColour(*shape.stroke);
        cairo_fill(cr_);
    }

    void textPath(const ArtShape& shape) {
        const Font& font = FontLibrary::shared().font(shape.font, shape.bold, description_.file, shape.line);
        // Checked before drawing, because cairo would put the font's missing-glyph mark in the
        // picture and report nothing.
        for (const char32_t c : codePoints(shape.text))
            if (!FcCharSetHasChar(font.charset, c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                fail(std::string("text has ") + code + ", which " + shape.font + (shape.bold ? " Bold" : "") +
                     " does not draw");
            }
        cairo_set_font_face(cr_, font.face);
        cairo_set_font_size(cr_, shape.size);
        // Outlines as designed: hinting would move the ink by fractions
        // of a point from one size to the next.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);

        // The text is laid out twice: at the origin to measure its ink, then moved so that the ink
        // lands where asked. Ink from x 2 to 12 centred on 24 gives dx = 24 - 7 = 17, so it ends
        // up from 19 to 29.
        cairo_move_to(cr_, 0, 0);
        cairo_text_path(cr_, shape.text.c_str());
        double x1, y1, x2, y2;
        cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
        cairo_new_path(cr_);
        // Text made only of spaces ends here, since it has no ink box to align.
        if (x2 <= x1 || y2 <= y1) fail("text \"" + shape.text + "\" leaves no ink");
        const double dx = shape.align == ArtAlign::Left     ? shape.at.x - x1
                          : shape.align == ArtAlign::Center ? shape.at.x - (x1 + x2) / 2
                                                            : shape.at.x - x2;
        // Baseline is the one case that ignores the measured box: the text was measured with its
        // baseline at y 0, so at.y is already the shift.
        const double dy = shape.valign == ArtVerticalAlign::Top      ? shape.at.y - y1
                          : shape.valign == ArtVerticalAlign::Middle ? shape.at.y - (y1 + y2) / 2
                          : shape.valign == ArtVerticalAlign::Bottom ? shape.at.y - y2
                                                                     : shape.at.y;
        cairo_move_to(cr_, dx, dy);
        cairo_text_path(cr_, shape.text.c_str());
    }

    // Ink past the edge is cut off without a word, so a shape that needs
    // more room than its picture is a mistake to name.
    void checkInside() const {
        // Allows for rounding in cairo's coordinates, so a shape that exactly touches the edge is
        // not refused.
        constexpr double kSlack = 0.01;
        if (extents_.x1 < -kSlack || extents_.y1 < -kSlack || extents_.x2 > image_.width + kSlack ||
            extents_.y2 > image_.height + kSlack) {
            char spans[160];
            std::snprintf(spans, sizeof spans, "x %.2f to %.2f, y %.2f to %.2f", extents_.x1, extents_.x2,
                          extents_.y1, extents_.y2);
            fail(std::string(shapeName(shape_->kind)) + " reaches outside the " + std::to_string(image_.width) +
                 "x" + std::to_string(image_.height) + " image (its ink spans " + spans + ")");
        }
    }

    cairo_t* cr_;
    const ArtDescription& description_;
    const ArtImage& image_;
    const ArtVariant& variant_;
    // Set by draw() before anything else, because fail(), paint() and checkInside() read the
    // current shape through it.
    const ArtShape* shape_ = nullptr;
    Extents extents_;
};

} // namespace

ArtPicture drawArtImage(const ArtDescription& description, const ArtImage& image, const ArtVariant& variant) {
    ArtPicture picture(image.width, image.height);
    cairo_t* cr = cairo_create(picture.surface());
    try {
        ShapeDrawer drawer(cr, description, image, variant);
        for (const auto& shape : image.shapes) drawer.draw(shape);
    } catch (...) {
        // The context is a bare handle, so it is destroyed on both ways out; the picture releases
        // its own surface.
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture.surface());
    return picture;
}

std::vector<DrawnImage> drawArtDescription(const ArtDescription& description) {
    std::vector<DrawnImage> drawn;
    // All pictures are finished in memory before the list is returned, so a mistake in the last
    // image throws before this call has handed over any of them.
    for (const auto& image : description.images)
        for (const ArtVariant* variant : description.variantsOf(image))
            drawn.push_back({ArtDescription::fileName(image, *variant), drawArtImage(description, image, *variant)});
    return drawn;
}

// ---- writing

namespace {

constexpr const char* kStampHeader = "# vantle-art wrote these files into ";

// The stamp's own file names, read back only when they name a plain file
// of the folder it was written for.
std::set<std::string> previousFiles(const fs::path& stamp, const fs::path& folder) {
    std::set<std::string> files;
    std::ifstream in(stamp);
    std::string line;
    // The first line must name this very folder. A stamp that is missing, or was written for
    // another folder, gives an empty set, and nothing is then deleted.
    if (!in || !std::getline(in, line) || line != kStampHeader + folder.string()) return files;
    while (std::getline(in, line))
        if (!line.empty() && line != "." && line != ".." && line.find('/') == std::string::npos) files.insert(line);
    return files;
}

} // namespace

void writeArt(const std::vector<DrawnImage>& images, const fs::path& folder, const std::optional<fs::path>& stamp) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw ArtError(folder.string(), "cannot be made: " + error.message());
    // The stamp holds the absolute, normalised folder, so "out/./art" and "out/art" from the same
    // working directory compare equal.
    const fs::path absoluteFolder = fs::absolute(folder).lexically_normal();

    std::set<std::string> written;
    for (const auto& image : images) {
        const fs::path path = folder / image.fileName;
        if (!image.picture.writePNG(path)) throw ArtError(path.string(), "cannot be written");
        written.insert(image.fileName);
    }
    if (!stamp) return;

    // Runs only after every new picture is written. If the last stamp lists a.png and b.png and
    // this run wrote only a.png, b.png is removed.
    for (const auto& stale : previousFiles(*stamp, absoluteFolder))
        if (!written.count(stale)) fs::remove(folder / stale, error);

    // The stamp is replaced last, so a run that fails earlier leaves the previous list in place
    // for the next run to clean up from.
    fs::path temporary = *stamp;
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kStampHeader << absoluteFolder.string() << "\n";
        for (const auto& image : images) out << image.fileName << "\n";
        // Forces buffered text out so that a full disk shows in the stream's state below. A file
        // that could not be opened is caught by the same test.
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            throw ArtError(stamp->string(), "cannot be written");
        }
    }
    // The block above has closed the stream by now, so the file is complete when it takes the
    // stamp's name.
    fs::rename(temporary, *stamp, error);
    if (error) {
        fs::remove(temporary, error);
        throw ArtError(stamp->string(), "cannot be written: " + error.message());
    }
}

} // namespace vantle::art

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested because a compiler without __has_feature could not parse it in the
// same condition. The macro tested further down covers compilers that announce the sanitizer that
// way.
#define VANTLE_ART_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTLE_ART_LEAK_CHECKED 1
#endif

#ifdef VANTLE_ART_LEAK_CHECKED
// Fontconfig never frees what it reads of its configuration, and the
// sanitizer build runs this tool at build time: without this every build
// would stop on fontconfig's leak. Weak, so a program that also links the
// view toolkit (which says the same) links.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    // The leak checker calls this function by its fixed name and skips leaks whose call stack
    // passes through a module matching the text. Leaks that never pass through fontconfig are
    // still reported.
    return "leak:libfontconfig.so\n";
}
#endif
