// vantle-art run as the build runs it: a description in, PNG files out,
// or a message naming the line and nothing written.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtRenderer.h"
#include "TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vantle::test::readFile;
using vantle::test::TempDir;

struct ToolRun {
    int status = -1;
    std::string err;
};

ToolRun runArt(const TempDir& dir, std::vector<std::string> args) {
    const char* build = std::getenv("VANTLE_TEST_BINARY_DIR");
    const std::string tool = std::string(build ? build : ".") + "/tools/art/vantle-art";
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ToolRun run;
    const int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot run " << tool;
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(errPath);
    return run;
}

constexpr const char* kTwoImages = "variant light suffix=\"\" ink=#404040\n"
                                   "variant dark suffix=_white ink=#FFFFFF\n"
                                   "image a size=10x10\n  circle center=5,5 radius=3 fill=ink\n"
                                   "image \"b c\" size=10x10\n  line from=1,1 to=9,9 stroke=ink\n";

TEST(VantleArtTool, DrawsEveryVariantAndRemovesWhatADescriptionDropped) {
    TempDir dir;
    const auto description = dir.write("icons.art", kTwoImages);
    const fs::path out = dir / "bundle";
    const fs::path stamp = dir / "icons.stamp";
    dir.write("bundle/other.png", "another target's file");

    ToolRun run = runArt(dir, {"--stamp", stamp.string(), description.string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"a.png", "a_white.png", "b c.png", "b c_white.png"}) {
        const auto picture = vantle::art::ArtPicture::readPNG(out / name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width(), 10);
    }
    EXPECT_EQ(vantle::art::ArtPicture::readPNG(out / "a_white.png")->pixel(5, 5), 0xFFFFFFFFu);

    // The next run no longer draws "b c": its files go, the others stay.
    dir.write("icons.art", "variant light suffix=\"\" ink=#404040\n"
                           "variant dark suffix=_white ink=#FFFFFF\n"
                           "image a size=10x10\n  circle center=5,5 radius=3 fill=ink\n");
    run = runArt(dir, {"--stamp", stamp.string(), description.string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(out / "a.png"));
    EXPECT_FALSE(fs::exists(out / "b c.png"));
    EXPECT_FALSE(fs::exists(out / "b c_white.png"));
    EXPECT_EQ(readFile(out / "other.png"), "another target's file");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.png", "a_white.png", "other.png"})) << "no temporary file left";
}

TEST(VantleArtTool, AMistakeNamesItsLineAndWritesNothing) {
    TempDir dir;
    const fs::path out = dir / "bundle";
    dir.write("bundle/a.png", "the last good picture");
    // The first image draws; the second's glyph is missing from the font.
    const auto description = dir.write("icons.art", "image a size=10x10\n  circle center=5,5 radius=3 fill=#000000\n"
                                                    "image b size=10x10\n  text \"\U0001F50D\" size=8 at=5,5 fill=#000000\n");
    const ToolRun run = runArt(dir, {description.string(), out.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(description.string() + ":4: "), std::string::npos) << run.err;
    EXPECT_EQ(readFile(out / "a.png"), "the last good picture");
    EXPECT_FALSE(fs::exists(out / "b.png"));

    EXPECT_EQ(runArt(dir, {(dir / "missing.art").string(), out.string()}).status, 1);
    EXPECT_EQ(runArt(dir, {description.string()}).status, 2);
}

} // namespace
