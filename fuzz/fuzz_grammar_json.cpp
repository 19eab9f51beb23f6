// Arbitrary bytes as the grammar settings of a language pack: building may
// fail only with an engine exception, and whatever builds must rewrite any
// text without failing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <json/value.h>

#include "JsonActionFactory.h"
#include "JsonConditionalNodeFactory.h"
#include "TokenCommunicator.h"
#include "TokenGrammar.h"
#include "VNException.h"
#include "VNJsonReader.h"
#include "VNLanguageData.h"

namespace {

const char* const texts[][2] = {
    {"", ""},      {"Hello ", ""},     {"Hello ", " world"},
    {"word", "("}, {"line\n  ", "\t"}, {"e\xCC\x81 \"", "!? \xF0\x9F\x98\x8A"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Read as the engine reads a pack's settings.
    Json::Value settings;
    if (!VNJsonReader::parse({reinterpret_cast<const char*>(data), size}, settings)) return 0;
    if (!settings.isObject()) return 0;

    VNLanguageData language;
    try {
        TextProc::JsonActionFactory actions;
        TextProc::JsonConditionalNodeFactory nodes;
        actions.parse(settings["actionFactory"]);
        nodes.setActionFactory(&actions);
        nodes.setLanguageData(&language);
        nodes.parse(settings["nodeFactory"]);
        auto communicator = TextProc::TokenCommunicator::makeFromJson(
            settings["grammarCommunication"], &nodes, &actions);
        auto grammars = TextProc::TokenGrammar::makeFromJson(settings["grammar"], &nodes, &actions);
        for (auto& entry : grammars)
            entry.second.setComm(communicator);

        for (int round = 0; round < 2; ++round) {
            for (const auto& [token, grammar] : grammars) {
                for (const auto& text : texts) {
                    auto result = grammar.apply(text[0], text[1]);
                    // Round the rewritten phrase through the grammar again, as
                    // typing the next mark does.
                    grammar.apply(result.before + result.token, result.after);
                }
                communicator->markDeleted(token);
            }
        }
    } catch (const Vantle::Exception&) {
        // Refused settings: the keyboard keeps its built-in rules.
    }
    return 0;
}
