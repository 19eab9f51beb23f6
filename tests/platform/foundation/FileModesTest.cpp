// Everything the platform layer writes is the user's alone: folders 0700,
// files 0600, whatever the umask, and a file made earlier with a wider mode
// narrows at its next write.

#include "FoundationTestSupport.h"

#include <FileSystem.h>
#include <PropertyList.h>
#include <UserDefaults.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

using FileModesTest = test::FoundationTest;

unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Every folder and file below root (root itself included) whose mode is
// not the private one, as "path mode" lines.
std::vector<std::string> widerThanPrivate(const std::filesystem::path& root) {
    std::vector<std::string> wider;
    auto check = [&](const std::filesystem::path& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
        const unsigned expected = S_ISDIR(st.st_mode) ? 0700u : 0600u;
        if ((st.st_mode & 07777) != expected) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
            wider.push_back(path.string() + " " + mode);
        }
    };
    check(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        check(entry.path());
    return wider;
}

class WithUmask {
public:
    explicit WithUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~WithUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST_F(FileModesTest, WhatIsWrittenIsTheUsersAlone) {
    WithUmask permissive(0);
    const std::filesystem::path data = home / "data";
    paths::provisionAppGroupContainer("group.test.modes");
    paths::provisionProcessFolders();
    ASSERT_FALSE(fs::createDirectory(data / "a" / "b", true));
    ASSERT_FALSE(fs::writeFile(data / "a" / "atomic.plist", "x", true));
    ASSERT_FALSE(fs::writeFile(data / "a" / "b" / "in-place", "x", false));
    ASSERT_FALSE(fs::createFileExclusively(data / "probe", "x"));
    ASSERT_FALSE(fs::appendLine(data / "logs" / "app.log", "line"));
    ASSERT_FALSE(UserDefaults(data / "prefs" / "store.plist").setObject("k", Value(1)));
    // A copy of bundle resources made with the bundle's own modes.
    const std::filesystem::path bundle = home / "bundle-resources";
    std::filesystem::create_directories(bundle / "packs");
    std::filesystem::permissions(bundle, std::filesystem::perms(0755));
    std::filesystem::permissions(bundle / "packs", std::filesystem::perms(0755));
    home.write("bundle-resources/packs/pack.jet", "pack");
    std::filesystem::permissions(bundle / "packs" / "pack.jet", std::filesystem::perms(0644));
    ASSERT_FALSE(fs::copyItem(bundle / "packs", data / "packs"));

    EXPECT_EQ(widerThanPrivate(data), std::vector<std::string>{});
    EXPECT_EQ(widerThanPrivate(home / "group"), std::vector<std::string>{});
    EXPECT_EQ(modeOf(paths::documentsDirectory()), 0700u);
    EXPECT_EQ(modeOf(paths::preferencesDirectory()), 0700u);
}

TEST_F(FileModesTest, WhatAnEarlierRunLeftOpenNarrowsAtItsNextWrite) {
    WithUmask usual(022);
    // As an earlier version left them: folders 0755, files 0644.
    const std::filesystem::path container = paths::appGroupContainer("group.test.modes");
    std::filesystem::create_directories(container);
    std::filesystem::permissions(container, std::filesystem::perms(0755));
    const auto replaced = home.write("old/settings.plist", "<plist/>");
    const auto rewritten = home.write("old/in-place.txt", "x");
    const auto appended = home.write("old/app.log", "one\n");
    const auto untouched = home.write("old/untouched.txt", "x");
    for (const auto& file : {replaced, rewritten, appended, untouched})
        std::filesystem::permissions(file, std::filesystem::perms(0644));

    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"k", 1}}), replaced));
    ASSERT_FALSE(fs::writeFile(rewritten, "y", false));
    ASSERT_FALSE(fs::appendLine(appended, "two"));
    paths::provisionAppGroupContainer("group.test.modes");

    EXPECT_EQ(modeOf(replaced), 0600u);
    EXPECT_EQ(modeOf(rewritten), 0600u);
    EXPECT_EQ(modeOf(appended), 0600u);
    EXPECT_EQ(modeOf(container), 0700u);
    // A file nothing wrote keeps its mode: the modes change with writes only.
    EXPECT_EQ(modeOf(untouched), 0644u);
    EXPECT_EQ(test::readFile(appended), "one\ntwo\n");
}

} // namespace
} // namespace vantle
