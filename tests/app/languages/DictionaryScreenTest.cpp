// The user dictionary screen in the app: the add button, adding, deleting
// while editing, and words the keyboard learns in its own process.

#include "ScreensTestSupport.h"

namespace vantle::test {
namespace {

class DictionaryScreenTest : public ScreensTest {
protected:
    std::shared_ptr<DictionaryViewController> openDictionary() {
        return open<DictionaryViewController>(kDictionaryViewControllerScene);
    }
    void type(DictionaryViewController& screen, const std::string& text) {
        UITextField& field = *screen.wordInputTextField();
        field.becomeFirstResponder();
        field.setText("");
        field.insertText(text);
    }
    // The keyboard, a process of its own on the same home, learns a word.
    static void keyboardLearns(const std::string& word) {
        Subprocess keyboard(VANTLE_WORDLISTS_PEER, {"keyboard", "learn", word});
        keyboard.closeInput();
        ASSERT_EQ(keyboard.wait(), 0);
    }
    static std::vector<std::string> rowsShown(DictionaryViewController& screen) {
        UITableView& table = *screen.tableView();
        table.layoutIfNeeded();
        std::vector<std::string> out;
        for (int r = 0; r < table.numberOfRowsInSection(0); ++r)
            if (auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(r, 0)))
                out.push_back(cell->textLabel().text());
        return out;
    }
    static std::vector<std::string> storedWords() {
        VNDictionaryManager words;
        words.loadDictionary();
        return words.dictionaryWords();
    }
};

TEST_F(DictionaryScreenTest, TheAddButtonIsEnabledOnlyForTextBeyondBlanks) {
    launch();
    auto screen = openDictionary();
    EXPECT_EQ(screen->analyticsName(), "Dictionary");
    EXPECT_FALSE(screen->addWordButton()->isEnabled());
    EXPECT_EQ(screen->wordInputTextField()->traits().autocapitalizationType, AutocapitalizationType::None);
    EXPECT_EQ(screen->wordInputTextField()->traits().autocorrectionType, AutocorrectionType::No);
    for (const auto& [text, enabled] : std::vector<std::pair<std::string, bool>>{
             {"   ", false}, {"\n", false}, {" \t\n ", false}, {"a", true}, {" a ", true}, {"two words", true}}) {
        SCOPED_TRACE("\"" + text + "\"");
        type(*screen, text);
        EXPECT_EQ(screen->addWordButton()->isEnabled(), enabled);
    }
}

TEST_F(DictionaryScreenTest, AddedWordsAreStoredAsTypedLessATrailingSpaceAndListedInPlainOrder) {
    launch();
    auto screen = openDictionary();
    for (const char* text : {"apple", "Zed", "word ", "two words", "apple\n"}) {
        type(*screen, text);
        tap("Add Word");
        EXPECT_EQ(screen->wordInputTextField()->text(), "");
        EXPECT_FALSE(screen->addWordButton()->isEnabled());
    }
    // Upper case sorts first; the word already there is not added twice.
    const std::vector<std::string> expected{"Zed", "apple", "two words", "word"};
    EXPECT_EQ(screen->words(), expected);
    EXPECT_EQ(rowsShown(*screen), expected);
    std::vector<std::string> stored = storedWords();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(DictionaryScreenTest, ADeleteWhileEditingRemovesTheWordForTheKeyboardToo) {
    launch();
    auto* words = delegate().dictionaryManager();
    for (const char* word : {"alpha", "beta"}) words->addWordFromContainer(word);
    auto screen = openDictionary();
    ASSERT_EQ(rowsShown(*screen), (std::vector<std::string>{"alpha", "beta"}));
    tap("Edit");
    EXPECT_TRUE(screen->tableView()->isEditing());
    EXPECT_EQ(screen->editButton().title(), "Done");
    tap("Delete alpha");
    tap("Delete");
    EXPECT_EQ(rowsShown(*screen), (std::vector<std::string>{"beta"}));
    EXPECT_EQ(storedWords(), (std::vector<std::string>{"beta"}));
    // The keyboard drops it from its engine at its next load.
    Subprocess keyboard(VANTLE_WORDLISTS_PEER, {"keyboard", "load"});
    keyboard.closeInput();
    std::vector<std::string> lines;
    while (std::optional<std::string> line = keyboard.readLine()) lines.push_back(*line);
    keyboard.wait();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "removed: alpha"), lines.end());

    tap("Delete beta");
    tap("Delete");
    EXPECT_TRUE(rowsShown(*screen).empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    tap("Done");
    EXPECT_EQ(screen->editButton().title(), "Edit");
}

TEST_F(DictionaryScreenTest, WordsTheKeyboardLearnsShowOnActivationAndDuringADelete) {
    launch();
    delegate().dictionaryManager()->addWordFromContainer("alpha");
    delegate().dictionaryManager()->addWordFromContainer("gamma");
    auto screen = openDictionary();
    ASSERT_EQ(rowsShown(*screen), (std::vector<std::string>{"alpha", "gamma"}));

    app().enterBackground();
    keyboardLearns("beta");
    app().activate();
    settle();
    EXPECT_EQ(rowsShown(*screen), (std::vector<std::string>{"alpha", "beta", "gamma"}));

    // Learned while the screen shows: the delete finds a list that is not
    // the old one less the word, and shows the list as it is.
    keyboardLearns("delta");
    tap("Edit");
    tap("Delete gamma");
    EXPECT_NO_THROW(tap("Delete"));
    EXPECT_EQ(rowsShown(*screen), (std::vector<std::string>{"alpha", "beta", "delta"}));
    EXPECT_EQ(screen->words(), (std::vector<std::string>{"alpha", "beta", "delta"}));
}

} // namespace
} // namespace vantle::test
