// The language model is what separates words whose taps fit equally well:
// the same ambiguous taps must rank different words first after different
// previous words. Runs the whole recognition path over a tiny language pack
// (layout, word graph, context files, settings), wired as a language load
// wires it.

#include <gtest/gtest.h>

#include "ContextMapBuilder.h"
#include "PackWriter.h"
#include "SystemsIntegrator.h"
#include "TinyRecognition.h"
#include "VNDawg.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNResourceArchive.h"
#include "VNTapsToWords.h"

namespace {

using namespace vantle::test;

// Builds a seven-word language pack in memory, writes it to a temporary folder, and loads it
// through the archive into a VNTapsToWords search and a SystemsIntegrator. The fixture then
// prepares one fixed set of three taps, and the tests vary only the previous words passed with
// them. Most of them go through rankAfter(), which calls the search directly; one sends requests
// through the integrator to show that the context survives that route as well. The counts in
// tinyPack() are what make the expected winners come out, so they and the tests have to change
// together.
const std::vector<std::string> kWords = {"a", "the", "bar", "bat", "wooden", "sports", "cat"};

std::string joinLines(const std::vector<VNUnicodeString>& lines) {
    std::string text;
    for (const VNUnicodeString& line : lines)
        text += line.utf8String() + "\n";
    return text;
}

std::string tinyPack() {
    vantle::pack::NGramCounts counts;
    // "bar" and "bat" have the same count, 20, so single-word frequency cannot prefer one of them.
    counts.unigrams = {{"a", 40},      {"the", 60},    {"bar", 20}, {"bat", 20},
                       {"wooden", 10}, {"sports", 10}, {"cat", 5}};
    // After "a" the two words tie again at 1. Only "wooden bat" and "sports bar", at 8 each, pull
    // them apart.
    counts.bigrams = {{"a wooden", 6}, {"the sports", 6}, {"wooden bat", 8}, {"sports bar", 8},
                      {"the cat", 4},  {"a bar", 1},      {"a bat", 1}};
    // Just two triples exist. A context such as "sports wooden" has none, so its ranking has to
    // come from the pairs.
    counts.trigrams = {{"a wooden bat", 5}, {"the sports bar", 5}};
    vantle::pack::ContextMapFiles maps = vantle::pack::buildContextMapFiles(counts);

    vantle::pack::PackWriter pack;
    pack.setInfo("0000000", "en-US");
    pack.addMember("keyboards/keyboard-Android-common.txt.xxx", "#accents\neé\n");
    pack.addMember("keyboards/keyboard-Android-QWERTY.txt.xxx", joinLines(qwertyLayoutLines()));
    pack.addWordGraph("wordlists/wordlist-master-ASCII.dawg", kWords);
    pack.addMember("engine/wordlist-user-secondary.txt.xxx", "brb\n");
    // The context files go in exactly as the builder made them, through addRawMember(), unlike the
    // ".xxx" text members.
    pack.addRawMember("context/file1.idx", maps.file1);
    pack.addRawMember("context/file2.idx", maps.file2);
    pack.addRawMember("context/file3.idx", maps.file3);
    // The space break switch is the string "true" and not a JSON boolean, while the threshold is a
    // number. The last test reads both back.
    pack.addMember("engine/settings.json.xxx",
                   R"({"spellingCorrection": {"enableSpacebreak": "true"},
                       "ranker": {"type": "LinearWeight"},
                       "backoffThreshold": {"singleWord": 50}})");
    return pack.bytes();
}

// gtest makes a new fixture object for each test, so every test loads its own pack and no ranking
// state carries over. The constructor follows a fixed order: keyboard data first, because the
// search is built on the integrator's keyboard; then the word graph, settings and context maps;
// then the finished search is handed to the integrator; and postload() last.
class LanguageModelRanking : public ::testing::Test {
protected:
    LanguageModelRanking() {
        archive = std::make_shared<VNResourceArchive>(writeFile(dir, "tiny.jet", tinyPack()));
        data.languageIndex = archive->getLanguage();
        auto layout = archive->VNFileForFileName("keyboards/keyboard-Android-QWERTY.txt.xxx");
        auto common = archive->VNFileForFileName("keyboards/keyboard-Android-common.txt.xxx");
        integrator.loadKeyboardData(layout, common);

        search = std::make_shared<VNTapsToWords>(integrator.getKeyboard(), data);
        search->getKeyTapRecognizer()->setDawgFile(std::make_shared<const VNDawg>(
            archive->VNFileForFileName("wordlists/wordlist-master-ASCII.dawg")));
        integrator.initSecondaryUserWords(
            archive->VNFileForFileName("engine/wordlist-user-secondary.txt.xxx"));
        // The position in the array gives the phrase length: index 0 is for single words, 1 for
        // pairs and 2 for triples.
        std::array<std::shared_ptr<VNFile>, 3> files{
            archive->VNFileForFileName("context/file1.idx"),
            archive->VNFileForFileName("context/file2.idx"),
            archive->VNFileForFileName("context/file3.idx")};
        Json::Value settings;
        // ASSERT_* cannot be used in a constructor, so a parse failure is recorded and the set-up
        // goes on.
        EXPECT_TRUE(VNResourceArchive::parseJson(*archive, "engine/settings.json.xxx", settings));
        search->setSpellingOptions(settings);
        search->setNgramContextMaps(files, settings);
        integrator.setTapsToWords(search);
        // The integrator and its utilities object are each given the search, and both must get the
        // same one.
        integrator.getUtilities().setTapsToWords(search);
        integrator.setMissingTapsEnabled(true);
        integrator.postload();

        // "b", "a", then a tap exactly between the keys of "r" and "t": the
        // shape fits "bar" and "bat" equally.
        const VNKeyboard& keyboard = *integrator.getKeyboard();
        CGPoint r = keyboard.getPointForChar("r", kVNKeyboardIDQWERTY);
        CGPoint t = keyboard.getPointForChar("t", kVNKeyboardIDQWERTY);
        taps = {keyboard.getPointForChar("b", kVNKeyboardIDQWERTY),
                keyboard.getPointForChar("a", kVNKeyboardIDQWERTY),
                {(r.x + t.x) / 2, (r.y + t.y) / 2}};
    }

    // The ranked words after the two previous words (null: none).
    std::vector<std::string> rankAfter(const char* previous1, const char* previous2) {
        std::vector<VNFoundWord> out;
        // The strings are named locals because the search takes pointers to them, which must stay
        // valid during the call. A missing word is passed on as a null pointer, not as an empty
        // string.
        const VNUnicodeString p1 = previous1 ? previous1 : "", p2 = previous2 ? previous2 : "";
        search->findBestWordForTaps(taps.data(), taps.size(), out, previous1 ? &p1 : nullptr,
                                    previous2 ? &p2 : nullptr, nullptr);
        std::vector<std::string> words;
        for (const VNFoundWord& f : out)
            words.push_back(f.word.utf8String());
        return words;
    }

    // Members are built from top to bottom and destroyed in reverse. The integrator is initialised
    // from data, so data must stand above it, and dir stands first so that it outlives the archive
    // opened from a file inside it.
    TempDir dir;
    std::shared_ptr<VNResourceArchive> archive;
    VNLanguageData data;
    SystemsIntegrator integrator{data};
    std::shared_ptr<VNTapsToWords> search;
    std::vector<CGPoint> taps;
};

TEST_F(LanguageModelRanking, PreviousWordsDecideBetweenEquallyFittingWords) {
    std::vector<std::string> afterWooden = rankAfter("a", "wooden");
    std::vector<std::string> afterSports = rankAfter("the", "sports");
    // Two results are required so that there was a choice to rank, and so that reading index 0
    // below is valid.
    ASSERT_GE(afterWooden.size(), 2u);
    ASSERT_GE(afterSports.size(), 2u);
    EXPECT_EQ(afterWooden[0], "bat");
    EXPECT_EQ(afterSports[0], "bar");
}

TEST_F(LanguageModelRanking, TheSecondPreviousWordIsTheNearerOne) {
    // The words are crossed on purpose. With "wooden" nearer, the pair "wooden bat" decides; if
    // the two arguments were swapped on the way, "sports bar" would win and both lines would fail.
    EXPECT_EQ(rankAfter("sports", "wooden")[0], "bat");
    EXPECT_EQ(rankAfter("wooden", "sports")[0], "bar");
}

TEST_F(LanguageModelRanking, ASentenceEndCutsTheContext) {
    // With a full stop as the nearer word, even "wooden" before it must have no effect, so the
    // whole ranking equals the one without context. On the next line the "!" is the farther word,
    // and "sports" after it still counts.
    EXPECT_EQ(rankAfter("wooden", "."), rankAfter(nullptr, nullptr));
    EXPECT_EQ(rankAfter("!", "sports")[0], "bar");
}

TEST_F(LanguageModelRanking, TheIntegratorPassesTheRequestsContext) {
    VNRequest wooden(taps, "a", "wooden", "bat", false);
    VNRequest sports(taps, "the", "sports", "bar", false);
    // at(0) throws on an empty candidate list, so a request without results fails the test cleanly
    // instead of reading past the end.
    EXPECT_EQ(integrator.getCandidatesForRequest(wooden).at(0).utf8String(), "bat");
    EXPECT_EQ(integrator.getCandidatesForRequest(sports).at(0).utf8String(), "bar");
}

TEST_F(LanguageModelRanking, ThePacksSettingsReachTheSearch) {
    EXPECT_EQ(search->getSingleWordBackoffThreshold(), 50.0);
    EXPECT_TRUE(integrator.getSpaceBreaksEnabled());
    EXPECT_TRUE(integrator.isSecondaryUserWord("brb"));
    EXPECT_EQ(integrator.getBlindModeWords().size(), 2u); // en-US
}

} // namespace
