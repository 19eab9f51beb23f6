/*
 * Checks which URL strings the application agrees to open and how an accepted one reaches an
 * external command. The command case puts a script-backed opener into the shared application,
 * opens a URL through it, reads back what the script logged and then restores the previous opener,
 * because the application object is shared between tests. The last case calls an opener directly
 * with a path that does not exist.
 */
#include <TempDir.h>
#include <UIApplication.h>
#include <UIURLOpener.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace vantle {
namespace {

TEST(URLOpener, OnlyTheSchemesAProgramHereServesCanBeOpened) {
    const struct {
        const char* url;
        bool canOpen;
    } cases[] = {
        {"https://example.com/privacy", true}, {"HTTP://example.com", true},
        {"mailto:help@example.com", true},     {"file:///tmp/page.html", true},
        {"twitter://user?screen_name=x", false}, // another app's deep link falls back
        {"example.com/no-scheme", false},      {"", false},
        {":nothing", false},                   {"1http://example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIApplication::sharedApplication().canOpenURL(c.url), c.canOpen) << c.url;
}

TEST(URLOpener, TheCommandGetsTheURLAsItsOneArgumentWithNoShell) {
    test::TempDir dir;
    std::filesystem::path log = dir / "opened.txt";
    // The script writes each argument on a line of its own; a shell reading
    // the URL would run the command after ";" and leave a marker file.
    std::filesystem::path script =
        dir.write("open.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                 log.string() + "'; done\n");
    // Running a file by its path needs its execute bit.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    auto opener = std::make_shared<UICommandURLOpener>(script.string());
    UIApplication& app = UIApplication::sharedApplication();
    auto previous = app.urlOpener();
    app.setURLOpener(opener);

    // The space and the semicolon are the point: a command line split at spaces would log several
    // lines instead of one.
    const std::string url = "https://example.com/a b;touch " + (dir / "marker").string();
    ASSERT_TRUE(app.openURL(url));
    EXPECT_FALSE(app.openURL("no scheme at all")) << "text without a scheme is not handed on";

    // The script runs in a process of its own, so its output is polled for, up to 500 waits of 10
    // ms or about five seconds.
    for (int i = 0; i < 500 && test::readFile(log).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::readFile(log), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "marker"));
    app.setURLOpener(previous);
}

TEST(URLOpener, AMissingCommandIsAFailureNotACrash) {
    UICommandURLOpener opener("/nonexistent/opener");
    EXPECT_FALSE(opener.open("https://example.com"));
}

} // namespace
} // namespace vantle
