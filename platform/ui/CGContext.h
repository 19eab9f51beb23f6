#pragma once
// The drawing surface handed to a layer's delegate: a cairo context in the
// layer's own coordinates, with the few operations the views draw with.
// cairo() gives the rest.

#include "CGAffineTransform.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"

#include <VNGeometry.h>

#include <cairo.h>

#include <string_view>

namespace vantle {

enum class NSTextAlignment { Left, Center, Right, Justified, Natural };

enum class NSLineBreakMode {
    ByWordWrapping,
    ByCharWrapping,
    ByClipping,
    ByTruncatingHead,
    ByTruncatingTail,
    ByTruncatingMiddle,
};

struct TextAttributes {
    UIFont font = UIFont::systemFontOfSize(17);
    UIColor color = UIColor::blackColor();
    NSTextAlignment alignment = NSTextAlignment::Natural;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    int numberOfLines = 1; // 0: as many as the text needs
};

// The size text takes in one font: its width on one line, and the height
// of its lines.
CGSize sizeWithFont(std::string_view text, const UIFont& font);
// The size text takes within a width (wrapped as the attributes say).
CGSize boundingSizeForText(std::string_view text, const TextAttributes& attributes,
                           double maxWidth);

class CGContext {
public:
    explicit CGContext(cairo_t* cairo) : cairo_(cairo) {}
    cairo_t* cairo() const { return cairo_; }

    void saveGState() { cairo_save(cairo_); }
    void restoreGState() { cairo_restore(cairo_); }
    void translate(double dx, double dy) { cairo_translate(cairo_, dx, dy); }
    void scale(double sx, double sy) { cairo_scale(cairo_, sx, sy); }
    void concat(const CGAffineTransform& t);
    void clipToRect(CGRect rect);

    void setFillColor(const UIColor& color) { fill_ = color; }
    void setStrokeColor(const UIColor& color) { stroke_ = color; }
    void setLineWidth(double width) { lineWidth_ = width; }

    void fillRect(CGRect rect);
    void strokeRect(CGRect rect);
    void fillRoundedRect(CGRect rect, double radius);
    void fillEllipseInRect(CGRect rect);
    void strokeLine(CGPoint from, CGPoint to);
    // The image scaled to fill the rectangle.
    void drawImage(const UIImage& image, CGRect rect);
    // Text laid out in the rectangle's width from its top, clipped to it;
    // vertically centred in it when centre is set (as a label draws).
    void drawText(std::string_view text, CGRect rect, const TextAttributes& attributes,
                  bool centreVertically = false);

    // Adds a rounded rectangle to the current path (radius clamped to half
    // the shorter side).
    static void addRoundedRect(cairo_t* cairo, CGRect rect, double radius);
    static void setSourceColor(cairo_t* cairo, const UIColor& color);

private:
    cairo_t* cairo_;
    UIColor fill_ = UIColor::blackColor();
    UIColor stroke_ = UIColor::blackColor();
    double lineWidth_ = 1;
};

// The context a view's drawRect draws into; null outside a render.
CGContext* UIGraphicsGetCurrentContext();

// Makes a context current for the scope (renders nest).
class UIGraphicsContextScope {
public:
    explicit UIGraphicsContextScope(CGContext& context);
    ~UIGraphicsContextScope();
    UIGraphicsContextScope(const UIGraphicsContextScope&) = delete;
    UIGraphicsContextScope& operator=(const UIGraphicsContextScope&) = delete;

private:
    CGContext* previous_;
};

} // namespace vantle
