// vantle-keyboard --serve as the keyboard of fields in other processes: the
// test holds the fields (or the host peer does) and the keyboard is a child
// process on the test's home folder, playing touch scripts in real time.

#include <TextInputTestSupport.h>

#include <InputModes.h>
#include <Paths.h>
#include <VantleNotifications.h>
#include <VantleProcess.h>
#include <VantleSettingsManager.h>

#include <cairo.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace vantle::test {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kKeyboardIdentifier = "com.morravine.Vantle.extension";
constexpr const char* kSentence = "Please call me when you get home tonight ";

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ServeTest : public TextInputTest {
protected:
    // vantle-keyboard with its error output kept apart in a file.
    std::unique_ptr<Child> keyboard(const std::string& arguments) {
        errors = home / ("errors-" + std::to_string(++keyboards));
        return std::make_unique<Child>(
            "/bin/sh", Strings{"-c", std::string("exec \"") + VANTLE_KEYBOARD_TOOL + "\" --serve " +
                                         arguments + " 2>\"" + errors.string() + "\""});
    }
    std::unique_ptr<Child> headless(const std::string& script, const std::string& more = "") {
        return keyboard("--headless --touches \"" + script + "\" " + more);
    }
    std::string write(const std::string& name, const std::string& lines) {
        const std::filesystem::path path = home / name;
        std::ofstream(path) << lines;
        return path.string();
    }
    std::string serving() const { return "serving text input at " + socket.string(); }
    static std::string textLine(const std::string& text) { return "text: " + text; }

    std::filesystem::path errors;
    int keyboards = 0;
};

// A tap on the keyboard's "c", "a", "t" keys (the keyboard's own points),
// beginning a second after the field takes the keyboard.
constexpr const char* kCat = "1.00 0 down 150 135\n1.08 0 up 150 135\n"
                             "1.30 0 down 20 81\n1.38 0 up 20 81\n"
                             "1.60 0 down 169 27\n1.68 0 up 169 27\n";

TEST_F(ServeTest, TheDemoScriptArrivesInTheTestsFieldWhileTheKeyboardIsTheInputMode) {
    auto served = headless(VANTLE_DEMO_TOUCHES);
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    HostField field(loop);
    focus(field);
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard(std::string("served by ") +
                                                             kKeyboardIdentifier); }));
    EXPECT_EQ(field.host.inputModeWhenServed, kKeyboardIdentifier);
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(served->lines(), (Strings{serving(), textLine(kSentence)}));
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard("disconnected"); }));
    EXPECT_EQ(field.document.text(), kSentence);
    EXPECT_EQ(currentInputMode(), std::nullopt) << "cleared once the keyboard is gone";
}

TEST_F(ServeTest, HoldingThePageKeyHandsTheFieldToTheNextKeyboard) {
    auto served = headless(write("hold.touches", "0.2 0 down 28 189\n0.9 0 up 28 189\n"));
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    HostField field(loop, "Hi");
    focus(field);
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard("released"); }));
    EXPECT_EQ(currentInputMode(), std::nullopt);
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(served->lines(), (Strings{serving(), textLine("Hi")}));
    EXPECT_EQ(field.document.text(), "Hi");
}

TEST_F(ServeTest, TheHostTypingSpacebarOffTurnsTheRowOffForBothDeliverables) {
    // This process is the containing app: it types the notification into
    // its own field, which the keyboard serves.
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    ASSERT_TRUE(settings.boolSetting(VANTLE_SETTINGS_SPACEBAR_ROW));
    const std::filesystem::path png = home / "served.png";
    // A swipe up, which types nothing, once the notification is in.
    auto served = headless(write("up.touches", "1.0 0 down 100 150\n1.04 0 move 100 110\n"
                                               "1.08 0 move 100 70\n1.12 0 up 100 30\n"),
                           "--png \"" + png.string() + "\"");
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    HostField field(loop);
    focus(field);
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard(std::string("served by ") +
                                                             kKeyboardIdentifier); }));
    const std::string notification = VantleNotifications::createNotificationWithPayload("SPACEBAR_OFF");
    field.document.setText(notification);
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(served->lines(), (Strings{serving(), textLine(notification)}));
    EXPECT_FALSE(settings.boolSetting(VANTLE_SETTINGS_SPACEBAR_ROW));

    // The picture is the keyboard alone at the bottom of its window. Where
    // the space bar would be lit (the theme's #33ffffff over the dark
    // background), between two letters of the bottom row now, the
    // background shows: no lighter than its lightest (#2d2d2d).
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 375);
    const int height = cairo_image_surface_get_height(picture);
    const auto* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const std::uint32_t there =
        *reinterpret_cast<const std::uint32_t*>(data + (height - 27) * stride + 4 * 125);
    EXPECT_LE(there & 0xFF, 0x2Du) << std::hex << there;
    cairo_surface_destroy(picture);
}

TEST_F(ServeTest, ASecureFieldReachesNoKeyboard) {
    auto served = headless(write("cat.touches", kCat));
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    Child secure(VANTLE_TEXT_INPUT_PEER, {"--secure", "--text", "hunter2"});
    ASSERT_TRUE(secure.waitForLine(loop, "focused"));
    // The first field the keyboard sees is the plain one focused after.
    HostField plain(loop, "Dear ");
    focus(plain);
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(served->lines(), (Strings{serving(), textLine("Dear cat")}));
    EXPECT_EQ(secure.waitForExit(loop), 0);
    EXPECT_EQ(secure.lines(), (Strings{"focused", "text: hunter2"})) << "never served";
}

TEST_F(ServeTest, ASecondKeyboardIsRefusedWhileTheFirstServes) {
    auto first = headless(write("cat.touches", kCat));
    ASSERT_TRUE(first->waitForLine(loop, serving()));
    const std::filesystem::path firstErrors = errors;
    auto second = headless(write("cat.touches", kCat));
    EXPECT_EQ(second->waitForExit(loop), 1);
    EXPECT_EQ(second->lines(), Strings{});
    // The first line: a sanitizer's report may follow it.
    const std::string refusal = readAll(errors);
    EXPECT_EQ(refusal.substr(0, refusal.find('\n')),
              "vantle-keyboard: another keyboard is already serving text input at " +
                  socket.string());
    // The first one serves on.
    Child peer(VANTLE_TEXT_INPUT_PEER, {});
    EXPECT_EQ(peer.waitForExit(loop), 0);
    EXPECT_EQ(peer.lines(),
              (Strings{"focused", std::string("served by ") + kKeyboardIdentifier, "text: Cat"}));
    EXPECT_EQ(first->waitForExit(loop), 0) << readAll(firstErrors);
}

TEST_F(ServeTest, AKilledKeyboardsSocketIsReclaimed) {
    {
        auto gone = keyboard("");
        ASSERT_TRUE(gone->waitForLine(loop, serving()));
        gone->kill();
    }
    ASSERT_TRUE(std::filesystem::exists(socket)) << "left behind";
    auto next = headless(write("cat.touches", kCat));
    ASSERT_TRUE(next->waitForLine(loop, serving())) << readAll(errors);
    HostField field(loop);
    focus(field);
    EXPECT_EQ(next->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(field.document.text(), "Cat");
    EXPECT_FALSE(std::filesystem::exists(socket)) << "a keyboard that ends removes its socket";
}

TEST_F(ServeTest, AHostOfAnotherUserIsRefused) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || nobody->pw_uid == 0)
        GTEST_SKIP() << "needs root to run a process of another user";
    auto served = headless(write("cat.touches", kCat));
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    // Opened up, as a careless setup might: the credentials still decide.
    ::chmod(home.path().c_str(), 0755);
    ::chmod(socket.parent_path().c_str(), 0755);
    ::chmod(socket.c_str(), 0666);
    const std::string focusLine =
        "{\"type\":\"focus\",\"field\":1,\"traits\":{}}\n"
        "{\"type\":\"state\",\"field\":1,\"before\":\"theirs \",\"after\":null,"
        "\"selection\":[7,0],\"applied\":0}\n";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(90);
        const int fd = connectTo(socket);
        if (fd < 0) _exit(91);
        ::send(fd, focusLine.data(), focusLine.size(), MSG_NOSIGNAL);
        char c;
        _exit(::read(fd, &c, 1) <= 0 ? 0 : 92); // closed without a word
    }
    int status = -1;
    ASSERT_TRUE(runUntil(loop, [&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The keyboard went on waiting for a field of its own user.
    HostField field(loop, "mine ");
    focus(field);
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(served->lines(), (Strings{serving(), textLine("mine cat")}));
}

TEST_F(ServeTest, AnOverlongLineOrBadJsonClosesOnlyThatConnection) {
    auto served = headless(write("cat.touches", kCat));
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    HostField field(loop);
    focus(field);
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard(std::string("served by ") +
                                                             kKeyboardIdentifier); }));
    std::string overlong = "{\"type\":\"focus\",\"field\":9,\"traits\":{\"x\":\"";
    overlong.resize(textinput::kMaxLineBytes + 1, 'x');
    for (const std::string& bytes :
         {overlong, std::string("{\"type\":\"focus\",\n"), std::string("[1,2,3]\n")}) {
        const int other = connectTo(socket);
        ASSERT_GE(other, 0);
        sendAll(other, bytes);
        EXPECT_EQ(readToEnd(other), "") << "closed, and nothing sent to it";
        ::close(other);
    }
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    EXPECT_EQ(served->lines(), (Strings{serving(), textLine("Cat")}));
    EXPECT_EQ(field.document.text(), "Cat") << "the served field kept its keyboard";
}

TEST_F(ServeTest, AnEditForAFieldThatLostFocusChangesNothing) {
    // Letters a tenth of a second apart, so that some are on their way when
    // the field lets go.
    std::string letters;
    for (int i = 0; i < 20; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f 0 down 20 81\n%.2f 0 up 20 81\n", 0.5 + 0.1 * i,
                      0.55 + 0.1 * i);
        letters += text;
    }
    auto served = headless(write("letters.touches", letters));
    ASSERT_TRUE(served->waitForLine(loop, serving()));
    HostField field(loop);
    focus(field);
    ASSERT_TRUE(runUntil(loop, [&] { return field.document.text().size() >= 3; }));
    field.client.blur();
    const std::string atBlur = field.document.text();
    EXPECT_EQ(served->waitForExit(loop), 0) << readAll(errors);
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard("disconnected"); }));
    EXPECT_EQ(field.document.text(), atBlur);
    EXPECT_LT(atBlur.size(), 20u);
}

} // namespace
} // namespace vantle::test
