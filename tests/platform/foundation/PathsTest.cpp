/*
 * Checks how folders are derived from the environment and the program name, when a path counts as
 * inside a folder, and how the access level gates file operations. Tests on the fixture build the
 * expected paths from its fresh home folder. The helpers that create, write or remove return an
 * optional error, so ASSERT_FALSE on one of them means that it worked and EXPECT_TRUE that it was
 * refused.
 */
#include "FoundationTestSupport.h"

#include <FileSystem.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

using PathsTest = test::FoundationTest;

TEST_F(PathsTest, HomeFolderLayout) {
    EXPECT_EQ(paths::home(), home.path());
    EXPECT_EQ(paths::appGroupContainer("group.a"), home / "group" / "group.a");
    EXPECT_EQ(paths::documentsDirectory(), home / "com.example.tests" / "Documents");
    EXPECT_EQ(paths::preferencesDirectory(), home / "com.example.tests" / "Preferences");
    // A group name must be exactly one real path component. An empty name or "." would name the
    // parent folder itself, and the others would climb out of it or nest below it.
    for (const char* bad : {"", ".", "..", "a/b", "../x"})
        EXPECT_THROW(paths::appGroupContainer(bad), std::invalid_argument);
}

// Walks down the fallbacks in order: VANTLE_HOME, then "vantle" under XDG_DATA_HOME, then
// ".local/share/vantle" under HOME.
TEST(PathsDefaults, HomeFollowsTheEnvironment) {
    // Set to nothing is unset.
    ::setenv("VANTLE_HOME", "", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_TRUE(paths::configuredHome().empty());
    EXPECT_EQ(paths::home(), "/data/vantle");
    ::unsetenv("VANTLE_HOME");
    EXPECT_EQ(paths::home(), "/data/vantle");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(paths::home(), "/home/u/.local/share/vantle");
}

// The path library's own "/" operator drops the left side when the right side is absolute, so
// "/dir" joined with "/a.plist" would become "/a.plist". Here leading slashes are ignored, and a
// name of nothing but slashes gives the folder itself.
TEST(Paths, JoinKeepsTheFolderWhateverTheNameStartsWith) {
    EXPECT_EQ(paths::join("/dir", "/a.plist"), "/dir/a.plist");
    EXPECT_EQ(paths::join("/dir", "//a.plist"), "/dir/a.plist");
    EXPECT_EQ(paths::join("/dir", "a.plist"), "/dir/a.plist");
    EXPECT_EQ(paths::join("/dir", "/"), "/dir");
}

TEST_F(PathsTest, InsideMeansInsideOnceNormalised) {
    std::filesystem::path shared = home / "group" / "g" / "Resources";
    ASSERT_FALSE(fs::createDirectory(shared, true));
    struct Case {
        std::filesystem::path path;
        bool inside;
    };
    const Case cases[] = {
        {shared / "file", true},
        {shared, true},
        {shared / "sub" / ".." / "file", true},
        {shared / ".." / "file", false},
        {home / "group" / "g" / "Resources2" / "file", false}, // the folder's name as a mere prefix
        {home / "elsewhere" / "group" / "g" / "Resources" / "x",
         false}, // its path as a mere substring
        {shared / ".." / ".." / ".." / "group" / "g" / "Resources" / "f", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(paths::isInside(c.path, shared), c.inside);
    }
    // The link lies in the shared folder but leads out of it. Tidying the path as text would still
    // call it inside, so links have to be resolved as well.
    std::filesystem::create_directories(home / "elsewhere");
    std::filesystem::create_directory_symlink(home / "elsewhere", shared / "link");
    EXPECT_FALSE(paths::isInside(shared / "link" / "file", shared));
}

TEST_F(PathsTest, AccessPolicyDecidesWhatMayBeReadAndWritten) {
    std::filesystem::path container = paths::appGroupContainer("group.a") / "f";
    std::filesystem::path own = paths::documentsDirectory() / "f";
    struct Case {
        AccessLevel level;
        bool readContainer, writeContainer, writeOwn;
    };
    // Reading the program's own folder is allowed at each level, so it has no column. ReadOnly
    // also closes the shared container to reads.
    const Case cases[] = {
        {AccessLevel::Full, true, true, true},
        {AccessLevel::NoSharedContainer, false, false, true},
        {AccessLevel::ReadOnly, false, false, false},
    };
    for (const Case& c : cases) {
        AccessPolicy::setLevel(c.level);
        EXPECT_EQ(AccessPolicy::mayRead(container), c.readContainer);
        EXPECT_EQ(AccessPolicy::mayWrite(container), c.writeContainer);
        EXPECT_EQ(AccessPolicy::mayWrite(own), c.writeOwn);
        EXPECT_TRUE(AccessPolicy::mayRead(own));
        EXPECT_EQ(AccessPolicy::hasFullAccess(), c.level == AccessLevel::Full);
    }
    EXPECT_EQ(AccessPolicy::parseLevel("no-shared-container"), AccessLevel::NoSharedContainer);
    // An unknown level name falls back to full access.
    EXPECT_EQ(AccessPolicy::parseLevel("bogus"), AccessLevel::Full);
}

TEST_F(PathsTest, FileOperationsHonourThePolicy) {
    std::filesystem::path container = paths::appGroupContainer("group.a");
    ASSERT_FALSE(fs::createDirectory(container, true));
    ASSERT_FALSE(fs::writeFile(container / "f", "x", true));
    AccessPolicy::setLevel(AccessLevel::NoSharedContainer);
    // Without access an existing file looks absent, and reading it gives nothing.
    EXPECT_FALSE(fs::exists(container / "f"));
    EXPECT_FALSE(fs::readFile(container / "f"));
    MaybeError error = fs::writeFile(container / "g", "x", false);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EACCES);
    EXPECT_TRUE(fs::createFileExclusively(container / "h"));
    EXPECT_TRUE(fs::removeItem(container / "f"));
    AccessPolicy::setLevel(AccessLevel::Full);
    // Back at full access, the disk shows that the refused calls changed nothing: "f" survived the
    // removal and "g" was never made.
    EXPECT_EQ(fs::readFile(container / "f"), "x");
    EXPECT_FALSE(fs::exists(container / "g"));
}

TEST_F(PathsTest, ExclusiveCreationAndRemoval) {
    std::filesystem::path file = home / "probe";
    EXPECT_FALSE(fs::createFileExclusively(file, "abc"));
    MaybeError again = fs::createFileExclusively(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, EEXIST);
    // The failed second creation must not have emptied the file.
    EXPECT_EQ(fs::readFile(file), "abc");
    EXPECT_FALSE(fs::removeItem(file));
    EXPECT_TRUE(fs::isNotFound(fs::removeItem(file)));
}

TEST_F(PathsTest, AppendedLinesRotateOnceTheFileIsFull) {
    std::filesystem::path log = home / "logs" / "x.log";
    ASSERT_FALSE(fs::appendLine(log, "first", 10));
    ASSERT_FALSE(fs::appendLine(log, "second", 10));
    ASSERT_FALSE(fs::appendLine(log, "third", 10));
    // The size is checked before a line is added. "first" leaves 6 bytes, under the limit of 10,
    // so "second" still goes in and makes 13; only then does "third" find the file full and start
    // a new one.
    EXPECT_EQ(test::readFile(log), "third\n");
    EXPECT_EQ(test::readFile(home / "logs" / "x.log.1"), "first\nsecond\n");
}

} // namespace
} // namespace vantle
