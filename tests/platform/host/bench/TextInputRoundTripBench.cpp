// How long one insert takes from the keyboard to a host in another process
// and back: from insertText until the host's state with it has reached the
// keyboard and its text-did-change notice has been delivered.
//   bench_text_input [INSERTS]      (1000 by default)

#include <RemoteDocumentProxy.h>
#include <RunLoop.h>
#include <Subprocess.h>
#include <TempDir.h>
#include <TextInputService.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vantle;

namespace {

class Keyboard : public TextInputServiceDelegate, public TextInputDelegate {
public:
    explicit Keyboard(RunLoop& loop) : loop_(loop) {}
    std::shared_ptr<RemoteDocumentProxy> proxy;

    void textInputDidFocus(const std::shared_ptr<RemoteDocumentProxy>& focused) override {
        proxy = focused;
        loop_.stop();
    }
    void textInputDidBlur() override { proxy.reset(); }
    void selectionWillChange(TextInput*) override {}
    void selectionDidChange(TextInput*) override {}
    void textWillChange(TextInput*) override {}
    void textDidChange(TextInput*) override {
        if (proxy && proxy->unacknowledgedEdits() == 0) loop_.stop();
    }

private:
    RunLoop& loop_;
};

} // namespace

int main(int argc, char** argv) {
    const int inserts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    test::TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);

    RunLoop loop(Clock::system());
    Keyboard keyboard(loop);
    TextInputService service("com.example.bench-keyboard", keyboard, loop);
    service.setInputDelegate(&keyboard);
    if (MaybeError error = service.start()) {
        std::fprintf(stderr, "%s\n", error->description.c_str());
        return 1;
    }
    test::Subprocess host(VANTLE_TEXT_INPUT_PEER, {});
    loop.run(); // until the host's field has the keyboard
    if (!keyboard.proxy) return 1;

    using Clock = std::chrono::steady_clock;
    std::vector<double> milliseconds;
    for (int i = -50; i < inserts; ++i) { // the first fifty warm up
        const Clock::time_point start = Clock::now();
        keyboard.proxy->insertText("a");
        loop.run();
        if (i >= 0)
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        keyboard.proxy->deleteBackward(); // the field stays short
        loop.run();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    auto at = [&](double share) {
        return milliseconds[static_cast<std::size_t>(share * (milliseconds.size() - 1))];
    };
    std::printf("insert round trip over the socket, %d inserts: median %.3f ms, p95 %.3f ms, "
                "min %.3f ms, max %.3f ms\n",
                inserts, at(0.5), at(0.95), milliseconds.front(), milliseconds.back());
    service.stop();
    host.wait();
    return 0;
}
