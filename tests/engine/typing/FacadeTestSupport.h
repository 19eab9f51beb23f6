#pragma once
// Language packs for the facade's tests, written through the pack-writing
// library, and a facade over a simulated host with the checks every input
// event must pass.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatedHost.h"
#include "TempDir.h"
#include "TinyPack.h"
#include "VantleAPI.h"

namespace vantle::test {

struct FacadePack {
    std::string languageTag = "en-US";
    std::vector<std::pair<std::string, uint64_t>> words{{"the", 500},  {"hello", 90}, {"help", 60},
                                                        {"world", 40}, {"held", 20},  {"word", 30}};
    // Members by name; a value of nothing leaves the member out. ".xxx"
    // members are enciphered by the writer.
    std::map<std::string, std::optional<std::string>> members{
        {"keyboards/keyboard_list.txt.xxx", "*QWERTY\n"},
        {"keyboards/keyboard-Android-QWERTY.txt.xxx", pack::kTinyPackQWERTYLayout},
        {"keyboards/keyboard-Android-common.txt.xxx", "#accents\n"},
        {"engine/settings.json.xxx", std::nullopt},
    };
    bool wordGraph = true;
    bool contextFiles = true;
};

// Writes the pack below dir and returns its path.
std::string writeFacadePack(const TempDir& dir, const FacadePack& pack,
                            const std::string& name = "pack.jet");

// A facade over a simulated host that echoes selection changes after each
// input event, as a host does.
class FacadeFixture {
public:
    FacadeFixture();

    // Loads the pack and applies the settings the keyboard applies after a
    // load, then starts a typing session in an empty field.
    void load(const std::string& packPath);
    void event(const std::function<void()>& input);
    // Taps each letter at its key centre, plus offset.
    void tapLetters(const std::string& letters, CGPoint offset = {0, 0});
    void typeWord(const std::string& letters, CGPoint offset = {0, 0});
    void space() {
        event([&] { api.space(1.0f); });
    }
    // A symbol from the symbols page, as the keyboard sends it.
    void symbol(const std::string& text);

    // The oracle: the host's text and cursor are the engine's, batch edits
    // are balanced and never nested, and the text-block cursor holds.
    ::testing::AssertionResult consistent();
    std::string text() const { return host.text().utf8String(); }

    SimulatedHost host;
    VantleAPI api;
};

} // namespace vantle::test
