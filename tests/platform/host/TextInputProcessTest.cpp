// The text-input service across processes: the test holds a field and a
// stand-in keyboard serves it, or the host peer holds one.

#include "TextInputTestSupport.h"

#include <InputModes.h>

#include <sys/socket.h>
#include <unistd.h>

namespace vantle::test {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kStandIn = "com.example.stand-in";

class TextInputProcessTest : public TextInputTest {
protected:
    // Puts the options ahead of the script steps. Without stay the child ends by itself after its
    // script, which lets a test wait for its exit; with stay it keeps serving until the test kills
    // or drops it.
    static std::vector<std::string> keyboard(std::vector<std::string> steps, bool stay = false) {
        std::vector<std::string> arguments{"--identifier", kStandIn};
        if (stay) arguments.push_back("--stay");
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        return arguments;
    }
    // The line a keyboard prints once it is serving. Tests wait for it before focusing a field,
    // since connecting earlier could find no socket.
    std::string serving() const { return "serving text input at " + socket.string(); }
};

TEST_F(TextInputProcessTest, AScriptTypedByTheKeyboardArrivesInTheField) {
    // The script goes through "Helo|", "Hel|o", "Hell|o" and "Hello|", then adds " wo" and an
    // emoji, deletes the emoji as one character and finishes with "rld".
    Child standIn(VANTLE_TEXT_INPUT_KEYBOARD,
                  keyboard({"insert:Helo", "adjust:-1", "insert:l", "adjust:1",
                            "insert: wo\xF0\x9F\x98\x80", "deleteBackward", "insert:rld"}));
    ASSERT_TRUE(standIn.waitForLine(loop, serving()));

    HostField field(loop, "Dear ", {.keyboardType = KeyboardType::EmailAddress});
    focus(field);

    EXPECT_EQ(standIn.waitForExit(loop), 0);
    // The child's exit alone does not show that this process has handled its last requests, so the
    // text is checked after the host has noticed the disconnection.
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard("disconnected"); }));
    EXPECT_EQ(field.document.text(), "Dear Hello world");
    // One deletion, four insertions and two cursor moves, matching the seven steps of the script.
    EXPECT_EQ(field.document.keyboardEdits(), (HostDocument::KeyboardEdits{1, 4, 2}))
        << "each request applied once";
    EXPECT_EQ(standIn.lines(),
              (Strings{serving(), "focus: Dear |- traits=7,0,2,0", "text: Dear Hello world"}));
}

TEST_F(TextInputProcessTest, TheHostPeersFieldIsTypedIntoByTheKeyboard) {
    Child standIn(VANTLE_TEXT_INPUT_KEYBOARD, keyboard({"insert:!"}));
    ASSERT_TRUE(standIn.waitForLine(loop, serving()));
    // The peer types its text once focused: the keyboard's "!" lands after
    // it, though the keyboard typed before it heard of the text.
    Child peer(VANTLE_TEXT_INPUT_PEER,
               {"--traits", R"({"keyboardType":7,"returnKeyType":9})", "--text", "Hi"});
    EXPECT_EQ(peer.waitForExit(loop), 0);
    EXPECT_EQ(peer.lines(), (Strings{"focused", "served by com.example.stand-in", "text: Hi!"}));
    EXPECT_EQ(standIn.waitForExit(loop), 0);
    // The focus line shows the field as it was when focused, still empty, hence "-|-". The first
    // two trait numbers are the keyboard type and return key type the peer was given, 7 and 9.
    EXPECT_EQ(standIn.lines(), (Strings{serving(), "focus: -|- traits=7,9,2,0", "text: Hi!"}));
}

TEST_F(TextInputProcessTest, ASecureFieldReachesNoKeyboard) {
    Child standIn(VANTLE_TEXT_INPUT_KEYBOARD, keyboard({"insert:!"}));
    ASSERT_TRUE(standIn.waitForLine(loop, serving()));
    Child secure(VANTLE_TEXT_INPUT_PEER, {"--secure", "--text", "hunter2"});
    ASSERT_TRUE(secure.waitForLine(loop, "focused"));

    // The field focused after it is the first the keyboard sees.
    HostField plain(loop, "plain");
    focus(plain);
    EXPECT_EQ(standIn.waitForExit(loop), 0);
    // This keyboard runs its script for one field and exits. Had the secure field reached it, the
    // "!" would have gone there.
    EXPECT_EQ(standIn.lines(),
              (Strings{serving(), "focus: plain|- traits=0,0,2,0", "text: plain!"}));
    EXPECT_EQ(secure.waitForExit(loop), 0);
    EXPECT_EQ(secure.lines(), (Strings{"focused", "text: hunter2"})) << "never served";
}

TEST_F(TextInputProcessTest, ASecondKeyboardIsRefusedWhileTheFirstServes) {
    // Must stay, as a keyboard that had already ended would leave the socket free for the second.
    Child first(VANTLE_TEXT_INPUT_KEYBOARD, keyboard({}, true));
    ASSERT_TRUE(first.waitForLine(loop, serving()));
    Child second(VANTLE_TEXT_INPUT_KEYBOARD, keyboard({}));
    EXPECT_EQ(second.waitForExit(loop), 1);
    EXPECT_EQ(second.lines(),
              Strings{"another keyboard is already serving text input at " + socket.string()});

    HostField field(loop);
    // The refused attempt must not have disturbed the first keyboard, so a field focused now is
    // still served by it.
    focus(field);
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard("served by com.example.stand-in"); }));
}

TEST_F(TextInputProcessTest, AKilledKeyboardsSocketIsReclaimed) {
    {
        Child gone(VANTLE_TEXT_INPUT_KEYBOARD, keyboard({}, true));
        ASSERT_TRUE(gone.waitForLine(loop, serving()));
        // A killed process gets no chance to remove its socket file, which leaves the path for the
        // next keyboard to deal with.
        gone.kill();
    }
    ASSERT_TRUE(std::filesystem::exists(socket)) << "left behind";
    EXPECT_EQ(connectTo(socket), -1) << "and nobody answers there";

    // Binding a Unix socket fails while its path exists, so this keyboard has to clear the
    // leftover file before it can report that it is serving.
    Child next(VANTLE_TEXT_INPUT_KEYBOARD, keyboard({"insert:back"}));
    ASSERT_TRUE(next.waitForLine(loop, serving()));
    HostField field(loop);
    focus(field);
    EXPECT_EQ(next.waitForExit(loop), 0);
    EXPECT_EQ(field.document.text(), "back");
    EXPECT_FALSE(std::filesystem::exists(socket)) << "a keyboard that ends removes its socket";
}

TEST_F(TextInputProcessTest, TheHostsInputModeIsTheKeyboardFromServingUntilTheKeyboardGoes) {
    enum class End { HostBlurs, NextInputMode, KeyboardDies };
    const struct {
        const char* name;
        End end;
        std::vector<std::string> steps;
        // The event that shows the host has seen the ending. It is null for a blur, which the host
        // does itself, so there is nothing to wait for.
        const char* heard;
        std::optional<std::string> modeAfter;
    } cases[] = {
        // A field that resigns lowers the keyboard without leaving it.
        {"the host blurs the field", End::HostBlurs, {}, nullptr, kStandIn},
        {"the keyboard moves to the next input mode",
         End::NextInputMode,
         {"nextInputMode"},
         "released",
         std::nullopt},
        {"the keyboard goes away", End::KeyboardDies, {}, "disconnected", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentInputMode(std::nullopt);
        Child standIn(VANTLE_TEXT_INPUT_KEYBOARD, keyboard(c.steps, true));
        ASSERT_TRUE(standIn.waitForLine(loop, serving()));
        HostField field(loop);
        focus(field);
        ASSERT_TRUE(
            runUntil(loop, [&] { return field.host.heard("served by com.example.stand-in"); }));
        // Compares the mode recorded when the field was served, because the nextInputMode script
        // may already have released the field by now.
        EXPECT_EQ(field.host.inputModeWhenServed, kStandIn);

        // The next-input-mode case has no branch here: its script step brings about the ending.
        if (c.end == End::HostBlurs) field.client.blur();
        if (c.end == End::KeyboardDies) standIn.kill();
        if (c.heard) {
            // The mode is cleared as the host learns of the ending, so checking it before this
            // event could still find the old one.
            ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard(c.heard); }));
        }
        EXPECT_EQ(currentInputMode(), c.modeAfter);
    }
}

} // namespace
} // namespace vantle::test
