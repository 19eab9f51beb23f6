// text-input-keyboard: a keyboard process that serves text input, standing
// in for the real keyboard in tests of the service across processes.
//   text-input-keyboard [--socket PATH] [--identifier ID] [--stay] [STEP...]
// STEP is insert:TEXT, deleteBackward, adjust:N or nextInputMode. Prints
//   serving text input at PATH        once listening (else the error; exits 1)
//   focus: BEFORE|AFTER traits=K,R,A,C  when a field takes the keyboard ("-": missing)
//   text: TEXT                        what its proxy shows once the host has
//                                     applied every step
//   blur                              when the field loses the keyboard
// The steps are typed in one event on every focus; a nextInputMode step
// goes after the text is printed. Without --stay the keyboard exits once the
// first field is done.

#include <RemoteDocumentProxy.h>
#include <RunLoop.h>
#include <TextInputService.h>
#include <TextInputWire.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace vantle;

namespace {

std::string shown(const std::optional<std::string>& side) {
    return side ? *side : "-";
}

class StandIn : public TextInputServiceDelegate {
public:
    StandIn(std::vector<std::string> steps, bool stay, RunLoop& loop)
        : steps_(std::move(steps)), stay_(stay), loop_(loop) {}
    void attach(TextInputService& service) { service_ = &service; }

    void textInputDidFocus(const std::shared_ptr<RemoteDocumentProxy>& proxy) override {
        proxy_ = proxy;
        const TextInputTraits traits = proxy->traits();
        std::printf("focus: %s|%s traits=%d,%d,%d,%d\n",
                    shown(proxy->documentContextBeforeInput()).c_str(),
                    shown(proxy->documentContextAfterInput()).c_str(),
                    static_cast<int>(traits.keyboardType), static_cast<int>(traits.returnKeyType),
                    static_cast<int>(traits.autocapitalizationType),
                    static_cast<int>(traits.autocorrectionType));
        bool next = false;
        for (const std::string& step : steps_) {
            if (step.rfind("insert:", 0) == 0)
                proxy->insertText(step.substr(7));
            else if (step == "deleteBackward")
                proxy->deleteBackward();
            else if (step.rfind("adjust:", 0) == 0)
                proxy->adjustTextPositionByCharacterOffset(std::atoi(step.c_str() + 7));
            else if (step == "nextInputMode")
                next = true;
        }
        // Not a test: a short poll for the host's answer keeps this simple.
        waiting_.cancel();
        waiting_ = loop_.scheduleTimer(std::chrono::milliseconds(2), true, [this, next] {
            if (!proxy_ || proxy_->unacknowledgedEdits() > 0) return;
            waiting_.cancel();
            std::printf("text: %s%s\n", proxy_->documentContextBeforeInput().value_or("").c_str(),
                        proxy_->documentContextAfterInput().value_or("").c_str());
            if (next) service_->advanceToNextInputMode();
            if (!stay_) loop_.stop();
        });
    }

    void textInputDidBlur() override {
        waiting_.cancel();
        proxy_.reset();
        std::printf("blur\n");
    }

private:
    std::vector<std::string> steps_;
    bool stay_;
    RunLoop& loop_;
    TextInputService* service_ = nullptr;
    std::shared_ptr<RemoteDocumentProxy> proxy_;
    RunLoop::TaskHandle waiting_;
};

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::filesystem::path socket = textinput::defaultSocketPath();
    std::string identifier = "com.example.stand-in-keyboard";
    bool stay = false;
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--socket" && i + 1 < argc)
            socket = argv[++i];
        else if (arg == "--identifier" && i + 1 < argc)
            identifier = argv[++i];
        else if (arg == "--stay")
            stay = true;
        else
            steps.push_back(arg);
    }

    RunLoop& loop = RunLoop::main();
    StandIn standIn(steps, stay, loop);
    TextInputService service(identifier, standIn, loop);
    standIn.attach(service);
    if (MaybeError error = service.start(socket)) {
        std::printf("%s\n", error->description.c_str());
        return 1;
    }
    std::printf("serving text input at %s\n", service.socketPath().c_str());
    loop.run();
    return 0;
}
