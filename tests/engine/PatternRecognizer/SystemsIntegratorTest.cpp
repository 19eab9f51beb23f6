/*
 * Tests the layer that turns search results into the final candidate list, first alone and then
 * joined to a real keyboard, word graph and search. The plain fixture feeds ready-made words to
 * the ordering step and checks the limit of twenty, the demotion of secondary words and the
 * special place of a typed "on" or "mr". The wired fixture loads enciphered layout files, links
 * the search and sends whole requests through it. The user's word graph is reached through a
 * shared manager and not through the fixture.
 */
#include <gtest/gtest.h>

#include "SystemsIntegrator.h"
#include "TapSimulator.h"
#include "TinyRecognition.h"
#include "VNAsyncDawgManager.h"
#include "VNException.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNTapsToWords.h"

namespace {

using namespace vantle::test;

constexpr int kEnglishUS = 13;
constexpr int kFrench = 22;

// Sets the text alone and leaves the other fields at their defaults, so the position in the list
// is what ranks a word in these tests.
std::vector<VNFoundWord> found(const std::vector<std::string>& words) {
    std::vector<VNFoundWord> out;
    for (const std::string& w : words)
        out.emplace_back().word = w;
    return out;
}

std::vector<std::string> texts(const std::vector<VNUnicodeString>& words) {
    std::vector<std::string> out;
    for (const VNUnicodeString& w : words)
        out.push_back(w.utf8String());
    return out;
}

class Integrator : public ::testing::Test {
protected:
    // Runs after the members are built, so the integrator already exists when the language is set.
    Integrator() { data.languageIndex = kEnglishUS; }

    // The pack's secondary user words.
    void secondaryWords(const std::vector<std::string>& words) {
        integrator.initSecondaryUserWords(writeEncipheredLines(dir, "secondary.txt.xxx", words));
    }

    // Passes the words through the ordering step alone, with no search or keyboard. The list is
    // copied first because the step takes one it can change.
    std::vector<std::string> order(const std::vector<std::string>& words, const char* typed = "") {
        std::vector<VNFoundWord> f = found(words);
        return texts(integrator.orderCandidates(f, typed));
    }

    TempDir dir;
    // Declared before the integrator, which is built from it. The integrator sees later changes to
    // it, and the blind mode tests rely on that when they switch the language.
    VNLanguageData data;
    SystemsIntegrator integrator{data};
};

TEST_F(Integrator, ReturnsAtMostTwentyWords) {
    // The counts lie on both sides of the limit and include the empty list.
    for (size_t count : {0, 1, 8, 20, 21, 25}) {
        std::vector<std::string> words;
        for (size_t i = 0; i < count; ++i)
            words.push_back("w" + std::to_string(i));
        std::vector<std::string> result = order(words);
        ASSERT_EQ(result.size(), std::min<size_t>(count, 20)) << count;
        // What remains must be the front of the input in its order: of 25 words, w0 to w19 are
        // kept.
        EXPECT_TRUE(std::equal(result.begin(), result.end(), words.begin()));
    }
}

struct SlangCase {
    const char* name;
    std::vector<std::string> userWords; // added to the user's graph
    std::vector<std::string> search;
    std::vector<std::string> result;
};

class SlangDemotion : public Integrator, public ::testing::WithParamInterface<SlangCase> {};

// When the first word is a secondary one, the first ordinary word moves to the front and the words
// it passes shift down by one: lol, omg, low, log becomes low, lol, omg, log. A secondary word
// that the user's graph holds counts as ordinary.
TEST_P(SlangDemotion, TopSecondaryWordGivesWayToTheNextOrdinaryWord) {
    const SlangCase& c = GetParam();
    secondaryWords({"brb", "lol", "omg"});
    // The words go into the user's graph, which lives in the shared manager and not in this
    // fixture.
    VNAsyncDawgManager::shared().addWords(
        std::vector<VNUnicodeString>(c.userWords.begin(), c.userWords.end()));
    EXPECT_EQ(order(c.search), c.result);
}

// In "go brb" the second word alone is secondary, and that is enough to demote the pair. A list of
// nothing but secondary words has none to promote and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, SlangDemotion,
    ::testing::Values(SlangCase{"SecondaryFirst", {}, {"lol", "low", "log"}, {"low", "lol", "log"}},
                      SlangCase{"SkipsFurtherSlang",
                                {},
                                {"lol", "omg", "low", "log"},
                                {"low", "lol", "omg", "log"}},
                      SlangCase{"AdoptedByTheUser", {"lol"}, {"lol", "low"}, {"lol", "low"}},
                      SlangCase{"SecondWordOfTwo", {}, {"go brb", "gob"}, {"gob", "go brb"}},
                      SlangCase{"AllSlang", {}, {"lol", "omg"}, {"lol", "omg"}},
                      SlangCase{"OrdinaryFirst", {}, {"low", "lol"}, {"low", "lol"}},
                      SlangCase{"SingleWord", {}, {"lol"}, {"lol"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlindCase {
    const char* name;
    int language;
    bool blind;
    const char* typed;
    std::vector<std::string> search;
    std::vector<std::string> result;
};

class BlindMode : public Integrator, public ::testing::WithParamInterface<BlindCase> {};

// A typed "on" or "mr" brings its match to the front whatever the case of the letters, in English
// and with blind mode off. The match trades places with the first word: me, mt, my, Mr. becomes
// Mr., mt, my, me. It also shows that "mr" matches "Mr." with its full stop.
TEST_P(BlindMode, TypedOnOrMrStaysFirstInEnglishWhenNotBlind) {
    const BlindCase& c = GetParam();
    // The language goes first, then the switch, so the switch is set with the case's language
    // already in place.
    data.languageIndex = c.language;
    integrator.setBlindMode(c.blind);
    EXPECT_EQ(order(c.search, c.typed), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlindMode,
    ::testing::Values(
        BlindCase{"On", kEnglishUS, false, "on", {"in", "On", "one"}, {"On", "in", "one"}},
        BlindCase{"OnUpperTyped", kEnglishUS, false, "ON", {"in", "on"}, {"on", "in"}},
        BlindCase{"OnBlind", kEnglishUS, true, "on", {"in", "On", "one"}, {"in", "On", "one"}},
        BlindCase{"OnFrench", kFrench, false, "on", {"in", "On", "one"}, {"in", "On", "one"}},
        BlindCase{
            "Mr", kEnglishUS, false, "mr", {"me", "mt", "my", "Mr."}, {"Mr.", "mt", "my", "me"}},
        BlindCase{"NotTyped", kEnglishUS, false, "in", {"in", "on"}, {"in", "on"}},
        BlindCase{"NoMatch", kEnglishUS, false, "on", {"in", "one"}, {"in", "one"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two words are there with English and blind mode off. Turning blind mode on, or changing to
// French, empties the list.
TEST_F(Integrator, BlindModeWordsFollowTheLanguageAndTheSwitch) {
    integrator.setBlindMode(false);
    EXPECT_EQ(texts(integrator.getBlindModeWords()), (std::vector<std::string>{"on", "mr"}));
    integrator.setBlindMode(true);
    EXPECT_TRUE(integrator.getBlindModeWords().empty());
    data.languageIndex = kFrench;
    integrator.setBlindMode(false);
    EXPECT_TRUE(integrator.getBlindModeWords().empty());
}

// A null file and an empty one are both accepted and leave no words behind, and a proper file can
// still be loaded afterwards.
TEST_F(Integrator, MissingSecondaryWordFileLeavesTheListEmpty) {
    integrator.initSecondaryUserWords(nullptr);
    integrator.initSecondaryUserWords(writeFile(dir, "empty.txt.xxx", ""));
    EXPECT_FALSE(integrator.isSecondaryUserWord("lol"));
    secondaryWords({"lol", "brb"});
    EXPECT_TRUE(integrator.isSecondaryUserWord("lol"));
    EXPECT_TRUE(integrator.isSecondaryUserWord("brb"));
}

// The switch is remembered although there is no keyboard yet for it to act on, and setting it does
// not create one.
TEST_F(Integrator, AppleSymbolsBeforeAnyLayoutBuildNothing) {
    integrator.getUtilities().setUseAppleSymbols(true);
    EXPECT_TRUE(integrator.getUtilities().getUseAppleSymbols());
    EXPECT_EQ(integrator.getKeyboard(), nullptr);
}

// Without a linked search the request ends in an exception instead of a null dereference.
TEST_F(Integrator, RequestsNeedTheSearchLinked) {
    VNRequest request({{16, 36}}, "", "", "q", false);
    EXPECT_THROW(integrator.getCandidatesForRequest(request), Vantle::PlainException);
}

// The integrator over a real keyboard, graph and search, as the facade wires it.
class WiredIntegrator : public Integrator {
protected:
    // The order matters: the search needs the loaded keyboard, and the missing-taps switch is
    // forwarded to the search, so it comes after the linking. The final postload finds everything
    // in place.
    WiredIntegrator() {
        std::vector<std::string> layout, common;
        for (const VNUnicodeString& line : qwertyLayoutLines())
            layout.push_back(line.utf8String());
        // An accents line starts with the base letter and goes on with its accented forms, so é
        // takes the place of e on the keyboard.
        common = {"#accents", "eé"};
        std::shared_ptr<VNFile> layoutFile = writeEncipheredLines(dir, "layout.txt.xxx", layout);
        std::shared_ptr<VNFile> commonFile = writeEncipheredLines(dir, "common.txt.xxx", common);
        integrator.loadKeyboardData(layoutFile, commonFile);
        search = std::make_shared<VNTapsToWords>(integrator.getKeyboard(), data);
        search->getKeyTapRecognizer()->setDawgFile(
            makeWordGraph({"cat", "car", "in", "on", "one", "we", "were"}));
        // No n-gram files and no settings: the ranker is built with its defaults and has no
        // context data.
        std::array<std::shared_ptr<VNFile>, 3> noFiles;
        search->setNgramContextMaps(noFiles, Json::Value());
        // The integrator and its utilities each get their own link to the search; linking one does
        // not stand in for the other.
        integrator.setTapsToWords(search);
        integrator.getUtilities().setTapsToWords(search);
        integrator.setMissingTapsEnabled(true);
        integrator.postload();
    }

    // Makes taps for the letters, sends them as one request and returns the candidates in ranked
    // order.
    std::vector<std::string> request(const char* letters) {
        VNRequest r(TapSimulator(integrator.getKeyboard(), 1).taps(letters, 0).value(), "", "",
                    letters, false);
        return texts(integrator.getCandidatesForRequest(r));
    }

    std::shared_ptr<VNTapsToWords> search;
};

TEST_F(WiredIntegrator, LoadsTheKeyboardFromEncipheredLayoutFiles) {
    auto keyboard = integrator.getKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->getNearestPrimaryKeyForPoint({16, 36}, kVNKeyboardIDQWERTY).utf8String(),
              "q");
    // The common file's accents reach the letter page.
    EXPECT_EQ(keyboard->getPointForChar("é", kVNKeyboardIDQWERTY),
              keyboard->getPointForChar("e", kVNKeyboardIDQWERTY));
    // Nothing here has called setBlindMode, so this is the state that loading leaves for English.
    EXPECT_EQ(texts(integrator.getBlindModeWords()), (std::vector<std::string>{"on", "mr"}));
}

TEST_F(WiredIntegrator, TapsAtKeyCentresRankTheWordFirst) {
    for (const char* word : {"cat", "were", "one"}) {
        std::vector<std::string> result = request(word);
        ASSERT_FALSE(result.empty()) << word;
        EXPECT_EQ(result[0], word);
        EXPECT_LE(result.size(), SystemsIntegrator::kMaxCandidates);
    }
    // The words found by the last request stay readable after it has returned.
    EXPECT_FALSE(integrator.getFoundWords().empty());
}

// The type is 0 for a word in the main graph, 1 for one in the user's graph alone and 2 for one in
// neither. "cat" is in both and gives 0, so the main graph goes first. The second argument decides
// whether "Cat" may match "cat".
TEST_F(WiredIntegrator, DictionaryWordTypes) {
    VNAsyncDawgManager::shared().addWords({"zorp", "cat"});
    EXPECT_EQ(integrator.getUtilities().getDictionaryWordType("cat", false), 0);
    EXPECT_EQ(integrator.getUtilities().getDictionaryWordType("zorp", false), 1);
    EXPECT_EQ(integrator.getUtilities().getDictionaryWordType("blick", false), 2);
    EXPECT_EQ(integrator.getUtilities().getDictionaryWordType("Cat", true), 0);
    EXPECT_EQ(integrator.getUtilities().getDictionaryWordType("Cat", false), 2);
    EXPECT_TRUE(integrator.wordExists("zorp", true));
    EXPECT_FALSE(integrator.wordExists("blick", true));
}

// Each setter returns the state now in force, not the one before. The value is read back from the
// search's own recognizer to show that it got there.
TEST_F(WiredIntegrator, SwitchesForwardToTheSearch) {
    EXPECT_FALSE(integrator.setSpaceBreaksEnabled(false));
    EXPECT_FALSE(integrator.getSpaceBreaksEnabled());
    EXPECT_TRUE(integrator.setSpaceBreaksEnabled(true));
    EXPECT_TRUE(search->getKeyTapRecognizer()->getSpaceBreaksEnabled());
    // This was switched on by the fixture's constructor and is not disturbed by the other switch.
    EXPECT_TRUE(integrator.getMissingTapsEnabled());
}

} // namespace
