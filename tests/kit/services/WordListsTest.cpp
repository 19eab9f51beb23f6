/*
 * Drives VNDictionaryManager against property lists in the shared folder and checks its answers,
 * the files it leaves and the calls it makes to the engine. A recording engine turns those calls
 * into text, while the fixture's stored() and store() read and write the lists without going
 * through the manager. For the cross-process cases, peer() runs a second program in the keyboard
 * or container role and returns what it printed. A test that looks at engine calls must attach the
 * engine before the load or import it checks.
 */
#include "ServicesTestSupport.h"

#include <NotificationCenter.h>
#include <PropertyList.h>
#include <Subprocess.h>
#include <VNDictionaryManager.h>
#include <VantleFileManager.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vantle {
namespace {

class RecordingEngine : public VNDictionaryEngine {
public:
    // One line per call, in call order, so a test can check both how many calls were made and
    // which came first.
    std::vector<std::string> calls;
    void addWordsToDictionary(const Dictionary& words) override {
        calls.push_back(line("add", words));
    }
    void removeWordsFromDictionary(const Dictionary& words) override {
        calls.push_back(line("remove", words));
    }

private:
    // Gives the verb followed by the keys and drops the values; an empty dictionary yields the
    // verb alone. The expected strings list words in sorted order, so they depend on the order in
    // which Dictionary iterates.
    static std::string line(const char* what, const Dictionary& words) {
        std::string out = what;
        for (const auto& entry : words)
            out += " " + entry.first;
        return out;
    }
};

// Builds the word-to-integer form that imports take. The user's own list is stored differently, as
// strings such as "hello\t10000.0".
Dictionary counts(std::initializer_list<std::pair<const char*, int>> entries) {
    Dictionary out;
    for (const auto& [word, count] : entries)
        out.emplace(word, Value(count));
    return out;
}

class WordListsTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        shared = VantleFileManager::sharedInstance().directoryURL();
    }

    // Answers nullopt when the file can't be read or its root is not a dictionary. A stored empty
    // dictionary is still a value, which lets the reset tests tell "emptied" from "absent".
    std::optional<Dictionary> stored(const char* name) const {
        std::optional<Value> value = plist::readFile(shared / name);
        if (!value || !value->dictionary()) return std::nullopt;
        return *value->dictionary();
    }
    // writeFile returns an error on failure, so false means success. ASSERT_FALSE needs a function
    // returning void, and a failure leaves only this helper, not the calling test.
    void store(const char* name, const Dictionary& words) const {
        ASSERT_FALSE(plist::writeFile(Value(words), shared / name));
    }
    // Runs the peer to its end and returns its output lines. The output is drained before wait(),
    // so a child can't stall on a full pipe. The peer exits with 1 for a failed edit and 2 for a
    // command it doesn't know, and either fails the test.
    std::vector<std::string> peer(std::vector<std::string> arguments) const {
        test::Subprocess child(VANTLE_WORDLISTS_PEER, arguments);
        std::vector<std::string> lines;
        while (std::optional<std::string> line = child.readLine())
            lines.push_back(*line);
        EXPECT_EQ(child.wait(), 0);
        return lines;
    }

    std::filesystem::path shared;
    RecordingEngine engine;
};

TEST_F(WordListsTest, LoadingRenamesLegacyKeysAndGivesTheEngineEveryList) {
    store(VANTLE_INTERNAL_DICTIONARY_FILE,
          {{"VN_WORD_hello", Value("hello\t10000.0")}, {"world", Value("world\t10000.0")}});
    store(VANTLE_EXTERNAL_TWITTER_FILE, counts({{"tweet", 4}}));
    // A list that can't be parsed must add nothing and must not keep the other lists from loading.
    std::ofstream(shared / VANTLE_EXTERNAL_GMAIL_FILE) << "not a property list";

    VNDictionaryManager words;
    words.setApiManager(&engine);
    words.loadDictionary();
    // The user's list and the imported one reach the engine merged into a single add call, with
    // the old key prefix already gone.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"add hello tweet world"});
    // Only the user's own words count here; "tweet" comes from an imported list and stays out.
    EXPECT_EQ(words.dictionaryWords(), (std::vector<std::string>{"hello", "world"}));
    EXPECT_TRUE(stored(VANTLE_INTERNAL_DICTIONARY_FILE)->contains("VN_WORD_hello"))
        << "the renaming waits for the next edit";

    EXPECT_TRUE(words.addWordToDisk("again"));
    // The edit writes the whole list back, so the renamed key reaches the disk together with the
    // new word.
    EXPECT_EQ(*stored(VANTLE_INTERNAL_DICTIONARY_FILE),
              (Dictionary{{"again", Value("again\t10000.0")},
                          {"hello", Value("hello\t10000.0")},
                          {"world", Value("world\t10000.0")}}));
}

TEST_F(WordListsTest, EditsAnswerWhetherTheyChangedAnythingAndLeaveTheFileAloneOtherwise) {
    VNDictionaryManager words;
    EXPECT_TRUE(words.addWordToDisk("Zebra"));
    EXPECT_TRUE(words.addWordToDisk("apple"));
    struct stat before {};
    ASSERT_EQ(::stat((shared / VANTLE_INTERNAL_DICTIONARY_FILE).c_str(), &before), 0);

    EXPECT_FALSE(words.addWordToDisk("apple"));
    EXPECT_FALSE(words.removeWordFromDisk("missing"));
    struct stat after {};
    ASSERT_EQ(::stat((shared / VANTLE_INTERNAL_DICTIONARY_FILE).c_str(), &after), 0);
    // A write that replaces the file gives the path a new inode, so equal numbers mean that
    // neither refused edit replaced it.
    EXPECT_EQ(before.st_ino, after.st_ino) << "no rewrite when nothing changed";

    // The order ignores case: by plain byte values "Zebra" would come before "apple". Lookup,
    // checked next, does respect case.
    EXPECT_EQ(words.dictionaryWords(), (std::vector<std::string>{"apple", "Zebra"}));
    EXPECT_TRUE(words.containsWord("Zebra"));
    EXPECT_FALSE(words.containsWord("zebra"));
    // The trailing space is dropped before the word is stored.
    EXPECT_TRUE(words.addWordFromContainer("pear "));
    EXPECT_TRUE(words.containsWord("pear"));
    EXPECT_TRUE(words.removeWordFromDisk("Zebra"));
    // Zebra, apple and pear were added and Zebra removed, which leaves two.
    EXPECT_EQ(stored(VANTLE_INTERNAL_DICTIONARY_FILE)->size(), 2u);
}

TEST_F(WordListsTest, AnEditReReadsTheFileSoAnotherProcessesWordsSurvive) {
    VNDictionaryManager words;
    words.addWordToDisk("mine");
    // The other deliverable adds a word after this one read the list.
    Dictionary changed = *stored(VANTLE_INTERNAL_DICTIONARY_FILE);
    changed.emplace("theirs", Value("theirs\t10000.0"));
    // Written behind the manager's back, so its copy in memory still holds only "mine".
    store(VANTLE_INTERNAL_DICTIONARY_FILE, changed);

    EXPECT_TRUE(words.addWordToDisk("more"));
    // The three are "mine", "theirs" and "more". Writing out the copy in memory would have lost
    // "theirs" and left two.
    EXPECT_EQ(stored(VANTLE_INTERNAL_DICTIONARY_FILE)->size(), 3u);
    EXPECT_TRUE(words.containsWord("theirs"));
}

TEST_F(WordListsTest, AnUnreadableListIsNeverWrittenOver) {
    std::ofstream(shared / VANTLE_INTERNAL_DICTIONARY_FILE) << "<plist><dict><key>half";
    VNDictionaryManager words;
    // True tells that the word was new to the list, not that it reached the disk.
    EXPECT_TRUE(words.addWordToDisk("word"));
    EXPECT_TRUE(words.containsWord("word")) << "the change stays in memory";
    std::ifstream file(shared / VANTLE_INTERNAL_DICTIONARY_FILE);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "<plist><dict><key>half");
}

TEST_F(WordListsTest, LearnedAndForgottenWordsAreSavedAndAnnounced) {
    std::vector<Value> announced;
    // The observer captures a local by reference and the center is shared by the whole process, so
    // it must be removed before this test returns.
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_DICTIONARY_didModifyNotification,
        [&](const Notification& n) { announced.push_back(n.userInfo); });
    VNDictionaryManager words;
    words.dictionaryModifiedWithWord("hello", true);
    words.dictionaryModifiedWithWord("hello", false);
    NotificationCenter::defaultCenter().removeObserver(this);
    // Each announcement carries one word, mapped to true when learned and false when forgotten.
    EXPECT_EQ(announced, (std::vector<Value>{Value(Dictionary{{"hello", Value(true)}}),
                                             Value(Dictionary{{"hello", Value(false)}})}));
    // Forgetting the last word leaves an empty dictionary in the file, not a missing file.
    EXPECT_TRUE(stored(VANTLE_INTERNAL_DICTIONARY_FILE)->empty());
}

TEST_F(WordListsTest, WithoutWriteAccessChangesStayInMemoryAndDeletedWordsStay) {
    // From here on the process acts as the keyboard extension, which may read the shared folder
    // but not write it.
    become(VANTLE_EXTENSION_BUNDLE_ID, AccessLevel::ReadOnly);
    VNDictionaryManager words;
    words.setApiManager(&engine);
    EXPECT_TRUE(words.addWordToDisk("offline"));
    EXPECT_TRUE(words.containsWord("offline"));
    // With nowhere to record the deletion the answer is false; the container with write access
    // gets true for the same call.
    EXPECT_FALSE(words.removeEngineWordFromContainer("nothing"));
    EXPECT_FALSE(words.saveDictionaryToDisk());
    EXPECT_FALSE(std::filesystem::exists(shared / VANTLE_DELETED_WORDS_FILE));
}

TEST_F(WordListsTest, SourcesChooseTheirFiles) {
    // The last row shows the fallback: an unknown source shares the Gmail file.
    const std::pair<const char*, const char*> cases[] = {
        {VANTLE_DATA_SOURCE_FACEBOOK, VANTLE_EXTERNAL_FACEBOOK_FILE},
        {VANTLE_DATA_SOURCE_TWITTER, VANTLE_EXTERNAL_TWITTER_FILE},
        {VANTLE_DATA_SOURCE_GMAIL, VANTLE_EXTERNAL_GMAIL_FILE},
        {"anything else", VANTLE_EXTERNAL_GMAIL_FILE},
    };
    VNDictionaryManager words;
    for (const auto& [source, file] : cases) {
        EXPECT_EQ(VNDictionaryManager::filenameForSource(source), file);
        EXPECT_TRUE(words.importingWordDictionary(counts({{"word", 1}}), source));
        EXPECT_TRUE(stored(file)) << source;
    }
}

TEST_F(WordListsTest, WordFilter) {
    // Punctuation at the end is trimmed, but inside a word it rejects the whole word. Two-letter
    // words, words all in capitals and bytes that aren't valid UTF-8 are rejected too.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Hello!!", "Hello"},
        {"hello-", "hello"},
        {"ok", std::nullopt},
        {"well-known", std::nullopt},
        {"don't", std::nullopt},
        {"NASA", std::nullopt},
        {"123", std::nullopt},          // no letter: stays whole, then loses its digits
        {"caf\xC3\xA9", "caf\xC3\xA9"}, // accented letters are letters
        {"e\xCC\x81t\xC3\xA9", "e\xCC\x81t\xC3\xA9"},           // so are combining marks
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", std::nullopt}, // a script without case
        {"\xCE\xBA\xCE\xB1\xCE\xBB\xCF\x8C", "\xCE\xBA\xCE\xB1\xCE\xBB\xCF\x8C"},
        {"", std::nullopt},
        {"ab\xFF", std::nullopt},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(VNDictionaryManager::filterWord(word), expected) << word;

    // A cleaned word keeps its count, so "Hello!" with 5 becomes "Hello" with 5. "no" is dropped
    // although its count is the highest.
    EXPECT_EQ(VNDictionaryManager::filter(counts({{"Hello!", 5}, {"no", 9}, {"world", 1}}), "x"),
              counts({{"Hello", 5}, {"world", 1}}));
}

TEST_F(WordListsTest, SmallHelpers) {
    EXPECT_EQ(VNDictionaryManager::stripPrefix("VN_WORD_", "VN_WORD_hello"), "hello");
    // Only the prefix at the start goes; a later occurrence belongs to the word.
    EXPECT_EQ(VNDictionaryManager::stripPrefix("VN_WORD_", "VN_WORD_aVN_WORD_b"), "aVN_WORD_b");
    EXPECT_EQ(VNDictionaryManager::stripPrefix("VN_WORD_", "plain"), "plain");
    EXPECT_EQ(VNDictionaryManager::stripLastSpaceFrom(""), "");
    EXPECT_EQ(VNDictionaryManager::stripLastSpaceFrom("a  "), "a ");
    EXPECT_EQ(VNDictionaryManager::stringByReplaceCharacterSet(".,", "a.b,c", " "), "a b c");
    // Inserted text is not scanned again: the three a's of "banana" become six and the pass is
    // over.
    EXPECT_EQ(VNDictionaryManager::stringByReplaceCharacterSet("a", "banana", "aa"), "baanaanaa")
        << "a replacement that holds a member of the set still ends";
}

TEST_F(WordListsTest, ALoadingImportKeepsTheThousandMostFrequentWordsAndSwapsTheEnginesWords) {
    Dictionary many;
    for (int i = 0; i < 1200; ++i) {
        // Spells i in base 26, lowest digit first, padded with 'a' to four characters: 0 gives
        // "waaa" and 30 gives "weba". Three digits cover 17576 values, so the 1200 words are all
        // distinct.
        std::string word = "w";
        for (int n = i; n > 0 || word.size() < 4; n /= 26)
            word += static_cast<char>('a' + n % 26);
        // Every seventh word, 172 in all, gets the count 2. The other 1028 have counts above 1000,
        // enough to fill the limit of 1000 without any rare word.
        many.emplace(word, Value(i % 7 == 0 ? 2 : 1000 + i));
    }
    VNDictionaryManager words;
    words.setApiManager(&engine);
    // Gives the source an earlier list, whose words the import has to take out of the engine.
    words.saveDictionary(counts({{"old", 9}}), VANTLE_DATA_SOURCE_FACEBOOK);
    ASSERT_TRUE(words.importingWordDictionary(many, VANTLE_DATA_SOURCE_FACEBOOK, true));
    const Dictionary kept = *stored(VANTLE_EXTERNAL_FACEBOOK_FILE);
    EXPECT_LE(kept.size(), 1000u);
    EXPECT_GT(kept.size(), 900u);
    for (const auto& entry : kept)
        EXPECT_GT(entry.second.integerValue(), 2) << entry.first;
    // One removal and one addition. The old words must go first, or a word in both lists would be
    // added and then removed again.
    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[0], "remove old");
    EXPECT_EQ(*words.dictionaryCopyForSourcename(VANTLE_DATA_SOURCE_FACEBOOK), kept);

    // A small import keeps every word that passes the filter, whatever its count.
    EXPECT_TRUE(words.importingWordDictionary(counts({{"tiny", 1}, {"no", 50}}),
                                              VANTLE_DATA_SOURCE_TWITTER, false));
    EXPECT_EQ(*stored(VANTLE_EXTERNAL_TWITTER_FILE), counts({{"tiny", 1}}));
}

TEST_F(WordListsTest, ResettingWithNothingInMemoryStillResetsTheStoredLists) {
    VNDictionaryManager words;
    words.removingWordDictionaryIfLoaded(true);
    EXPECT_EQ(*stored(VANTLE_DELETED_WORDS_FILE), Dictionary{}) << "an empty set is recorded";

    store(VANTLE_EXTERNAL_GMAIL_FILE, counts({{"mailed", 3}}));
    VNDictionaryManager fresh;
    // This manager has loaded nothing, so the words to delete can only come from the file. They
    // are recorded as deleted, each mapped to itself, and the source's list is emptied but kept.
    fresh.removingWordDictionaryIfLoaded(true);
    EXPECT_EQ(*stored(VANTLE_DELETED_WORDS_FILE), (Dictionary{{"mailed", Value("mailed")}}));
    EXPECT_EQ(*stored(VANTLE_EXTERNAL_GMAIL_FILE), Dictionary{});
}

// Two real processes: the test plays one deliverable, the peer the other.

TEST_F(WordListsTest, ConcurrentEditsOfBothDeliverablesKeepEveryWord) {
    // Both peers are started before either is waited for, so their edits can overlap. The prefixes
    // differ, giving key0 to key39 and app0 to app39; an edit that overwrote the other side's
    // would leave fewer than 80.
    test::Subprocess keyboard(VANTLE_WORDLISTS_PEER, {"keyboard", "add", "key", "40"});
    test::Subprocess container(VANTLE_WORDLISTS_PEER, {"container", "add", "app", "40"});
    EXPECT_EQ(keyboard.wait(), 0);
    EXPECT_EQ(container.wait(), 0);
    EXPECT_EQ(stored(VANTLE_INTERNAL_DICTIONARY_FILE)->size(), 80u);
}

TEST_F(WordListsTest, AWordDeletedInTheContainerLeavesTheKeyboardOnceAtItsNextLoad) {
    VNDictionaryManager words; // this process is the containing app
    words.addWordToDisk("hello");
    words.addWordToDisk("world");
    EXPECT_TRUE(words.removeEngineWordFromContainer("hello"));
    EXPECT_EQ(*stored(VANTLE_DELETED_WORDS_FILE), (Dictionary{{"hello", Value("hello")}}));

    // Removals come before additions, and "hello" is missing from the additions because the
    // deletion also took it off the user's list.
    EXPECT_EQ(peer({"keyboard", "load"}),
              (std::vector<std::string>{"removed: hello", "added: world"}));
    // The load uses up the record of deleted words, which is why the second load prints no
    // removal.
    EXPECT_FALSE(std::filesystem::exists(shared / VANTLE_DELETED_WORDS_FILE));
    EXPECT_EQ(peer({"keyboard", "load"}), (std::vector<std::string>{"added: world"}));
}

TEST_F(WordListsTest, AWordTheKeyboardLearnedReachesTheContainer) {
    peer({"keyboard", "learn", "Vantle"});
    VNDictionaryManager words;
    words.loadDictionary();
    EXPECT_EQ(words.dictionaryWords(), std::vector<std::string>{"Vantle"});
}

TEST_F(WordListsTest, ResettingPersonalizationInAFreshContainerProcessReachesTheKeyboard) {
    VNDictionaryManager words;
    ASSERT_TRUE(
        words.importingWordDictionary(counts({{"posted", 5}}), VANTLE_DATA_SOURCE_TWITTER, true));
    peer({"container", "reset"});
    // The reset ran in a process that had never loaded the list, yet the keyboard still learns of
    // it. The bare "added:" is an add call with no words left to give.
    EXPECT_EQ(peer({"keyboard", "load"}), (std::vector<std::string>{"removed: posted", "added:"}));
}

} // namespace
} // namespace vantle
