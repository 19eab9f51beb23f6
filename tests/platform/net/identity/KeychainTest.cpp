/*
 * Exercises the keychain through two stores: the file backend, driven directly on temporary
 * folders, and the Secret Service, driven in a child process. The file tests store, overwrite,
 * read and remove items and look at the rights left on disk. The Secret Service test sets the
 * environment first, because the child inherits it, then judges the run by the lines the child
 * prints. setItem and removeItem return an error or nothing, so a false result means success.
 */
#include <Keychain.h>

#include <HttpPeer.h>
#include <LogCapture.h>
#include <Subprocess.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace vantle::net {
namespace {

using test::TempDir;

mode_t modeOf(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Keeps only the permission bits, so a directory's 040700 compares as 0700. The struct starts
    // zeroed: a path that does not exist gives 0 and fails the comparison.
    return st.st_mode & 0777;
}

TEST(Keychain, FileItemsAreTheUsersAloneAndScopesStayApart) {
    TempDir home;
    Keychain app("com.morravine.Vantle", home / "app" / "Keychain", Keychain::Backend::File);
    Keychain other("system", home / "system" / "Keychain", Keychain::Backend::File);

    EXPECT_FALSE(app.item("token"));
    ASSERT_FALSE(app.setItem("token", "first"));
    ASSERT_FALSE(app.setItem("token", "second"));
    EXPECT_EQ(app.item("token"), "second");
    EXPECT_FALSE(other.item("token"));

    EXPECT_EQ(modeOf(app.folder()), 0700u);
    EXPECT_EQ(modeOf(app.folder() / "token"), 0600u);

    ASSERT_FALSE(app.removeItem("token"));
    EXPECT_FALSE(app.item("token"));
    EXPECT_FALSE(app.removeItem("token")) << "removing what is gone is no error";
}

TEST(Keychain, AFolderWithLooserRightsIsClosedAgain) {
    TempDir home;
    // The folder exists before the keychain does, so the test covers tightening an old folder, not
    // creating one. chmod sets 0755 whatever the umask is.
    std::filesystem::create_directories(home / "Keychain");
    ::chmod((home / "Keychain").c_str(), 0755);
    Keychain keychain("scope", home / "Keychain", Keychain::Backend::File);
    ASSERT_FALSE(keychain.setItem("a", "b"));
    EXPECT_EQ(modeOf(home / "Keychain"), 0700u);
}

TEST(Keychain, NamesThatCouldLeaveTheFolderAreRefused) {
    TempDir home;
    Keychain keychain("scope", home / "Keychain", Keychain::Backend::File);
    for (const char* name : {"", "..", ".hidden", "../outside", "a/b", "with space", "nul\x01"}) {
        SCOPED_TRACE(name);
        MaybeError error = keychain.setItem(name, "x");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, static_cast<std::int64_t>(KeychainErrorCode::InvalidName));
        Error readError;
        EXPECT_FALSE(keychain.item(name, &readError));
        EXPECT_EQ(readError.domain, kKeychainErrorDomain);
    }
    // From the Keychain folder, "../outside" would land here.
    EXPECT_FALSE(std::filesystem::exists(home / "outside"));
}

TEST(Keychain, WithoutASessionBusTheProbeChoosesFiles) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(Keychain::secretServiceAnswers());
    TempDir home;
    Keychain keychain("scope", home / "Keychain");
    EXPECT_EQ(keychain.backend(), Keychain::Backend::File);
}

// The app's keychain in a process of its own, on a private session bus with
// an unlocked gnome-keyring: the probe finds the Secret Service and nothing
// lands in the file keychain's folder.
TEST(Keychain, AnUnlockedSecretServiceIsUsed) {
    TempDir home;
    const std::string secret = test::issueSecret("kc-");
    const std::string script = "printf vantle-test | gnome-keyring-daemon --unlock "
                               "--components=secrets >/dev/null 2>&1 && exec \"$0\" \"$1\"";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    ::setenv("VANTLE_HOME", (home / "vantle").c_str(), 1);
    // After -c and the script, sh takes the next argument as $0 and the one after as $1, so exec
    // starts the peer with the secret as its one argument.
    test::Subprocess child("/usr/bin/dbus-run-session",
                           {"--", "/bin/sh", "-c", script, VANTLE_KEYCHAIN_PEER, secret});
    // Reads to the end of the output before waiting for the exit status.
    std::vector<std::string> lines;
    while (std::optional<std::string> line = child.readLine())
        lines.push_back(*line);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"backend secret-service", "read same",
                                               "folder absent", "after removal gone"}));
}

} // namespace
} // namespace vantle::net
