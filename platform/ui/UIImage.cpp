/*
 * Wraps cairo image surfaces in shared image objects, made from a PNG file, a bundle name or a
 * surface the caller already has. Each factory hands the private constructor one surface
 * reference, which the image owns until its destructor gives it back. Named images pass through a
 * process-wide cache in front of the file loader.
 */
#include "UIImage.h"

#include <Paths.h>

#include <map>
#include <mutex>
#include <string>

namespace vantle {

// Adopts the caller's reference without adding one, so a factory that only borrows a surface must
// reference it first.
UIImage::UIImage(cairo_surface_t* surface) : surface_(surface) {
    size_ = CGSizeMake(cairo_image_surface_get_width(surface),
                       cairo_image_surface_get_height(surface));
}

UIImage::~UIImage() {
    cairo_surface_destroy(surface_);
}

std::shared_ptr<UIImage> UIImage::imageWithSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    return std::shared_ptr<UIImage>(new UIImage(cairo_surface_reference(surface)));
}

std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    // Both images share one surface, so drawing into it shows in both; mode and label are
    // separate.
    auto image = std::shared_ptr<UIImage>(new UIImage(cairo_surface_reference(surface_)));
    image->renderingMode_ = mode;
    image->accessibilityLabel_ = accessibilityLabel_;
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::shared_ptr<UIImage>(new UIImage(surface));
}

std::shared_ptr<UIImage> UIImage::imageNamed(std::string_view name) {
    // Names are plain file names of the bundle; one that would reach
    // outside the resource folder names no image.
    if (!vantle::paths::isPlainName(name)) return nullptr;
    std::string file(name);
    // "key" and "key.png" reach the same path and so one cache entry; "key.v2" already has an
    // extension and gets no ".png".
    if (std::filesystem::path(file).extension().empty()) file += ".png";
    const std::filesystem::path path = vantle::paths::bundleResourcesDirectory() / file;

    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<UIImage>> cache;
    // Held through the load as well, so two threads asking for the same new name end up with one
    // image.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // A missing image is not remembered: the bundle folder may still
    // change (tests point it elsewhere).
    auto image = imageWithContentsOfFile(path);
    if (image) cache.emplace(path, image);
    return image;
}

} // namespace vantle
