// vantle-art run as the build runs it: a description in, PNG files out,
// or a failed run and nothing written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtRenderer.h"
#include "Subprocess.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using vantle::test::readFile;
using vantle::test::TempDir;

// The tool's exit status; its messages go to the test's log.
int runArt(const std::vector<std::string>& args) {
    // Without the variable the path is relative, "./tools/art/vantle-art", so the test then has to
    // start in the root of the build tree.
    const char* build = std::getenv("VANTLE_TEST_BINARY_DIR");
    return vantle::test::runToEnd(std::string(build ? build : ".") + "/tools/art/vantle-art", args);
}

// Two variants times two images make four files. The second name is quoted because it holds a
// space, which has to survive into "b c.png" and "b c_white.png".
constexpr const char* kTwoImages = "variant light suffix=\"\" ink=#404040\n"
                                   "variant dark suffix=_white ink=#FFFFFF\n"
                                   "image a size=10x10\n  circle center=5,5 radius=3 fill=ink\n"
                                   "image \"b c\" size=10x10\n  line from=1,1 to=9,9 stroke=ink\n";

// Runs the tool twice with the same stamp, description path and output directory, so the second
// run meets what the first one left.
TEST(VantleArtTool, DrawsEveryVariantAndRemovesWhatADescriptionDropped) {
    TempDir dir;
    const auto description = dir.write("icons.art", kTwoImages);
    const fs::path out = dir / "bundle";
    const fs::path stamp = dir / "icons.stamp";
    // Stands in the output directory but comes from no description; removal must go by what the
    // tool drew earlier, not by what the directory holds.
    dir.write("bundle/other.png", "another target's file");

    ASSERT_EQ(runArt({"--stamp", stamp.string(), description.string(), out.string()}), 0);
    for (const char* name : {"a.png", "a_white.png", "b c.png", "b c_white.png"}) {
        const auto picture = vantle::art::ArtPicture::readPNG(out / name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width(), 10);
    }
    // The circle has its centre at 5,5 and a radius of 3, so this pixel lies well inside the edge
    // and shows the dark variant's ink unblended: opaque white.
    EXPECT_EQ(vantle::art::ArtPicture::readPNG(out / "a_white.png")->pixel(5, 5), 0xFFFFFFFFu);

    // The next run no longer draws "b c": its files go, the others stay.
    dir.write("icons.art", "variant light suffix=\"\" ink=#404040\n"
                           "variant dark suffix=_white ink=#FFFFFF\n"
                           "image a size=10x10\n  circle center=5,5 radius=3 fill=ink\n");
    ASSERT_EQ(runArt({"--stamp", stamp.string(), description.string(), out.string()}), 0);
    EXPECT_TRUE(fs::exists(out / "a.png"));
    EXPECT_FALSE(fs::exists(out / "b c.png"));
    EXPECT_FALSE(fs::exists(out / "b c_white.png"));
    EXPECT_EQ(readFile(out / "other.png"), "another target's file");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with the list.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.png", "a_white.png", "other.png"})) << "no temporary file left";
}

TEST(VantleArtTool, AMistakeFailsTheRunAndWritesNothing) {
    TempDir dir;
    const fs::path out = dir / "bundle";
    dir.write("bundle/a.png", "the last good picture");
    // The first image draws; the second's glyph is missing from the font.
    const auto description = dir.write("icons.art", "image a size=10x10\n  circle center=5,5 radius=3 fill=#000000\n"
                                                    "image b size=10x10\n  text \"\U0001F50D\" size=8 at=5,5 fill=#000000\n");
    // The mistake sits in the second image on purpose: a tool that wrote each picture as soon as
    // it was drawn would already have replaced a.png by then.
    EXPECT_EQ(runArt({description.string(), out.string()}), 1);
    EXPECT_EQ(readFile(out / "a.png"), "the last good picture");
    EXPECT_FALSE(fs::exists(out / "b.png"));

    EXPECT_EQ(runArt({(dir / "missing.art").string(), out.string()}), 1);
    // A command line without the output directory ends with status 2, apart from the 1 of a
    // description that is missing or cannot be drawn.
    EXPECT_EQ(runArt({description.string()}), 2);
}

} // namespace
