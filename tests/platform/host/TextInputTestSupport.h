#pragma once
// What the text-input tests share: a fresh home, a loop on the system clock
// (the other end answers through real sockets), recording ends, and child
// processes whose output is gathered while the loop runs.

#include <Clock.h>
#include <HostDocument.h>
#include <InputModes.h>
#include <RemoteDocumentProxy.h>
#include <RunLoop.h>
#include <Subprocess.h>
#include <TempDir.h>
#include <TextInputClient.h>
#include <TextInputService.h>
#include <TextInputWire.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantle::test {

inline std::string shown(const std::optional<std::string>& side) {
    return side ? *side : "-";
}

// Runs the loop until the condition holds; false when the other end has not
// answered within the limit. The loop wakes for every message, so this
// waits for the peer, not for a timer.
inline bool runUntil(RunLoop& loop, const std::function<bool()>& condition,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.runFor(std::chrono::milliseconds(1));
    }
    return true;
}

// A keyboard that notes what it hears, each notice with what its proxy
// showed at that moment.
class RecordingKeyboard : public TextInputServiceDelegate, public TextInputDelegate {
public:
    std::vector<std::string> events;
    std::shared_ptr<RemoteDocumentProxy> proxy;

    void textInputDidFocus(const std::shared_ptr<RemoteDocumentProxy>& focused) override {
        proxy = focused;
        note("focus");
    }
    void textInputDidBlur() override {
        events.push_back("blur");
        proxy.reset();
    }
    void selectionWillChange(TextInput*) override { note("selectionWill"); }
    void selectionDidChange(TextInput*) override { note("selectionDid"); }
    void textWillChange(TextInput*) override { note("textWill"); }
    void textDidChange(TextInput*) override { note("textDid"); }

    std::string view() const {
        return proxy ? shown(proxy->documentContextBeforeInput()) + "|" +
                           shown(proxy->documentContextAfterInput())
                     : "none";
    }
    bool caughtUp() const { return proxy && proxy->unacknowledgedEdits() == 0; }

private:
    void note(const std::string& name) { events.push_back(name + " " + view()); }
};

class RecordingHost : public TextInputClientDelegate {
public:
    std::vector<std::string> events;
    std::optional<std::string> inputModeWhenServed;
    void textInputWasServed(const std::string& keyboard) override {
        events.push_back("served by " + keyboard);
        inputModeWhenServed = currentInputMode();
    }
    void textInputWasReleased() override { events.push_back("released"); }
    void textInputDidDisconnect() override { events.push_back("disconnected"); }
    bool heard(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

// A field of the test's own: its document (any text set and its notices
// delivered), the client that connects it, and what the client heard.
struct HostField {
    explicit HostField(RunLoop& loop, std::string_view text = {}, TextInputTraits traits = {})
        : document(loop, traits), client(loop) {
        client.setDelegate(&host);
        if (text.empty()) return;
        document.setText(text);
        loop.runUntilIdle();
    }
    HostDocument document;
    RecordingHost host;
    TextInputClient client;
};

// A child process; its output lines are gathered on a thread of their own,
// so the test's loop keeps answering the child meanwhile.
class Child {
public:
    Child(const std::string& executable, const std::vector<std::string>& arguments)
        : process_(executable, arguments), reader_([this] {
              while (std::optional<std::string> line = process_.readLine()) {
                  std::lock_guard lock(mutex_);
                  lines_.push_back(*line);
              }
              std::lock_guard lock(mutex_);
              ended_ = true;
          }) {}
    ~Child() {
        if (!waited_) ::kill(process_.pid(), SIGKILL);
        reader_.join();
    }

    pid_t pid() const { return process_.pid(); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool printed(const std::string& line) const {
        std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    bool waitForLine(RunLoop& loop, const std::string& line) {
        return runUntil(loop, [&] { return printed(line) || ended(); }) && printed(line);
    }
    // Runs the loop until the child's output ends, then reaps it.
    int waitForExit(RunLoop& loop) {
        if (!runUntil(loop, [&] { return ended(); })) return -2;
        waited_ = true;
        return process_.wait();
    }
    void kill() {
        ::kill(process_.pid(), SIGKILL);
        waited_ = true;
        process_.wait();
    }

private:
    bool ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    Subprocess process_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool ended_ = false;
    bool waited_ = false;
    std::thread reader_;
};

// Plain sockets, for ends that misbehave or are not ours.
int connectTo(const std::filesystem::path& path);
int listenAt(const std::filesystem::path& path);
void sendAll(int fd, std::string_view bytes); // as much as the peer takes
std::string readLine(int fd);                 // empty at the end
std::string readToEnd(int fd);

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        socket = textinput::defaultSocketPath();
    }

    // Connects the field to the keyboard (once) and gives it focus.
    void focus(HostField& field) {
        if (!field.client.isConnected()) {
            ASSERT_FALSE(field.client.connect(socket));
        }
        field.client.focus(field.document);
    }

    TempDir home;
    std::filesystem::path socket;
    RunLoop loop{Clock::system()};
};

} // namespace vantle::test
