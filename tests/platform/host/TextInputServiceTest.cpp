// Both ends of the text-input service in one process, over the real socket.

#include "TextInputTestSupport.h"

#include <InputModes.h>
#include <Log.h>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>

namespace vantle::test {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kKeyboard = "com.example.keyboard";

std::string line(textinput::Message m) {
    return textinput::encode(m);
}

textinput::Message focusMessage(std::int64_t field, bool secure) {
    textinput::Message m = textinput::Message::of(textinput::Message::Type::Focus, field);
    m.traits.secureTextEntry = secure;
    return m;
}

textinput::Message stateMessage(std::int64_t field, const std::string& before) {
    textinput::Message m = textinput::Message::of(textinput::Message::Type::State, field);
    m.before = before;
    m.selection = {static_cast<int>(before.size()), 0};
    return m;
}

class TextInputServiceTest : public TextInputTest {
protected:
    void SetUp() override {
        TextInputTest::SetUp();
        ASSERT_FALSE(service.start(socket));
        service.setInputDelegate(&keyboard);
    }
    void TearDown() override { setLogSink({}); }

    // The field connected and focused, and the keyboard up for it.
    void serve(HostField& field) {
        focus(field);
        waitUntilServed(field.client);
    }
    void waitUntilServed(TextInputClient& client) {
        ASSERT_TRUE(runUntil(loop, [&] { return client.isServed() && keyboard.proxy; }));
    }

    RecordingKeyboard keyboard;
    TextInputService service{kKeyboard, keyboard, loop};
};

TEST_F(TextInputServiceTest,
       TheFocusedFieldReachesTheKeyboardAndItsEditsAndNoticesComeBackInOrder) {
    HostField field(loop, "Hello");
    HostDocument& document = field.document;
    RecordingHost& host = field.host;
    serve(field);
    EXPECT_EQ(keyboard.events, Strings{"focus Hello|-"});
    EXPECT_EQ(host.events, Strings{"served by com.example.keyboard"});
    EXPECT_EQ(currentInputMode(), kKeyboard);

    // The keyboard's edit shows in its proxy at once; the notices follow.
    keyboard.events.clear();
    keyboard.proxy->insertText(" world");
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.caughtUp() && keyboard.events.size() == 4; }));
    EXPECT_EQ(document.text(), "Hello world");
    EXPECT_EQ(keyboard.events, (Strings{"selectionWill Hello world|-", "textWill Hello world|-",
                                        "textDid Hello world|-", "selectionDid Hello world|-"}));

    // The user's change reaches the proxy between the will and the did notices.
    keyboard.events.clear();
    document.setSelectedRange({0, 0});
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.events.size() == 4; }));
    EXPECT_EQ(keyboard.events, (Strings{"selectionWill Hello world|-", "textWill Hello world|-",
                                        "textDid -|Hello world", "selectionDid -|Hello world"}));

    // An edit that changes nothing brings no notices, but the host still
    // answers it: it must not come back on top of a later state.
    keyboard.events.clear();
    keyboard.proxy->adjustTextPositionByCharacterOffset(-1);
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.caughtUp(); }));
    document.setSelectedRange({5, 0});
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.events.size() == 4; }));
    EXPECT_EQ(keyboard.view(), "Hello| world");

    // Moving on to the next input mode: the host lets the keyboard go, and
    // the keyboard goes after its current event.
    keyboard.events.clear();
    service.advanceToNextInputMode();
    EXPECT_TRUE(keyboard.events.empty());
    EXPECT_EQ(service.textDocumentProxy(), nullptr);
    ASSERT_TRUE(runUntil(loop, [&] { return host.heard("released"); }));
    EXPECT_EQ(keyboard.events, Strings{"blur"});
    EXPECT_EQ(currentInputMode(), std::nullopt);
    EXPECT_FALSE(field.client.isServed());
}

TEST_F(TextInputServiceTest, AFieldTooLargeForALineReachesTheKeyboardByTheTextNearTheCursor) {
    HostField field(loop);
    HostDocument& document = field.document;
    serve(field);
    const std::string before(2 * textinput::kMaxLineBytes, 'b');
    document.setText(before + "|" + std::string(textinput::kMaxLineBytes, 'a'),
                     {static_cast<int>(before.size()), 1});
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.events.size() == 5; }));
    EXPECT_EQ(keyboard.proxy->documentContextBeforeInput(),
              std::string(textinput::kMaxContextUnits, 'b'));
    EXPECT_EQ(keyboard.proxy->documentContextAfterInput(),
              std::string(textinput::kMaxContextUnits, 'a'));
    keyboard.proxy->insertText("!");
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.caughtUp(); }));
    EXPECT_EQ(document.text(), before + "!" + std::string(textinput::kMaxLineBytes, 'a'))
        << "the connection held";
}

TEST_F(TextInputServiceTest, ANewFocusTakesTheKeyboardFromTheFieldBefore) {
    HostDocument third(loop); // outlives the client that focuses it
    third.setText("third");
    HostField one(loop, "first"), two(loop, "second");

    serve(one);
    const std::shared_ptr<RemoteDocumentProxy> earlier = keyboard.proxy;
    serve(two);
    ASSERT_TRUE(runUntil(loop, [&] { return one.host.heard("released"); }));
    EXPECT_FALSE(one.client.isServed());
    EXPECT_FALSE(earlier->isAttached());
    EXPECT_EQ(keyboard.events, (Strings{"focus first|-", "blur", "focus second|-"}));

    // The same host moving its focus is told nothing: it knows.
    two.client.focus(third);
    waitUntilServed(two.client);
    EXPECT_EQ(keyboard.events,
              (Strings{"focus first|-", "blur", "focus second|-", "blur", "focus third|-"}));
    EXPECT_EQ(two.host.events,
              (Strings{"served by com.example.keyboard", "served by com.example.keyboard"}));
}

TEST_F(TextInputServiceTest, AnEditForAFieldThatLostFocusChangesNothing) {
    HostDocument second(loop); // outlives the client that focuses it
    HostField field(loop, "kept");
    HostDocument& first = field.document;
    TextInputClient& client = field.client;
    serve(field);
    const std::shared_ptr<RemoteDocumentProxy> stale = keyboard.proxy;

    // The keyboard types before it hears of the blur, then of the new focus.
    client.blur();
    stale->insertText(" lost");
    client.focus(second);
    stale->deleteBackward();
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.proxy && keyboard.proxy != stale; }));
    keyboard.proxy->insertText("new");
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.caughtUp(); }));
    EXPECT_EQ(first.text(), "kept");
    EXPECT_EQ(second.text(), "new") << "the stale requests came first on the same connection";
    EXPECT_EQ(first.keyboardEdits(), HostDocument::KeyboardEdits{});
}

TEST_F(TextInputServiceTest, ASecureFieldNeverReachesTheKeyboard) {
    // The host sends nothing of it, to any keyboard: a listener of our own
    // sees the next field's focus first.
    const std::filesystem::path own = home / "own.sock";
    const int listener = listenAt(own);
    ASSERT_GE(listener, 0);
    HostDocument secure(loop, {.secureTextEntry = true}), plain(loop);
    TextInputClient client(loop);
    ASSERT_FALSE(client.connect(own));
    const int keyboardEnd = ::accept(listener, nullptr, nullptr);
    secure.setText("hunter2");
    plain.setText("plain");
    loop.runUntilIdle();
    client.focus(secure);
    client.focus(plain);
    const std::optional<textinput::Message> focus = textinput::decode(readLine(keyboardEnd));
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->type, textinput::Message::Type::Focus);
    EXPECT_EQ(focus->field, client.focusedField());
    EXPECT_FALSE(focus->traits.secureTextEntry);

    // A field that turns secure leaves the keyboard before its text goes out.
    plain.setTraits({.secureTextEntry = true});
    plain.setText("hunter2");
    loop.runUntilIdle();
    client.disconnect();
    const std::string rest = readToEnd(keyboardEnd);
    EXPECT_EQ(rest.find("hunter2"), std::string::npos) << rest;
    EXPECT_NE(rest.find("{\"field\":2,\"type\":\"blur\"}\n"), std::string::npos) << rest;
    ::close(keyboardEnd);
    ::close(listener);

    // And the keyboard drops a focus that says secure.
    const int host = connectTo(socket);
    ASSERT_GE(host, 0);
    sendAll(host, line(focusMessage(1, true)) + line(stateMessage(1, "hunter2")) +
                      line(focusMessage(2, false)) + line(stateMessage(2, "plain")));
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.proxy != nullptr; }));
    EXPECT_EQ(keyboard.events, Strings{"focus plain|-"});
    ::close(host);
}

TEST_F(TextInputServiceTest, AMisbehavingHostLosesOnlyItsOwnConnectionAndNoneOfItsTextIsLogged) {
    std::mutex mutex;
    Strings logged;
    setLogSink([&](LogLevel, std::string_view category, std::string_view message) {
        std::lock_guard lock(mutex);
        logged.push_back(std::string(category) + ": " + std::string(message));
    });
    HostField field(loop);
    serve(field);

    std::string overlong = "{\"type\":\"insert\",\"field\":1,\"seq\":1,\"text\":\"SECRET";
    overlong.resize(textinput::kMaxLineBytes + 1, 'x');
    const std::string bad[] = {
        overlong,
        "{\"type\":\"state\",\"field\":1,\"before\":\"SECRET\"\n",
        "[\"SECRET\"]\n",
    };
    for (const std::string& bytes : bad) {
        const int host = connectTo(socket);
        ASSERT_GE(host, 0);
        sendAll(host, bytes);
        EXPECT_EQ(readToEnd(host), "") << "closed, and nothing sent to it";
        ::close(host);
    }

    keyboard.proxy->insertText("still typing");
    ASSERT_TRUE(runUntil(loop, [&] { return keyboard.caughtUp(); }));
    EXPECT_EQ(field.document.text(), "still typing");
    EXPECT_EQ(keyboard.events.front(), "focus -|-");
    EXPECT_EQ(std::count(keyboard.events.begin(), keyboard.events.end(), "blur"), 0)
        << "the served field kept the keyboard";
    // Each reader notes why it closed after its host has seen the end.
    const auto closings = [&] {
        std::lock_guard lock(mutex);
        return std::count_if(logged.begin(), logged.end(), [](const std::string& l) {
            return l.find("closed a host's connection") != std::string::npos;
        });
    };
    EXPECT_TRUE(runUntil(loop, [&] { return closings() >= 3; }));
    EXPECT_EQ(closings(), 3);
    std::lock_guard lock(mutex);
    for (const std::string& l : logged)
        EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;
}

TEST_F(TextInputServiceTest, AMisbehavingKeyboardIsDisconnected) {
    const std::filesystem::path own = home / "own.sock";
    const int listener = listenAt(own);
    HostField field(loop);
    ASSERT_FALSE(field.client.connect(own));
    const int keyboardEnd = ::accept(listener, nullptr, nullptr);
    sendAll(keyboardEnd, "{\"type\":\"insert\"\n");
    ASSERT_TRUE(runUntil(loop, [&] { return field.host.heard("disconnected"); }));
    EXPECT_FALSE(field.client.isConnected());
    ::close(keyboardEnd);
    ::close(listener);
}

// Tests run as root here and in CI; a child drops to nobody to be the other user.
class OtherUser {
public:
    OtherUser() {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
        }
    }
    bool available() const { return ::geteuid() == 0 && uid != 0; }
    // In a forked child: nothing but system calls from here on.
    void become() const {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(90);
    }
    uid_t uid = 0;
    gid_t gid = 0;
};

// The loop keeps answering the child meanwhile; one left waiting is killed.
int exitStatus(RunLoop& loop, pid_t pid) {
    int status = 0;
    if (!runUntil(loop, [&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TextInputServiceTest, AHostOfAnotherUserIsRefusedEvenWhereItCanReachTheSocket) {
    struct stat folder {
    }, file{};
    ASSERT_EQ(::stat(socket.parent_path().c_str(), &folder), 0);
    ASSERT_EQ(::stat(socket.c_str(), &file), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    const OtherUser other;
    if (!other.available()) GTEST_SKIP() << "needs root to run a process of another user";
    // Opened up, as a careless setup might: the credentials still decide.
    ::chmod(home.path().c_str(), 0755);
    ::chmod(socket.parent_path().c_str(), 0755);
    ::chmod(socket.c_str(), 0666);
    const std::string bytes = line(focusMessage(1, false)) + line(stateMessage(1, "hunter2"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        other.become();
        const int fd = connectTo(socket);
        if (fd < 0) _exit(91);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char c;
        _exit(::read(fd, &c, 1) <= 0 ? 0 : 92); // closed (or reset) without a word
    }
    EXPECT_EQ(exitStatus(loop, child), 0);

    // The user's own host is still served; the other one never was.
    HostField field(loop);
    serve(field);
    EXPECT_EQ(keyboard.events, Strings{"focus -|-"});
}

TEST_F(TextInputServiceTest, AKeyboardOfAnotherUserGetsNothing) {
    const OtherUser other;
    if (!other.available()) GTEST_SKIP() << "needs root to run a process of another user";
    ::chmod(home.path().c_str(), 0755);
    const std::filesystem::path theirs = home / "theirs";
    std::filesystem::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), other.uid, other.gid), 0);
    const std::filesystem::path path = theirs / "text-input.sock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        other.become();
        const int listener = listenAt(path);
        if (listener < 0) _exit(91);
        ::chmod(path.c_str(), 0666);
        if (::write(ready[1], "r", 1) != 1) _exit(93);
        const int fd = ::accept(listener, nullptr, nullptr);
        char c;
        _exit(::read(fd, &c, 1) == 0 ? 0 : 92); // the host left without a word
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);

    HostField field(loop, "hunter2");
    field.client.focus(field.document);
    const MaybeError refused = field.client.connect(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->description, "a text-input peer of another user was refused");
    EXPECT_FALSE(field.client.isConnected());
    EXPECT_EQ(exitStatus(loop, child), 0);
}

} // namespace
} // namespace vantle::test
