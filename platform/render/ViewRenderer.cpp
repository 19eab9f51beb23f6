/*
 * Turns a layer tree into pixels with cairo and stores the result as a PNG. The render calls size
 * an image, fill an optional background and hand the root to draw; drawLayer then walks the tree
 * depth first through drawContent, which calls it again for the sublayers. A layer with a shadow,
 * a mask or partial opacity is first drawn into an offscreen group, others straight onto the
 * context. The cairo context carries transform, clip and source between these functions, so each
 * save or pushed group must be matched on every path.
 */
#include "ViewRenderer.h"

#include <CAGradientLayer.h>
#include <CGContext.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vantle {

// --- RenderedImage -----------------------------------------------------------

RenderedImage::RenderedImage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

RenderedImage::~RenderedImage() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left with a null surface, so its destructor frees nothing and its pixel() answers
// clear, although its width and height keep their old values.
RenderedImage::RenderedImage(RenderedImage&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::exchange(other.surface_, nullptr)) {}

RenderedImage& RenderedImage::operator=(RenderedImage&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

UIColor RenderedImage::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return UIColor::clearColor();
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t p;
    std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
    const double a = ((p >> 24) & 0xFF) / 255.0;
    if (a <= 0) return UIColor::clearColor();
    // Undoes the premultiplication: for 0x80400000, alpha is 128/255 and red is 64/255 divided by
    // that, 0.5. The return above for zero alpha keeps this from dividing by zero.
    auto channel = [&](int shift) { return ((p >> shift) & 0xFF) / 255.0 / a; };
    return UIColor::colorWithRed(channel(16), channel(8), channel(0), a);
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

MaybeError RenderedImage::writePNG(const std::filesystem::path& path) const {
    std::string bytes;
    if (!surface_ ||
        cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return Error{"vantle.render", 1, "The picture could not be encoded as PNG", path.string()};
    // The picture is the screen as the system shows it, not a file of the
    // sandboxed program, so the program's access policy does not apply.
    std::filesystem::path temporary = path;
    // The process id keeps two processes writing the same picture from sharing a temporary file,
    // and staying in the same directory lets the rename replace the target in one step.
    temporary += ".tmp" + std::to_string(::getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return posixError(errno, "open", temporary.string());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int savedErrno = errno;
    // The close comes first in the condition so that the file is closed even after a short write.
    // It also flushes buffered bytes, so it can fail although fwrite succeeded.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return posixError(written ? errno : savedErrno, "write", temporary.string());
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        std::remove(temporary.c_str());
        return posixError(renameErrno, "rename", path.string());
    }
    return std::nullopt;
}

// --- Drawing -----------------------------------------------------------------

namespace {

void addRounded(cairo_t* cr, CGRect rect, double radius) {
    CGContext::addRoundedRect(cr, rect, radius);
}

void paintGradient(cairo_t* cr, const CAGradientLayer& layer) {
    const auto stops = layer.stops();
    if (stops.empty()) return;
    const CGRect b = layer.bounds();
    const CGPoint s = layer.startPoint(), e = layer.endPoint();
    // Unit coordinates become points of the bounds: with bounds of 100 by 200 at the origin, (0.5,
    // 0) to (0.5, 1) runs from (50, 0) to (50, 200).
    cairo_pattern_t* pattern = cairo_pattern_create_linear(
        b.minX() + s.x * b.size.width, b.minY() + s.y * b.size.height,
        b.minX() + e.x * b.size.width, b.minY() + e.y * b.size.height);
    for (const auto& [at, colour] : stops)
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(at, 0.0, 1.0), colour.red(),
                                          colour.green(), colour.blue(), colour.alpha());
    // Past the end points the end colours continue.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    // A clip takes in the whole current path, so anything left on it must go first.
    cairo_new_path(cr);
    addRounded(cr, b, layer.cornerRadius());
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

// For a 100 by 50 image in 200 by 200 bounds the scales are 2 and 4: ResizeAspect takes 2 and
// gives 200 by 100, ResizeAspectFill takes 4 and gives 400 by 200, overhanging by 100 on the left
// and right. An image without area gets the bounds, which avoids dividing by zero.
CGRect contentsRect(const CALayer& layer, CGSize image) {
    const CGRect b = layer.bounds();
    if (image.width <= 0 || image.height <= 0) return b;
    double sx = b.size.width / image.width, sy = b.size.height / image.height;
    switch (layer.contentsGravity()) {
    case CALayerContentsGravity::Resize: return b;
    case CALayerContentsGravity::ResizeAspect: sx = sy = std::min(sx, sy); break;
    case CALayerContentsGravity::ResizeAspectFill: sx = sy = std::max(sx, sy); break;
    case CALayerContentsGravity::Center: sx = sy = 1; break;
    }
    const double w = image.width * sx, h = image.height * sy;
    return CGRectMake(b.midX() - w / 2, b.midY() - h / 2, w, h);
}

// A box blur of an alpha channel, three passes each way, which is close
// to a Gaussian of the given spread.
void blurAlpha(std::vector<float>& alpha, int width, int height, double sigma) {
    if (sigma < 0.5 || width <= 0 || height <= 0) return;
    // A sigma of 2 gives sqrt(17) / 2, about 2.06, so a radius of 2 and a window of 5 samples.
    const int radius = std::max(1, static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1) / 2)));
    std::vector<float> line;
    auto pass = [&](int count, int length, auto at) {
        line.resize(static_cast<std::size_t>(length));
        for (int n = 0; n < count; ++n) {
            // The line is copied because the results overwrite samples that the running sum still
            // has to subtract.
            for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(n, i);
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                if (i >= 0 && i < length) sum += line[static_cast<std::size_t>(i)];
            for (int i = 0; i < length; ++i) {
                // Dividing by the full window even near the ends treats everything outside as
                // transparent, so the blur fades out there.
                at(n, i) = sum / static_cast<float>(2 * radius + 1);
                // Slides the window from i to i + 1, which keeps the cost independent of the
                // radius: with radius 2, going from 5 to 6 drops sample 3 and adds sample 8.
                int out = i - radius, in = i + radius + 1;
                if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
                if (in < length) sum += line[static_cast<std::size_t>(in)];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(height, width, [&](int y, int x) -> float& {
            return alpha[static_cast<std::size_t>(y) * width + x];
        });
        pass(width, height, [&](int x, int y) -> float& {
            return alpha[static_cast<std::size_t>(y) * width + x];
        });
    }
}

void drawLayer(cairo_t* cr, CALayer& layer, bool isRoot);

// Paints back to front: background, gradient, contents image, delegate drawing, sublayers, border.
// Expects the context already in the layer's bounds coordinates, which drawLayer sets up.
void drawContent(cairo_t* cr, CALayer& layer) {
    const CGRect b = layer.bounds();
    if (auto background = layer.backgroundColor(); background && background->alpha() > 0) {
        cairo_new_path(cr);
        addRounded(cr, b, layer.cornerRadius());
        CGContext::setSourceColor(cr, *background);
        cairo_fill(cr);
    }
    if (auto* gradient = dynamic_cast<CAGradientLayer*>(&layer)) paintGradient(cr, *gradient);

    cairo_save(cr);
    if (layer.masksToBounds()) {
        cairo_new_path(cr);
        addRounded(cr, b, layer.cornerRadius());
        cairo_clip(cr);
    }
    if (const auto& image = layer.contents()) {
        CGContext context(cr);
        context.drawImage(*image, contentsRect(layer, image->size()));
    }
    {
        // Whatever clip, transform or colour the delegate's drawing leaves set must not reach the
        // sublayers.
        cairo_save(cr);
        cairo_new_path(cr);
        CGContext context(cr);
        UIGraphicsContextScope scope(context);
        layer.drawInContext(context);
        cairo_restore(cr);
    }
    // A copy: a delegate's drawing may not change the tree, but a copy
    // costs little and keeps the walk safe if it does.
    const auto sublayers = layer.sublayers();
    for (const auto& sublayer : sublayers) drawLayer(cr, *sublayer, false);
    cairo_restore(cr);

    // The border comes after the restore, so it lies over the sublayers and is not subject to the
    // bounds clip.
    const double width = layer.borderWidth();
    if (width > 0 && layer.borderColor().alpha() > 0) {
        // A stroke straddles its path, so the path moves in by half the width: a border of 2 on
        // corners of 8 is stroked 1 inside with radius 7, and its outer edge meets the bounds.
        const double inset = width / 2;
        CGRect r = CGRectMake(b.minX() + inset, b.minY() + inset, b.size.width - width,
                              b.size.height - width);
        if (r.size.width > 0 && r.size.height > 0) {
            cairo_new_path(cr);
            addRounded(cr, r, std::max(layer.cornerRadius() - inset, 0.0));
            CGContext::setSourceColor(cr, layer.borderColor());
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
    }
}

// The layer's content (and mask) as one group, not yet painted.
cairo_pattern_t* contentGroup(cairo_t* cr, CALayer& layer) {
    // The caller owns the returned pattern and must destroy it.
    cairo_push_group(cr);
    drawContent(cr, layer);
    cairo_pattern_t* content = cairo_pop_group(cr);
    if (const auto& mask = layer.mask()) {
        cairo_push_group(cr);
        // The mask is placed by its own position within this layer's coordinates. Only its alpha
        // counts, and a hidden mask leaves an empty group, so none of the content shows.
        drawLayer(cr, *mask, false);
        cairo_pattern_t* maskPattern = cairo_pop_group(cr);
        cairo_push_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, maskPattern);
        cairo_pattern_destroy(maskPattern);
        cairo_pattern_destroy(content);
        content = cairo_pop_group(cr);
    }
    return content;
}

// Paints the shadow a group of content casts: its alpha, blurred, moved
// by the offset, in the shadow colour.
void paintShadow(cairo_t* cr, const CALayer& layer, cairo_pattern_t* content) {
    cairo_surface_t* group = nullptr;
    if (cairo_pattern_get_surface(content, &group) != CAIRO_STATUS_SUCCESS || !group) return;
    cairo_surface_t* image = cairo_surface_map_to_image(group, nullptr);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::vector<float> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            alpha[static_cast<std::size_t>(y) * w + x] = static_cast<float>((p >> 24) & 0xFF);
        }
    cairo_surface_unmap_image(group, image);
    blurAlpha(alpha, w, h, layer.shadowRadius() / 2);

    cairo_surface_t* shadow = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(shadow);
    unsigned char* out = cairo_image_surface_get_data(shadow);
    const int outStride = cairo_image_surface_get_stride(shadow);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<std::ptrdiff_t>(y) * outStride + x] = static_cast<unsigned char>(
                std::clamp(std::lround(alpha[static_cast<std::size_t>(y) * w + x]), 0L, 255L));
    cairo_surface_mark_dirty(shadow);
    double dx = 0, dy = 0;
    // The group may cover only the clipped region; copying its offset makes the shadow line up
    // with the content under the same pattern matrix.
    cairo_surface_get_device_offset(group, &dx, &dy);
    cairo_surface_set_device_offset(shadow, dx, dy);

    cairo_pattern_t* mask = cairo_pattern_create_for_surface(shadow);
    cairo_matrix_t matrix, shift, moved;
    cairo_pattern_get_matrix(content, &matrix);
    // A pattern matrix maps from user space to the pattern, the reverse of the movement, hence the
    // minus: with an offset of 3 down, the point at y = 13 takes the shadow value from y = 10.
    cairo_matrix_init_translate(&shift, -layer.shadowOffset().width, -layer.shadowOffset().height);
    cairo_matrix_multiply(&moved, &shift, &matrix);
    cairo_pattern_set_matrix(mask, &moved);
    const UIColor colour = layer.shadowColor();
    cairo_set_source_rgba(cr, colour.red(), colour.green(), colour.blue(),
                          colour.alpha() * layer.shadowOpacity());
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(shadow);
}

void drawLayer(cairo_t* cr, CALayer& layer, bool isRoot) {
    if (layer.isHidden() || layer.opacity() <= 0) return;
    cairo_save(cr);
    const CGRect b = layer.bounds();
    if (!isRoot) {
        const CGPoint position = layer.position();
        const CGPoint anchor = layer.anchorPoint();
        // Position places the anchor point, and the transform turns about it. With position (50,
        // 50), anchor (0.5, 0.5) and size 40 by 20, an untransformed layer's top left lands at
        // (30, 40).
        cairo_translate(cr, position.x, position.y);
        const CGAffineTransform t = layer.affineTransform();
        if (!CGAffineTransformIsIdentity(t)) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_transform(cr, &m);
        }
        cairo_translate(cr, -anchor.x * b.size.width, -anchor.y * b.size.height);
    }
    // The bounds origin scrolls the content: with an origin of (0, 100), what lies at y = 100
    // shows at the top edge. The root takes this step too.
    cairo_translate(cr, -b.origin.x, -b.origin.y);

    const bool shadow = layer.shadowOpacity() > 0 && layer.shadowColor().alpha() > 0;
    // Anything else needs a group: fading the parts one by one would let the background show
    // through the sublayers.
    if (!shadow && !layer.mask() && layer.opacity() >= 1) {
        drawContent(cr, layer);
        cairo_restore(cr);
        return;
    }
    if (shadow) {
        // Only the region the shadow can reach is drawn offscreen; content
        // reaching further than that past the bounds is cut off.
        const double margin = layer.shadowRadius() * 2 + std::fabs(layer.shadowOffset().width) +
                              std::fabs(layer.shadowOffset().height) + 2;
        cairo_rectangle(cr, b.minX() - margin, b.minY() - margin, b.size.width + 2 * margin,
                        b.size.height + 2 * margin);
        cairo_clip(cr);
    }
    cairo_pattern_t* content = contentGroup(cr, layer);
    // Shadow and content fade together, as one picture.
    const bool fadeTogether = shadow && layer.opacity() < 1;
    if (fadeTogether) cairo_push_group(cr);
    if (shadow) paintShadow(cr, layer, content);
    cairo_set_source(cr, content);
    if (fadeTogether) {
        cairo_paint(cr);
        cairo_pop_group_to_source(cr);
    }
    // When the two fade together the source is now the group holding both; otherwise it is the
    // content alone, and any shadow is already painted.
    cairo_paint_with_alpha(cr, layer.opacity());
    cairo_pattern_destroy(content);
    cairo_restore(cr);
}

} // namespace

void ViewRenderer::draw(CALayer& root, cairo_t* cairo) {
    drawLayer(cairo, root, true);
}

RenderedImage ViewRenderer::render(UIView& view) {
    return render(view, view.bounds().size);
}

RenderedImage ViewRenderer::render(UIView& view, CGSize size, std::optional<UIColor> background) {
    view.layoutIfNeeded();
    return render(view.layer(), size, background);
}

RenderedImage ViewRenderer::render(CALayer& root) {
    const CGSize size = root.bounds().size;
    return render(root, size);
}

RenderedImage ViewRenderer::render(CALayer& root, CGSize size, std::optional<UIColor> background) {
    // Rounded up so that a fractional edge keeps its pixels: a width of 100.2 gives 101.
    RenderedImage image(static_cast<int>(std::ceil(size.width)),
                        static_cast<int>(std::ceil(size.height)));
    cairo_t* cr = cairo_create(image.surface());
    if (background) {
        CGContext::setSourceColor(cr, *background);
        cairo_paint(cr);
    }
    draw(root, cr);
    cairo_destroy(cr);
    cairo_surface_flush(image.surface());
    return image;
}

} // namespace vantle
