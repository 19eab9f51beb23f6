/*
 * Checks image lookup by name in a bundle directory made for the test, using small PNG files
 * written through cairo. Found images are shared, and names that give no picture return an empty
 * result.
 */
#include <Paths.h>
#include <TempDir.h>
#include <UIImage.h>

#include <cairo.h>
#include <gtest/gtest.h>

namespace vantle {
namespace {

using test::TempDir;

// Only the size matters to the tests; cairo starts the surface fully transparent.
void writePNG(const std::filesystem::path& path, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

TEST(UIImageTest, BundleImagesAreFoundByNameAndShared) {
    TempDir bundle;
    // Lookup goes through this shared setting, so it must point at the temporary directory before
    // the first name is asked for.
    vantle::paths::setBundleResourcesDirectory(bundle.path());
    writePNG(bundle / "shift-off_white.png", 30, 20);
    bundle.write("not-a-picture.png", "text");

    auto image = UIImage::imageNamed("shift-off_white");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(30, 20));
    // This compares pointers: both spellings must give the same object, not merely equal pictures.
    EXPECT_EQ(UIImage::imageNamed("shift-off_white.png"), image);

    EXPECT_FALSE(UIImage::imageNamed("missing"));
    EXPECT_FALSE(UIImage::imageNamed("not-a-picture"));
    EXPECT_FALSE(UIImage::imageNamed("../shift-off_white.png"));
    EXPECT_FALSE(UIImage::imageNamed(""));

    // A picture that appears later is found then.
    writePNG(bundle / "missing.png", 4, 4);
    EXPECT_TRUE(UIImage::imageNamed("missing"));
}

} // namespace
} // namespace vantle
