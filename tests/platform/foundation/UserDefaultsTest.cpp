/*
 * Checks a settings store kept in a property list file that several stores and processes may
 * share. The main rule is that no save may lose settings: changes by others are merged, damaged
 * files are set aside, and a file that cannot be read is left exactly as it is. The tests
 * therefore compare the file itself, and not only the store's answers, before and after. Other
 * cases cover the global fallback and the access policy.
 */
#include "FoundationTestSupport.h"

#include <FileSystem.h>
#include <PropertyList.h>
#include <Subprocess.h>
#include <UserDefaults.h>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace vantle {
namespace {

using UserDefaultsTest = test::FoundationTest;

// Fifty settings, as a long-used store holds them.
std::filesystem::path writeFiftyKeys(const std::filesystem::path& file) {
    Dictionary values;
    for (int i = 0; i < 50; ++i)
        values.emplace("com.vantle.setting.k" + std::to_string(i), Value(i));
    // The list is written directly, without a store, so the folder has to be made first.
    EXPECT_FALSE(fs::createDirectory(file.parent_path(), true));
    EXPECT_FALSE(plist::writeFile(Value(values), file));
    return file;
}

// A save into a store whose file cannot be read fails with the read error,
// reads report it, and the file stays as it was (the same file, not a new
// one renamed over it). Returns a failure text, empty when all held.
std::string saveIntoUnreadableStore(const std::filesystem::path& file, int expectedErrno) {
    // Problems are returned as text instead of being checked here, because one caller runs this in
    // a forked child, whose test failures would not reach the parent.
    UserDefaults store(file);
    if (store.objectForKey("com.vantle.setting.k1")) return "read a value from an unreadable file";
    MaybeError readError = store.readError();
    if (!readError || readError->code != expectedErrno) return "reads do not report the error";
    MaybeError saved = store.setObject("com.vantle.setting.languagePack", Value("en-US"));
    if (!saved || saved->code != expectedErrno) return "the save did not fail with the read error";
    // Setting aside is for content that was read and made no sense; here nothing was read, so the
    // file may be perfectly good.
    if (fs::exists(std::filesystem::path(file.string() + ".damaged")))
        return "an unreadable file was set aside as damaged";
    return {};
}

// Tells whether a file was touched at all. A new file renamed over the old one changes the inode,
// and writing in place changes the time or the size.
struct FileIdentity {
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{};
    bool operator==(const FileIdentity& o) const {
        return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};
// Asking for a file's status needs no read permission on it, so this also works while its mode is
// 0.
FileIdentity identityOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return {st.st_ino, st.st_size, st.st_mtim};
}

TEST_F(UserDefaultsTest, StoresReadsAndRemovesKeys) {
    UserDefaults store(home / "prefs" / "store.plist");
    EXPECT_FALSE(store.objectForKey("missing"));
    EXPECT_FALSE(store.boolForKey("missing"));
    ASSERT_FALSE(store.setObject("flag", Value(true)));
    ASSERT_FALSE(store.setObject("count", Value(3)));
    ASSERT_FALSE(store.setObject("name", Value("x")));
    EXPECT_TRUE(store.boolForKey("flag"));
    EXPECT_EQ(store.integerForKey("count"), 3);
    EXPECT_EQ(store.stringForKey("name"), "x");
    // A number is not turned into text; the wrong type reads as missing.
    EXPECT_FALSE(store.stringForKey("count"));
    ASSERT_FALSE(store.removeObject("flag"));
    EXPECT_FALSE(store.objectForKey("flag"));
    // Reads the file without the store, which shows that each change had already been saved.
    EXPECT_EQ(plist::readFile(store.file()), Value(Dictionary{{"count", 3}, {"name", "x"}}));
}

TEST_F(UserDefaultsTest, SeesWhatAnotherWriterOfTheSameFileChanged) {
    std::filesystem::path file = home / "shared.plist";
    UserDefaults mine(file), theirs(file);
    ASSERT_FALSE(mine.setObject("a", Value(1)));
    EXPECT_EQ(theirs.integerForKey("a"), 1);
    ASSERT_FALSE(theirs.setObject("b", Value(2)));
    ASSERT_FALSE(theirs.setObject("a", Value(5)));
    EXPECT_EQ(mine.integerForKey("a"), 5);
    // This save has to start from the file's present content. Writing what `mine` last saved would
    // lose "b" and turn "a" back to 1.
    ASSERT_FALSE(mine.setObject("c", Value(3)));
    EXPECT_EQ(theirs.dictionaryRepresentation(), (Dictionary{{"a", 5}, {"b", 2}, {"c", 3}}));
}

TEST_F(UserDefaultsTest, TwoProcessesWritingDistinctKeysLoseNothing) {
    std::filesystem::path file = UserDefaults::suiteFile("group.test.suite");
    test::Subprocess first(VANTLE_FOUNDATION_PEER, {"defaults", file.string(), "first.", "100"});
    // Started before the first is waited for, so that the two can write at the same time.
    test::Subprocess second(VANTLE_FOUNDATION_PEER, {"defaults", file.string(), "second.", "100"});
    first.closeInput();
    second.closeInput();
    ASSERT_EQ(first.wait(), 0);
    ASSERT_EQ(second.wait(), 0);
    Dictionary all = UserDefaults::suite("group.test.suite")->dictionaryRepresentation();
    // 100 keys from each process. A writer that saved from an outdated copy would drop some of the
    // other's.
    EXPECT_EQ(all.size(), 200u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(all.count("first." + std::to_string(i)), 1u) << i;
        EXPECT_EQ(all.count("second." + std::to_string(i)), 1u) << i;
    }
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideNotOverwritten) {
    std::filesystem::path file = home.write("damaged.plist", "<plist><dict><key>lost");
    UserDefaults store(file);
    EXPECT_FALSE(store.objectForKey("x"));
    ASSERT_FALSE(store.setObject("x", Value(1)));
    // The original bytes are kept under a second name, and the store starts afresh in the old
    // place.
    EXPECT_EQ(test::readFile(home / "damaged.plist.damaged"), "<plist><dict><key>lost");
    EXPECT_EQ(store.integerForKey("x"), 1);
}

TEST_F(UserDefaultsTest, AFileWithoutReadPermissionIsNeverWrittenOver) {
    // Root reads every file, so the store runs in a child that is not root
    // (the unprivileged "nobody" when the test runs as root).
    const std::filesystem::path folder = home / "locked";
    const std::filesystem::path file = writeFiftyKeys(folder / "store.plist");
    const std::string before = test::readFile(file);
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        // Lets the other user pass through the home folder without being able to list it.
        ASSERT_EQ(::chmod(home.path().c_str(), 0711), 0);
        // The child gets the folder as well as the file, so it could put a new file in place of
        // the old one. Only the store's own restraint prevents that.
        ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
        ASSERT_EQ(::chown(file.c_str(), uid, gid), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    const FileIdentity identity = identityOf(file);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The change of user happens in a child because it cannot be undone, and the test itself still
    // needs its rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string failure;
        // The group has to change first: once the user is no longer root, the process may not
        // change its group.
        if (::geteuid() == 0 && (::setgid(gid) != 0 || ::setuid(uid) != 0))
            failure = "cannot drop to an unprivileged user";
        if (failure.empty()) failure = saveIntoUnreadableStore(file, EACCES);
        if (::write(pipeFds[1], failure.data(), failure.size()) < 0) _exit(2);
        // Leaves at once, without going back into the test framework or running the exit handlers
        // inherited from the parent. Status 0 means all held, 1 that a failure text was sent, and
        // 2 that sending it failed.
        _exit(failure.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string failure;
    char buffer[256];
    // Reads until the pipe ends, which happens only when no process has the write end open; that
    // is why the parent closed its own copy first.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failure;

    EXPECT_EQ(identityOf(file), identity);
    // Only now made readable again, so that the content can be compared as well.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(test::readFile(file), before);
}

TEST_F(UserDefaultsTest, AFileOverTheReadLimitIsNeverWrittenOver) {
    const std::filesystem::path file = writeFiftyKeys(home / "prefs" / "store.plist");
    const std::string before = test::readFile(file);
    // A sparse tail takes the file past the limit without taking the disk.
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(fs::kMaxReadBytes) + 1), 0);
    const FileIdentity identity = identityOf(file);
    EXPECT_EQ(saveIntoUnreadableStore(file, EFBIG), "");
    EXPECT_EQ(identityOf(file), identity);
    // Cutting the file back to its old length removes just the added tail and leaves the settings
    // as they were.
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(before.size())), 0);
    EXPECT_EQ(test::readFile(file), before);

    // Once it reads again, so does the store, and its settings are all there.
    UserDefaults store(file);
    EXPECT_FALSE(store.readError());
    ASSERT_FALSE(store.setObject("com.vantle.setting.languagePack", Value("en-US")));
    // The fifty old settings and the new one.
    EXPECT_EQ(store.dictionaryRepresentation().size(), 51u);
}

TEST_F(UserDefaultsTest, StandardStoreFallsBackToTheSystemsGlobalSettingsForReads) {
    ASSERT_FALSE(fs::createDirectory(paths::systemDirectory(), true));
    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"Global", "yes"}, {"Mine", "global"}}),
                                  UserDefaults::globalDomainFile()));
    UserDefaults& standard = UserDefaults::standard();
    EXPECT_EQ(standard.file(), paths::preferencesDirectory() / "com.example.tests.plist");
    ASSERT_FALSE(standard.setObject("Mine", Value("own")));
    // The store's own value wins over the global one of the same name.
    EXPECT_EQ(standard.stringForKey("Mine"), "own");
    EXPECT_EQ(standard.stringForKey("Global"), "yes");
    // Global values answer single lookups but are not listed as the store's own.
    EXPECT_EQ(standard.dictionaryRepresentation().count("Global"), 0u);
}

TEST_F(UserDefaultsTest, SuitesAreUnreachableWithoutSharedAccess) {
    std::shared_ptr<UserDefaults> suite = UserDefaults::suite("group.test.denied");
    ASSERT_FALSE(suite->setObject("k", Value(1)));
    AccessPolicy::setLevel(AccessLevel::NoSharedContainer);
    suite->synchronize();
    // "k" was saved while access was allowed, but it must not be answered from memory once access
    // is gone.
    EXPECT_FALSE(suite->objectForKey("k"));
    MaybeError error = suite->setObject("k", Value(2));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EACCES);
}

} // namespace
} // namespace vantle
