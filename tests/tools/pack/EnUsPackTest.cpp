// The US English pack that the build makes from data/en-US, read back
// through the engine's own readers.

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <memory>
#include <string>

#include "TempDir.h"
#include "VNDawg.h"
#include "VNFile.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNKeys.h"
#include "VNNGramContextMap.h"
#include "VNNGramContextMapFascade.h"
#include "VNResourceArchive.h"

namespace {

// Opens the built en-US archive once for the whole suite and checks it from the bottom up: raw
// members first, then the word graph, the keyboard, the settings and the context maps, and last a
// full decode of taps into words. The two static pointers are shared by the tests, which only read
// through them; keyboards, graphs and maps are built afresh inside each test. Binary members are
// fetched with member(), while the ".xxx" text members go through lines(), which supplies the pack
// key.
class EnUsPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // VANTLE_BUILD_RESOURCES has to be a quoted string macro, because the path is formed by
        // joining adjacent literals at compile time. The pack must already be built when the suite
        // starts.
        file_ = std::make_shared<VNFile>(
            VNUnicodeString(VANTLE_BUILD_RESOURCES "/resourceArchive-en-US.jet"));
        archive_ = std::make_shared<VNResourceArchive>(file_);
    }
    static void TearDownTestSuite() {
        // The statics would otherwise live until the program exits. The archive is let go before
        // the file it was made from.
        archive_.reset();
        file_.reset();
    }

    static std::shared_ptr<VNFile> member(const char* name) {
        return archive_->VNFileForFileName(name);
    }

    static std::vector<VNUnicodeString> lines(const char* name) {
        auto f = member(name);
        EXPECT_TRUE(f) << name;
        // ASSERT_* needs a function returning void, so a missing member is recorded with
        // EXPECT_TRUE and an empty list is returned. Callers that need content have to check for
        // an empty result themselves.
        return f ? f->getLines(true, false, kVNPackMemberKey) : std::vector<VNUnicodeString>{};
    }

    static inline std::shared_ptr<VNFile> file_;
    static inline std::shared_ptr<VNResourceArchive> archive_;
};

TEST_F(EnUsPack, IsTheUSEnglishPack) {
    EXPECT_EQ(archive_->getLanguageCode(), "en-US");
    EXPECT_EQ(archive_->getLanguage(), 13);
    EXPECT_EQ(archive_->getJetMajor(), 3);
}

TEST_F(EnUsPack, EveryMemberIsPresentAndReads) {
    // These four are text and are decoded line by line. The members in the second loop are binary,
    // so there only the presence of the member and the state of its stream are checked.
    for (const char* name : {"engine/settings.json.xxx", "keyboards/keyboard_list.txt.xxx",
                             "keyboards/keyboard-Android-QWERTY.txt.xxx",
                             "keyboards/keyboard-Android-common.txt.xxx"}) {
        SCOPED_TRACE(name);
        const auto text = lines(name);
        ASSERT_FALSE(text.empty());
        for (const auto& line : text)
            EXPECT_EQ(line.utf8String().find('\r'), std::string::npos);
    }
    for (const char* name : {"wordlists/wordlist-master-ASCII.dawg", "context/file1.idx",
                             "context/file2.idx", "context/file3.idx"}) {
        auto f = member(name);
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(f->good()) << name;
    }
    // The leading star marks the default keyboard. The comparison is with the whole list, so a
    // second keyboard in the pack would fail here.
    EXPECT_EQ(lines("keyboards/keyboard_list.txt.xxx"), std::vector<VNUnicodeString>{"*QWERTY"});
}

TEST_F(EnUsPack, WordGraphIsValidAndKnowsItsWords) {
    const VNDawg graph(member("wordlists/wordlist-master-ASCII.dawg"));
    // Zero is the passing result of validate(), so this is a comparison and not a truth test.
    EXPECT_EQ(graph.validate(), 0);
    // A floor rather than an exact count lets the word list change a little without an edit here,
    // while a badly cut list still fails.
    EXPECT_GT(graph.nodeCount(), 80000u);
    // The second argument turns on lowering of the query. With false the match is exact, so
    // "Monday" is found here and "monday" is not found below. The null third argument means that
    // the stored spelling is not wanted.
    for (const char* word : {"the", "Monday", "don't", "Internet", "I", "I'm", "it's", "John",
                             "English", "king's", "world's"})
        EXPECT_TRUE(graph.contains(word, false, nullptr)) << word;
    // Capitalised words are stored capitalised: only a query is lowered.
    for (const char* word : {"teh", "monday", "internet", "i", "The"})
        EXPECT_FALSE(graph.contains(word, false, nullptr)) << word;
    // Rare forms that fit the taps of common words are left out: possessives
    // the prose never shows, short abbreviations, "yo".
    for (const char* word : {"bishop's", "shr", "rhet", "yo"})
        EXPECT_FALSE(graph.contains(word, true, nullptr)) << word;
    // With lowering on, "The" matches the entry "the", and the out parameter receives the spelling
    // held in the graph, not the one asked for.
    VNUnicodeString found;
    EXPECT_TRUE(graph.contains("The", true, &found));
    EXPECT_EQ(found, VNUnicodeString("the"));
}

TEST_F(EnUsPack, LetterPagesHaveTheirKeysWhereTheRowsPutThem) {
    VNKeyboard keyboard;
    keyboard.reset();
    // The layout and the accents come from two members, and the second setData() must add to the
    // first: the checks below need both the letter rows and the accented letters.
    keyboard.setData(lines("keyboards/keyboard-Android-QWERTY.txt.xxx"));
    keyboard.setData(lines("keyboards/keyboard-Android-common.txt.xxx"));
    keyboard.initialize();
    // Rows "qwertyuiop 10 0", "asdfghjkl 9 0", "zxcvbnm 9 1" over 320 x 216.
    const struct {
        const char* keys;
        // widths is the number of keys that would fill the 320 wide row, and offset is how many of
        // those widths stay empty before the first key.
        double widths, offset;
    } rows[] = {{"qwertyuiop", 10, 0}, {"asdfghjkl", 9, 0}, {"zxcvbnm", 9, 1}};
    for (VNKeyboardID id : {kVNKeyboardIDLetters, kVNKeyboardIDQWERTY, kVNKeyboardIDEmail}) {
        SCOPED_TRACE(id);
        const auto keys = keyboard.getPointToCharVectorMapForKeyboard(id);
        // The rows hold 10 + 9 + 7 = 26 letters. Accented letters have points too, as the last
        // check shows, but must not appear as entries in this map.
        EXPECT_EQ(keys.size(), 26u);
        for (int r = 0; r < 3; ++r) {
            const double w = 320 / rows[r].widths;
            for (int k = 0; rows[r].keys[k]; ++k) {
                const CGPoint p = keyboard.getPointForChar(std::string(1, rows[r].keys[k]), id);
                // A centre lies half a key past the key's left edge. For "q" that is 32 / 2 = 16;
                // for "z", with keys of about 35.56 and an offset of 1, it is 17.78 + 35.56 =
                // 53.33.
                EXPECT_NEAR(p.x, w / 2 + (rows[r].offset + k) * w, 1e-3) << rows[r].keys[k];
                // Three rows share a height of 216, so each is 72 high and the centres fall at 36,
                // 108 and 180.
                EXPECT_NEAR(p.y, 36 + 72 * r, 1e-3) << rows[r].keys[k];
            }
        }
    }
    // Accented letters sit on their base letter's key.
    EXPECT_EQ(keyboard.getPointForChar("é", kVNKeyboardIDQWERTY).x,
              keyboard.getPointForChar("e", kVNKeyboardIDQWERTY).x);
}

TEST_F(EnUsPack, SettingsParseOnOneLineWithTheFullStopFirst) {
    EXPECT_EQ(lines("engine/settings.json.xxx").size(), 1u);
    Json::Value settings;
    ASSERT_TRUE(VNResourceArchive::parseJson(*archive_, "engine/settings.json.xxx", settings));
    ASSERT_TRUE(settings["punctuations"].isArray());
    // The order of this array matters, since its first entry is what a swipe types.
    EXPECT_EQ(settings["punctuations"][0].asString(), ".");
    // Neither an apostrophe nor a hyphen may be listed as punctuation; the word graph holds words
    // such as "don't" with the apostrophe as part of the word.
    for (const auto& p : settings["punctuations"]) {
        EXPECT_NE(p.asString(), "'");
        EXPECT_NE(p.asString(), "-");
    }
    EXPECT_EQ(settings["ranker"]["type"].asString(), "LinearWeight");
    // The grammar is the rule set the grammar's own tests check.
    Json::Value fixture;
    std::string errors;
    const std::string text = vantle::test::readFile(VANTLE_TEST_FIXTURES "/grammar/en-US.json");
    // newCharReader() hands over a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &fixture, &errors)) << errors;
    for (const char* key : {"actionFactory", "nodeFactory", "grammar", "grammarCommunication"})
        EXPECT_EQ(settings[key], fixture[key]) << key;
}

TEST_F(EnUsPack, ContextFilesAnswerForCommonPhrases) {
    // The number in the file name is the number of words in the phrase: single words in file1,
    // pairs in file2 and triples in file3.
    const struct {
        const char* file;
        const char* phrase;
    } cases[] = {{"context/file1.idx", "the"},
                 {"context/file1.idx", "Monday"},
                 {"context/file2.idx", "of the"},
                 {"context/file3.idx", "one of the"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        auto map = std::make_shared<VNNGrams::VNNGramContextMap>();
        map->load(member(c.file));
        VNNGramContextMapFascade facade(map);
        EXPECT_GT(facade.uniqueGrams(), 0u);
        EXPECT_GT(facade.frequency(VNUnicodeString(c.phrase)), 0u);
        // A phrase that is not in the map has to answer 0. Without this check, a map that gave
        // every query a positive count would pass.
        EXPECT_EQ(facade.frequency(VNUnicodeString("teh")), 0u);
    }
}

TEST_F(EnUsPack, TapsOnTheKeysDecodeToThePacksWords) {
    // The recognizer and the loop below use this same keyboard, so the taps are taken from the
    // very layout that decodes them.
    auto keyboard = std::make_shared<VNKeyboard>();
    keyboard->reset();
    keyboard->setData(lines("keyboards/keyboard-Android-QWERTY.txt.xxx"));
    keyboard->setData(lines("keyboards/keyboard-Android-common.txt.xxx"));
    keyboard->initialize();
    VNKeyTapRecognizer recognizer(keyboard);
    recognizer.setDawgFile(
        std::make_shared<const VNDawg>(member("wordlists/wordlist-master-ASCII.dawg")));
    // Letters tapped at their key centres, in lower case and without the
    // apostrophe, which has no key on the letter page.
    const struct {
        const char* taps;
        const char* word;
    } cases[] = {{"the", "the"},           {"hello", "hello"}, {"monday", "Monday"},
                 {"internet", "Internet"}, {"dont", "don't"},  {"im", "I'm"},
                 {"english", "English"}};
    for (const auto& c : cases) {
        std::vector<CGPoint> points;
        for (const char* t = c.taps; *t; ++t)
            points.push_back(keyboard->getPointForChar(std::string(1, *t), kVNKeyboardIDQWERTY));
        std::vector<VNFoundWord> found;
        recognizer.findBestWordForTaps(points.data(), points.size(), found, 20, 1000.0f);
        std::vector<std::string> best;
        // No previous words are given here, so the expected word only has to be among the first
        // three. The size test covers shorter result lists.
        for (size_t i = 0; i < found.size() && i < 3; ++i)
            best.push_back(found[i].word.utf8String());
        EXPECT_NE(std::find(best.begin(), best.end(), c.word), best.end())
            << c.taps << " gave " << testing::PrintToString(best);
    }
}

} // namespace
