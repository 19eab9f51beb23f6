#pragma once
// Draws an art description's images with cairo: shapes as paths, text as
// the outlines of installed glyphs (fontconfig finds the face by family).
// One pixel per point, transparent where nothing is drawn.

#include "ArtDescription.h"

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle::art {

// A drawn picture: premultiplied ARGB.
class ArtPicture {
public:
    ArtPicture(int width, int height);

    // A PNG file; nullopt when it cannot be read as one.
    static std::optional<ArtPicture> readPNG(const std::filesystem::path& path);

    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    cairo_surface_t* surface() const { return surface_.get(); }
    // 0xAARRGGBB, not premultiplied; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;

    // Written next to the path and renamed over it, so a reader never
    // sees half a picture. False when it could not be written.
    bool writePNG(const std::filesystem::path& path) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

struct DrawnImage {
    std::string fileName; // "shift-off_white.png"
    ArtPicture picture;
};

// One image in one variant. Throws ArtError at the shape's line when a
// font is not installed, lacks a glyph of the text, when a text leaves no
// ink, or when anything drawn reaches outside the picture.
ArtPicture drawArtImage(const ArtDescription& description, const ArtImage& image, const ArtVariant& variant);

// Every image in every variant, in the file's order.
std::vector<DrawnImage> drawArtDescription(const ArtDescription& description);

// Writes the pictures into the folder (made when missing). With a stamp,
// the files listed by the stamp of the previous run that this run no
// longer draws are removed, and the stamp then lists this run's files.
// Throws ArtError (naming the file) when a picture or the stamp cannot be
// written.
void writeArt(const std::vector<DrawnImage>& images, const std::filesystem::path& folder,
              const std::optional<std::filesystem::path>& stamp = std::nullopt);

} // namespace vantle::art
