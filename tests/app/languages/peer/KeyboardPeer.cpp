// The keyboard in the language tests: a second process on the same
// VANTLE_HOME that loads a language the way the keyboard does
// (VantleEngineManager::loadLanguage, which reads the pack from the shared
// container under file coordination) and types a word into a host field
// with taps on its letters' keys and a swipe right; "[rt]" taps midway
// between the keys r and t, where the pack's words decide the letter.
//   vantle_languages_keyboard_peer <code> <word>
// prints "<language loaded> <host field's text>", or "failed <reason>".

#include <BridgeFakes.h>

#include <AccessPolicy.h>
#include <Clock.h>
#include <HostDocument.h>
#include <Paths.h>
#include <RunLoop.h>
#include <VantleEngineManager.h>
#include <VantleProcess.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

using namespace vantle;

namespace {

void settle() {
    RunLoop::main().runFor(std::chrono::milliseconds(20));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantle_languages_keyboard_peer <code> <word>\n");
        return 2;
    }
    const std::string code = argv[1], word = argv[2];
    Bundle::setMainIdentifier(VANTLE_EXTENSION_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    Clock::setCurrent(std::make_shared<VirtualClock>());

    // The bridge tests' stand-ins for the keyboard's main controller and its
    // input view controller over a simulated host field.
    HostDocument document(RunLoop::main());
    test::HostedInputViewController keyboard(document);
    test::RecordingControlDelegate controller;
    VantleEngineManager& manager =
        VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(&controller, &keyboard);
    keyboard.attach(manager);
    Error error;
    if (!manager.loadLanguage(code, &error)) {
        std::printf("failed %s\n", error.description.c_str());
        manager.setControlDelegate(nullptr);
        manager.setDataDelegate(nullptr);
        return 1;
    }
    manager.configureKeyboardTextInputTrait(document.traits());
    manager.getPointToCharVectorMapForKeyboardSize({320, 216}, kVNKeyboardIDQWERTY);
    const auto centres = manager.apiManager().getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
    manager.startTypingSession();
    settle();
    auto centre = [&](char letter) -> std::optional<CGPoint> {
        auto key = centres.find(VNUnicodeString(std::string(1, letter)));
        if (key == centres.end()) return std::nullopt;
        return key->second;
    };
    for (std::size_t i = 0; i < word.size(); ++i) {
        std::optional<CGPoint> point;
        if (word[i] == '[' && i + 3 < word.size() && word[i + 3] == ']') {
            std::optional<CGPoint> a = centre(word[i + 1]), b = centre(word[i + 2]);
            if (a && b) point = CGPoint{(a->x + b->x) / 2, (a->y + b->y) / 2};
            i += 3;
        } else {
            point = centre(word[i]);
        }
        if (!point) {
            std::printf("failed no key for %s\n", word.c_str());
            return 1;
        }
        manager.handlePoint(*point);
        settle();
    }
    manager.handleSpace(1.0f);
    settle();
    std::printf("%s %s\n", manager.currentLanguage().c_str(), document.text().c_str());
    manager.setControlDelegate(nullptr);
    manager.setDataDelegate(nullptr);
    return 0;
}
