#pragma once
// Draws a layer tree as the screen would show it: backgrounds, corners,
// borders, shadows, gradients, contents images, the delegates' drawing
// (text), opacity, masks, clipping and transforms, one pixel per point.
// What is drawn is always the layers' current (final) values.

#include <CALayer.h>
#include <Error.h>
#include <UIColor.h>
#include <UIView.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantle {

// A picture: premultiplied ARGB, one pixel per point.
class RenderedImage {
public:
    RenderedImage(int width, int height);
    ~RenderedImage();
    RenderedImage(RenderedImage&& other) noexcept;
    RenderedImage& operator=(RenderedImage&& other) noexcept;
    RenderedImage(const RenderedImage&) = delete;
    RenderedImage& operator=(const RenderedImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }

    // The colour shown at a pixel (not premultiplied); clear outside.
    UIColor pixel(int x, int y) const;
    std::uint32_t pixelARGB(int x, int y) const { return pixel(x, y).argb(); }

    // Written to a temporary file next to the path and renamed over it.
    MaybeError writePNG(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
};

class ViewRenderer {
public:
    // The tree in the root's own coordinates: the top-left of its bounds
    // is the picture's top-left, and the picture has the bounds' size
    // unless a size is given. The root's position and transform are not
    // applied (its opacity, mask and everything below it are).
    static RenderedImage render(CALayer& root);
    // A view tree, laid out first, at the size of the view's bounds.
    static RenderedImage render(UIView& view);
    static RenderedImage render(CALayer& root, CGSize size,
                                std::optional<UIColor> background = std::nullopt);
    static RenderedImage render(UIView& view, CGSize size,
                                std::optional<UIColor> background = std::nullopt);
    // Onto any cairo context, in the root's own coordinates.
    static void draw(CALayer& root, cairo_t* cairo);
};

} // namespace vantle
