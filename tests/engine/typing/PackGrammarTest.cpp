// The grammar a pack's settings bring judges punctuation by the pack's own
// list, not by the engine's built-in one.

#include <gtest/gtest.h>

#include "FacadeTestSupport.h"

namespace vantle::test {
namespace {

// "(" takes a space before it only after a punctuation mark of the
// language's list; "%" is on no built-in list.
std::string settingsWithPunctuation(const std::string& list) {
    return R"({"punctuations": )" + list + R"(,
      "actionFactory": [{"name": "spaceBefore",
          "action": {"type": "InsertAction", "target": " ", "direction": "Backward"}}],
      "nodeFactory": [],
      "grammar": [{"tokens": ["("], "node": {"test": "IsPunctuationBefore",
          "answer": {"preAction": {"action": {"namedAction": "spaceBefore"}}},
          "ifFalse": {"node": {"test": "TerminalCondition"}}}}],
      "grammarCommunication": {"channels": []}})";
}

TEST(PackGrammar, PunctuationTestsReadThePacksList) {
    struct Case {
        const char* list;
        const char* text;
    };
    for (const Case& c : {Case{R"(["(", "%"])", "Hello% ("}, Case{R"(["(", ","])", "Hello%("}}) {
        TempDir dir;
        FacadePack pack;
        pack.members["engine/settings.json.xxx"] = settingsWithPunctuation(c.list);
        FacadeFixture f;
        f.load(writeFacadePack(dir, pack));
        f.tapLetters("hello");
        f.symbol("%");
        f.symbol("(");
        EXPECT_EQ(f.text(), c.text) << "punctuation " << c.list;
        EXPECT_TRUE(f.consistent());
    }
}

} // namespace
} // namespace vantle::test
