// text-input-peer: a host process with one field, for tests of keyboards
// that serve text input.
//   text-input-peer [--socket PATH] [--traits JSON] [--secure] [--text T]
// Connects to the serving keyboard (retrying for 5 s), focuses its field
// (traits as the wire's numbers, e.g. {"keyboardType":7}), types T into it
// once focused, and prints:
//   focused                    once the field has focus and T is typed
//   served by IDENTIFIER       when the keyboard takes the field
//   released                   when the keyboard lets go of it
//   text: TEXT                 the field's text when the keyboard disconnects; then exits 0
// Exits 1 when no keyboard answers, 2 on bad arguments.

#include <HostDocument.h>
#include <RunLoop.h>
#include <TextInputClient.h>
#include <TextInputWire.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace vantle;

namespace {

class Printer : public TextInputClientDelegate {
public:
    Printer(HostDocument& document, RunLoop& loop) : document_(document), loop_(loop) {}
    void textInputWasServed(const std::string& keyboard) override {
        std::printf("served by %s\n", keyboard.c_str());
    }
    void textInputWasReleased() override { std::printf("released\n"); }
    void textInputDidDisconnect() override {
        std::printf("text: %s\n", document_.text().c_str());
        loop_.stop();
    }

private:
    HostDocument& document_;
    RunLoop& loop_;
};

int usage() {
    std::fprintf(stderr,
                 "usage: text-input-peer [--socket PATH] [--traits JSON] [--secure] [--text T]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::filesystem::path socket = textinput::defaultSocketPath();
    TextInputTraits traits;
    bool secure = false;
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--socket" && hasValue) {
            socket = argv[++i];
        } else if (option == "--traits" && hasValue) {
            // The traits read as the wire reads them.
            const std::string line =
                std::string(R"({"type":"focus","field":0,"traits":)") + argv[++i] + "}";
            Error error;
            const std::optional<textinput::Message> focus = textinput::decode(line, &error);
            if (!focus) {
                std::fprintf(stderr, "bad --traits: %s\n", error.failureReason.c_str());
                return 2;
            }
            traits = focus->traits;
        } else if (option == "--secure") {
            secure = true;
        } else if (option == "--text" && hasValue) {
            text = argv[++i];
        } else {
            return usage();
        }
    }
    traits.secureTextEntry = traits.secureTextEntry || secure;

    RunLoop& loop = RunLoop::main();
    HostDocument document(loop, traits);
    TextInputClient client(loop);
    Printer printer(document, loop);
    client.setDelegate(&printer);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MaybeError error;
    while ((error = client.connect(socket)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (error) {
        std::fprintf(stderr, "text-input-peer: %s\n", error->description.c_str());
        return 1;
    }
    client.focus(document);
    if (!text.empty()) document.replaceRange(document.selection(), text);
    std::printf("focused\n");
    loop.run();
    return 0;
}
