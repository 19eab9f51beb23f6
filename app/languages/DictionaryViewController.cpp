/*
 * Shows the word list as a table that can be added to and deleted from. Changes go to the
 * word-list manager first, and words_ is then read back from it, so the table shows what was
 * stored and not what was typed. words_ is the sorted copy by which rows are numbered: whatever
 * replaces it has to be followed by a table update. updateWords does both steps, while fetchWords
 * leaves the table to its caller. Notifications, the screen's appearance and additions go through
 * updateWords; a delete uses fetchWords so that it can animate the row.
 */
#include "DictionaryViewController.h"

#include <UIApplication.h>
#include <PushedScreenTheme.h>
#include <UIColorVantle.h>
#include <UINavigationController.h>

#include <algorithm>

namespace vantle {

namespace {

// One source for the whole app, created empty at first use and replaced by
// setDictionaryManagerSource.
DictionaryViewController::DictionaryManagerSource& managerSource() {
    static DictionaryViewController::DictionaryManagerSource source;
    return source;
}

// Cuts the given characters from both ends and leaves those inside: " new word \n" becomes "new
// word" with kWhitespaceAndNewlines, but " new word " with kNewlines. Text made up only of such
// characters gives an empty string.
std::string trimmed(const std::string& text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

constexpr std::string_view kNewlines = "\n\r\v\f";
constexpr std::string_view kWhitespaceAndNewlines = " \t\n\r\v\f";

} // namespace

void DictionaryViewController::setDictionaryManagerSource(DictionaryManagerSource source) {
    managerSource() = std::move(source);
}

VNDictionaryManager* DictionaryViewController::dictionaryManager() {
    // The source is asked at each call and its answer is not kept, so callers check for null each
    // time.
    return managerSource() ? managerSource()() : nullptr;
}

DictionaryViewController::DictionaryViewController()
    : editButton_(std::make_unique<NavigationBarButton>(
          "Edit", [this](UIButton& sender) { editTouched(sender); })) {}

DictionaryViewController::~DictionaryViewController() {
    // Removes the observers added here and the base's keyboard observer alike, as they are
    // registered under the same object.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (auto table = tableView()) {
        // The table holds this screen as data source and delegate and may outlive it, so both
        // links are cut.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

void DictionaryViewController::viewDidLoad() {
    // The base comes first: it registers the keyboard observer that moves the strip.
    VNViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    view()->setBackgroundColor(UIColorVantle::vantleGray());
    if (auto table = tableView()) {
        // Registration has to precede the first dequeue in cellForRowAtIndexPath, which asks for
        // this same identifier.
        table->registerClass([](const std::string& identifier) {
            return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        }, kDictionaryWordCellIdentifier);
        table->setDelegate(this);
        table->setDataSource(this);
        table->setAllowsMultipleSelectionDuringEditing(false);
    }
    if (auto field = wordInputTextField()) {
        field->traits().autocapitalizationType = AutocapitalizationType::None;
        field->traits().autocorrectionType = AutocorrectionType::No;
        // Fields here have no spell checker to switch off.
        if (field->placeholder().empty()) field->setPlaceholder("Add a word");
        field->addTarget(this, [this](UIControl&, const UIEvent*) { textFieldValueChanged(); },
                         UIControlEventEditingChanged);
    }
    if (auto button = addWordButton())
        button->addTarget(this, [this](UIControl&, const UIEvent*) { addTouched(); },
                          UIControlEventTouchUpInside);
    // Sets the button's first state from the text already in the field; an empty field disables
    // it.
    setAddButtonState();
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, VANTLE_DICTIONARY_didModifyNotification,
                       [this](const Notification&) { updateWords(); });
    centre.addObserver(this, UIApplicationDidBecomeActiveNotification,
                       [this](const Notification&) { updateWords(); });
}

void DictionaryViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // Attached at each appearance, because viewWillDisappear detaches it again.
    editButton_->attach(*this);
    applyTheme();
    // Words stored while the screen was out of sight are picked up here.
    updateWords();
}

void DictionaryViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    editButton_->detach();
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void DictionaryViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    applyTheme();
}

void DictionaryViewController::applyTheme() {
    setupViewControllerForCurrentTheme(*this);
}

// --- The words ------------------------------------------------------------------------------------

void DictionaryViewController::updateWords() {
    fetchWords();
    if (auto table = tableView()) table->reloadData();
}

void DictionaryViewController::fetchWords() {
    VNDictionaryManager* manager = dictionaryManager();
    // Without a manager the old words are dropped as well, so the table becomes empty instead of
    // showing a stale list.
    if (!manager) {
        words_.clear();
        return;
    }
    // Loads before copying, so that the copy includes words stored since the last read.
    manager->loadDictionary();
    words_ = manager->dictionaryWords();
    // Plain byte order, so capitals come before small letters: "Zoo" sorts ahead of "apple". Every
    // row number used by the table refers to this order.
    std::sort(words_.begin(), words_.end());
}

// The result is true whether or not there was a manager to take the word; it does not report that
// the word was stored.
bool DictionaryViewController::addWordToMonitor(const std::string& word) {
    if (VNDictionaryManager* manager = dictionaryManager()) manager->addWordFromContainer(word);
    updateWords();
    return true;
}

bool DictionaryViewController::removeWordFromMonitor(const std::string& word) {
    if (VNDictionaryManager* manager = dictionaryManager()) manager->removeEngineWordFromContainer(word);
    // Reads the list but does not reload the table, which still shows the old rows.
    // commitEditingStyle relies on that to choose between removing one row and a full reload.
    fetchWords();
    return false;
}

void DictionaryViewController::setAddButtonState() {
    auto field = wordInputTextField();
    auto button = addWordButton();
    if (!button) return;
    // Spaces alone do not enable the button: "  " trims to nothing, while " a" leaves "a".
    button->setEnabled(field && !trimmed(field->text(), kWhitespaceAndNewlines).empty());
}

void DictionaryViewController::textFieldValueChanged() {
    setAddButtonState();
}

void DictionaryViewController::addTouched() {
    auto field = wordInputTextField();
    if (!field) return;
    // Spaces stay: the word-list manager takes one trailing space off itself.
    const std::string word = trimmed(field->text(), kNewlines);
    // Text of line breaks alone ends here, with the field left as it is.
    if (word.empty()) return;
    addWordToMonitor(word);
    if (auto table = tableView()) table->reloadData();
    field->setText("");
    // Setting the text from code sends no editing-changed event, so the button would stay enabled
    // over an empty field without this call.
    setAddButtonState();
}

void DictionaryViewController::editTouched(UIButton& sender) {
    auto table = tableView();
    if (!table) return;
    // The table's own state is flipped, with no separate flag to keep in step. The title names
    // what the next tap does: "Done" while editing, "Edit" otherwise.
    const bool editing = !table->isEditing();
    table->setEditing(editing, true);
    editButton_->setTitle(editing ? "Done" : "Edit");
    (void)sender;
}

void DictionaryViewController::setupCell(UITableViewCell& cell, const std::string& withWord) {
    cell.textLabel().setText(withWord);
    cell.setAccessibilityLabel(withWord);
}

// --- The table ------------------------------------------------------------------------------------

int DictionaryViewController::numberOfRowsInSection(UITableView&, int) {
    return static_cast<int>(words_.size());
}

std::shared_ptr<UITableViewCell> DictionaryViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kDictionaryWordCellIdentifier, indexPath);
    // A row outside the list leaves the cell as it was dequeued, without reading past the end of
    // words_.
    if (indexPath.row() >= 0 && indexPath.row() < static_cast<int>(words_.size()))
        setupCell(*cell, words_[static_cast<std::size_t>(indexPath.row())]);
    return cell;
}

bool DictionaryViewController::canEditRowAtIndexPath(UITableView&, const NSIndexPath&) {
    return true;
}

std::optional<UITableViewCellEditingStyle>
DictionaryViewController::editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath&) {
    return UITableViewCellEditingStyle::Delete;
}

// The list is read again after the delete, and the keyboard may have
// learned words in the meantime (even one typed on this very screen): one
// row less is right only when the list is the old one less that word.
void DictionaryViewController::commitEditingStyle(UITableView& table, UITableViewCellEditingStyle editingStyle,
                                                  const NSIndexPath& indexPath) {
    if (editingStyle != UITableViewCellEditingStyle::Delete) return;
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(words_.size())) return;
    // With words a, b, c and row 1 deleted, expected is a, c. If the fresh list is the same, that
    // row is animated away; if it is a, ab, c because a word came in, the table is reloaded.
    std::vector<std::string> expected = words_;
    // A copy, taken before the erase shifts the later words down and before the removal replaces
    // words_.
    const std::string word = expected[static_cast<std::size_t>(indexPath.row())];
    expected.erase(expected.begin() + indexPath.row());
    removeWordFromMonitor(word);
    // Removing a row requires the data source's count to have dropped by exactly one, and the rows
    // around it to match what is shown.
    if (words_ == expected)
        table.deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Automatic);
    else
        table.reloadData();
}

} // namespace vantle
