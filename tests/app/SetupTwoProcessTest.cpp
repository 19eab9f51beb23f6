// The app and the keyboard as the user has them: two processes on one home
// folder, the keyboard serving text input without the shared container, so
// only the strings the appearance page types into its field can tell it of
// a choice. The keyboard's own store is what it reads at its next start.

#include <Subprocess.h>
#include <TempDir.h>

#include <PropertyList.h>
#include <SystemKeyboards.h>
#include <VantleNotifications.h>
#include <VantleProcess.h>
#include <VantleSettingsManager.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vantle::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(5);

// The swatches the script taps, by their names (their accessibility
// labels), with their theme strings from the bundled table; the last is kept.
std::vector<std::pair<std::string, std::string>> swatchesNamed(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> found;
    std::optional<Value> table = plist::readFile(std::filesystem::path(VANTLE_APP_RESOURCES) / "themes.plist");
    if (!table || !table->isDictionary()) return found;
    for (const std::string& name : names)
        for (const auto& [key, entry] : *table->dictionary())
            if (const Value* shown = entry.find("name"); shown && shown->string() && *shown->string() == name)
                found.emplace_back(name, key);
    return found;
}

class SetupTwoProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VANTLE_HOME", home.path().c_str(), 1); }

    // The keyboard's own settings, as far as its store has been written.
    std::optional<Value> keyboardSetting(const std::string& key) const {
        const std::filesystem::path file = home / VANTLE_EXTENSION_BUNDLE_ID / "Preferences" /
                                           (std::string(VANTLE_EXTENSION_BUNDLE_ID) + ".plist");
        std::error_code ignored;
        if (!std::filesystem::exists(file, ignored)) return std::nullopt;
        std::optional<Value> store = plist::readFile(file);
        if (!store || !store->isDictionary()) return std::nullopt;
        const Value* value = store->find(key);
        return value ? std::optional<Value>(*value) : std::nullopt;
    }

    // SIGTERM, then SIGKILL once the deadline passes; the exit status, or
    // -1 for a child that had to be killed.
    static int stop(pid_t pid) {
        ::kill(pid, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    TempDir home;
};

TEST_F(SetupTwoProcessTest, TheKeyboardWithoutTheSharedContainerStoresTheThemeSizeAndRowChosenInTheApp) {
    const auto swatches = swatchesNamed({"Teal", "Ocean", "Midnight Blue"});
    ASSERT_EQ(swatches.size(), 3u);
    ASSERT_FALSE(addSystemKeyboard(VANTLE_EXTENSION_BUNDLE_ID));

    // The keyboard serves in a window no one sees.
    auto keyboard = std::make_unique<Subprocess>(
        "/bin/sh", std::vector<std::string>{
                       "-c", "SDL_VIDEODRIVER=dummy VANTLE_ACCESS=no-shared-container exec \"$0\" --serve 2>\"$1\"",
                       VANTLE_KEYBOARD_EXECUTABLE, (home / "keyboard-errors").string()});
    const std::optional<std::string> serving = keyboard->readLine();
    ASSERT_TRUE(serving && serving->starts_with("serving text input at "))
        << readFile(home / "keyboard-errors");

    // Time for the keyboard to take the page's field, then one swatch after
    // another, then the size and the row; a state line after each tap.
    std::string script = "launch\nwait 3\nstate\n";
    for (const auto& [label, theme] : swatches) script += "tap \"" + label + "\"\nstate\nwait 1.5\n";
    script += "tap \"Small\"\nwait 1.5\ntap \"No space bar\"\nwait 1.5\nstate\n";
    const std::filesystem::path scriptFile = home.write("setup.txt", script);

    Subprocess app("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1", VANTLE_APP_EXECUTABLE, "--headless",
                               "--real-clock", "--script", scriptFile.string(), "--png",
                               (home / "pictures").string()});
    // The app's state lines as they come, each with its time: a tap's line
    // names the theme the page has just typed.
    std::mutex mutex;
    std::vector<std::pair<Clock::time_point, std::string>> states;
    std::atomic<bool> appEnded = false;
    std::thread reader([&] {
        while (std::optional<std::string> line = app.readLine()) {
            if (line->empty() || line->front() != '{') continue;
            std::lock_guard lock(mutex);
            states.emplace_back(Clock::now(), *line);
        }
        appEnded = true;
    });

    // The keyboard's store, polled until the app is done: when each theme
    // first shows in it.
    std::vector<std::optional<Clock::time_point>> stored(swatches.size());
    const auto deadline = Clock::now() + kDeadline;
    while (!appEnded && Clock::now() < deadline) {
        if (std::optional<Value> theme = keyboardSetting(VANTLE_SETTINGS_THEME))
            for (std::size_t i = 0; i < swatches.size(); ++i)
                if (!stored[i] && theme->string() && *theme->string() == swatches[i].second)
                    stored[i] = Clock::now();
        std::this_thread::sleep_for(kPoll);
    }
    if (!appEnded) ::kill(app.pid(), SIGKILL);
    reader.join();
    EXPECT_EQ(app.wait(), 0);
    EXPECT_EQ(stop(keyboard->pid()), 0) << "the keyboard ends on SIGTERM";

    // Every choice reached the keyboard, and the last of each is what it keeps.
    EXPECT_EQ(keyboardSetting(VANTLE_SETTINGS_THEME), Value(swatches.back().second));
    EXPECT_EQ(keyboardSetting(VANTLE_SETTINGS_KEYBOARD_SIZE), Value(VANTLE_KEYBOARD_SIZE_SMALL));
    EXPECT_EQ(keyboardSetting(VANTLE_SETTINGS_SPACEBAR_ROW), Value(false));

    // How long a swatch's theme takes from the tap to the keyboard's store.
    ASSERT_EQ(states.size(), swatches.size() + 2);
    EXPECT_NE(states[0].second.find("\"presented\":null"), std::string::npos) << states[0].second;
    std::vector<double> delays;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        ASSERT_NE(states[i + 1].second.find(swatches[i].second), std::string::npos) << states[i + 1].second;
        ASSERT_TRUE(stored[i]) << swatches[i].first << " never reached the keyboard's store";
        delays.push_back(std::chrono::duration<double, std::milli>(*stored[i] - states[i + 1].first).count());
    }
    std::sort(delays.begin(), delays.end());
    RecordProperty("median_swatch_to_keyboard_ms", std::to_string(delays[delays.size() / 2]));
    std::printf("swatch tap to the keyboard's stored theme: median %.1f ms (of %zu)\n", delays[delays.size() / 2],
                delays.size());
}

} // namespace
} // namespace vantle::test
