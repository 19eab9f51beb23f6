#pragma once
// An image: a cairo image surface (premultiplied ARGB) at one pixel per
// point. Bundle images are PNG files in the main bundle's resource folder,
// loaded once and shared.

#include <VNGeometry.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace vantle {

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

private:
    explicit UIImage(cairo_surface_t* surface);
    cairo_surface_t* surface_;
    CGSize size_;
};

} // namespace vantle
