#pragma once
// An image: a cairo image surface (premultiplied ARGB) at one pixel per
// point. Bundle images are PNG files in the main bundle's resource folder,
// loaded once and shared.

#include <VNGeometry.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vantle {

// A template image is drawn as a shape: its alpha in the tint colour of the
// view that shows it.
enum class UIImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class UIImage {
public:
    // The bundle image of that name ("key" or "key.png"); null when the
    // bundle has none or it is no readable PNG. Loaded images stay cached
    // for the process's life, keyed by their file.
    static std::shared_ptr<UIImage> imageNamed(std::string_view name);
    // A PNG file anywhere, not cached; null when it cannot be read.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);
    // Takes its own reference to a surface drawn by the program.
    static std::shared_ptr<UIImage> imageWithSurface(cairo_surface_t* surface);

    ~UIImage();
    UIImage(const UIImage&) = delete;
    UIImage& operator=(const UIImage&) = delete;

    CGSize size() const { return size_; }
    cairo_surface_t* surface() const { return surface_; }

    UIImageRenderingMode renderingMode() const { return renderingMode_; }
    bool isTemplate() const { return renderingMode_ == UIImageRenderingMode::AlwaysTemplate; }
    // A new image of the same pixels, drawn that way.
    std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;
    // What a screen reader says for the image.
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

private:
    explicit UIImage(cairo_surface_t* surface);
    cairo_surface_t* surface_;
    CGSize size_;
    UIImageRenderingMode renderingMode_ = UIImageRenderingMode::Automatic;
    std::string accessibilityLabel_;
};

} // namespace vantle
