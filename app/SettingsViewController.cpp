/*
 * Presents the stored keyboard settings as a fixed table of three sections and writes switch
 * changes back to the settings manager. A switch's tag links everything: it picks the key, the
 * outlet and the section. Cells arrive through outlets, are lifted out of the storyboard's table
 * on load and then served by the data source methods. Changes flow both ways: a flipped switch
 * saves its key, and the manager's change notification updates the switches and the language
 * label. Theme colours are fetched again at each theme change.
 */
#include "SettingsViewController.h"

#include "PageTabItem.h"

#include <UIColorVantle.h>
#include <LanguageViewController.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleSettingsManager.h>

#include <array>

namespace vantle {

namespace {

// Tag → key, in the order the switches are made.
constexpr std::array<const char*, 6> kSwitchKeys = {
    VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION, VANTLE_SETTINGS_USER_AUTO_CORRECTION,
    VANTLE_SETTINGS_FAST_DELETE,              VANTLE_SETTINGS_KEYBOARD_CLICKS,
    VANTLE_SETTINGS_TYPING_SOUNDS,            VANTLE_SETTINGS_SPEAK,
};
// Runs parallel to kSwitchKeys: index 2 is the fast delete cell here and the fast delete key
// there. A new switch needs an entry at the same place in both, and the tag ranges in viewDidLoad
// must cover it.
constexpr std::array<const char*, 6> kSwitchOutlets = {
    "autoCapitalizationTableCell", "autoCorrectionTableCell", "fastDeleteTableCell",
    "keyboardClicksTableCell",     "swipeSoundsTableCell",    "voiceFeedbackTableCell",
};
const CGRect kSwitchFrame = CGRectMake(200, 5, 75, 30);
constexpr double kAccentAlpha = 0.8;

// The theme may have no tint, in which case dark gray stands in; either colour is made slightly
// transparent.
UIColor accentColour() {
    return UIColorVantle::widgetTintColor()
        .value_or(UIColorVantle::vantleDarkGray())
        .colorWithAlphaComponent(kAccentAlpha);
}

} // namespace

// Valid tags are 0 to 5: tag 3 gives the keyboard clicks key, while -1 or 6 gives nothing.
std::optional<std::string> SettingsViewController::keyForTag(int tag) {
    if (tag < 0 || tag >= static_cast<int>(kSwitchKeys.size())) return std::nullopt;
    return std::string(kSwitchKeys[static_cast<std::size_t>(tag)]);
}

// The slots are sized here because connectOutlet assigns by index and does not grow the vector.
SettingsViewController::SettingsViewController() : switchCells_(kSwitchKeys.size()) {
    setTabBarItem(makePageTabItem("Settings Tab Off", "Settings Tab On", "Settings Tab"));
}

SettingsViewController::~SettingsViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SettingsViewController::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    VNTableViewController::connectOutlet(name, view);
    if (name == "currentLanguageLabel") currentLanguageLabel_ = std::dynamic_pointer_cast<UILabel>(view);
    if (name == "languageTableCell") languageCell_ = std::dynamic_pointer_cast<UITableViewCell>(view);
    for (std::size_t tag = 0; tag < kSwitchOutlets.size(); ++tag)
        if (name == kSwitchOutlets[tag]) switchCells_[tag] = std::dynamic_pointer_cast<UITableViewCell>(view);
}

// Null for a tag out of range or a cell that is gone. The pointer owns nothing, so it should not
// be kept.
UITableViewCell* SettingsViewController::cell(int tag) const {
    if (tag < 0 || tag >= static_cast<int>(switchCells_.size())) return nullptr;
    return switchCells_[static_cast<std::size_t>(tag)].lock().get();
}

// The cast tells a switch from other accessories, such as the chevron label of the language row.
UISwitch* SettingsViewController::switchOf(const UITableViewCell* cell) {
    return cell ? dynamic_cast<UISwitch*>(cell->accessoryView().get()) : nullptr;
}

// --- Load and appearance -------------------------------------------------------------------------

void SettingsViewController::viewDidLoad() {
    VNTableViewController::viewDidLoad();
    settingsTable_ = sharedTableView();
    ThemeManager::sharedManager().subscribe(this);

    // The storyboard's cells are the table's rows: they leave the table's
    // own subviews and come back through the data source.
    tableCells_.clear();
    // The cells are collected before they are taken off their superview, since switchCells_ holds
    // only weak references and does not keep them alive.
    if (languageCell_) tableCells_.push_back(languageCell_);
    for (const auto& weak : switchCells_)
        if (auto switchCell = weak.lock()) tableCells_.push_back(switchCell);
    for (const auto& each : tableCells_) each->removeFromSuperview();
    // Gives one cell or none, so a switch missing from the storyboard leaves no null row in its
    // section.
    auto row = [this](int tag) {
        std::vector<std::shared_ptr<UITableViewCell>> list;
        if (auto each = switchCells_[static_cast<std::size_t>(tag)].lock()) list.push_back(each);
        return list;
    };
    sections_.clear();
    // A section is added even when it is empty, so index 0 stays the language, 1 typing and 2
    // sounds, as the header titles and the chevron code expect.
    sections_.push_back(languageCell_ ? std::vector{languageCell_} : std::vector<std::shared_ptr<UITableViewCell>>{});
    std::vector<std::shared_ptr<UITableViewCell>> typing, sounds;
    // Tags 0 to 2 are the typing switches and 3 to 5 the sound ones, following the order of
    // kSwitchKeys.
    for (int tag = 0; tag < 3; ++tag)
        for (const auto& each : row(tag)) typing.push_back(each);
    for (int tag = 3; tag < 6; ++tag)
        for (const auto& each : row(tag)) sounds.push_back(each);
    sections_.push_back(typing);
    sections_.push_back(sounds);

    view()->setBackgroundColor(UIColorVantle::vantleGray());
    for (const auto& each : tableCells_) each->setBackgroundColor(UIColorVantle::vantleGray());
    setValues();
    // The observer holds a weak reference, so it does not keep the page alive; the destructor
    // removes it.
    std::weak_ptr<UIViewController> weak = shared_from_this();
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_SETTINGS_DidChangeNotification, [weak](const Notification& notification) {
            if (auto me = std::static_pointer_cast<SettingsViewController>(weak.lock()))
                me->settingsChanged(notification);
        });
}

void SettingsViewController::viewDidAppear(bool animated) {
    VNTableViewController::viewDidAppear(animated);
    // The language is read again at each appearance, so the label shows the stored choice when the
    // user returns from the language list. A value that is not a string counts as none.
    std::optional<Value> language =
        VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY);
    setLanguage(language && language->isString() ? std::optional<std::string>(*language->string())
                                                 : std::nullopt);
    setSelectedLanguageLabelColor();
}

// Only gaining focus matters. Full access is asked about each time, so the overlay follows the
// current answer and not the one from load time.
void SettingsViewController::didGainFocus(UIViewController&, bool focus) {
    if (!focus) return;
    updateSwitches();
    if (VantleExtensionSetupStatus::extensionHasFullAccessFromContainer())
        hideOverlayView();
    else
        makeOverlayViewVisible();
}

void SettingsViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    setSelectedLanguageLabelColor();
    // Reloading sends cells and headers through the willDisplay methods again, which is where the
    // chevron and header colours are set. The switches are tinted separately below.
    if (isViewLoaded()) tableView().reloadData();
    updateSwitches();
}

// --- Switches ---------------------------------------------------------------------------------

void SettingsViewController::setValues() {
    for (std::size_t tag = 0; tag < switchCells_.size(); ++tag) {
        std::shared_ptr<UITableViewCell> each = switchCells_[tag].lock();
        if (!each) continue;
        auto toggle = std::make_shared<UISwitch>(kSwitchFrame);
        toggle->addTarget(this, [this](UIControl& sender, const UIEvent*) {
            toggleSwitch(static_cast<UISwitch&>(sender));
        }, UIControlEventValueChanged);
        // The start value is found through the cell's own tag, not the slot index, so the tag set
        // on the cell has to equal its slot.
        toggle->setOn(currentSwitchSetting(*each), false);
        toggle->setTintColor(UIColorVantle::navigationBarColor());
        // Scripts and screen readers find a switch by its row's title.
        toggle->setAccessibilityLabel(each->accessibilityLabel());
        each->setAccessoryView(toggle);
    }
    std::optional<Value> language =
        VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY);
    setLanguage(language && language->isString() ? std::optional<std::string>(*language->string())
                                                 : std::nullopt);
}

bool SettingsViewController::currentSwitchSetting(const UITableViewCell& cell) const {
    std::optional<std::string> key = keyForTag(cell.tag());
    if (!key) return false;
    std::optional<Value> stored = VantleSettingsManager::sharedSettingsManager().getSetting(*key);
    // A setting that was never stored shows as off.
    return stored && stored->boolValue();
}

// The switch carries no key of its own: the tag of the view that holds it names the setting. With
// no such view or a tag out of range, nothing is saved.
void SettingsViewController::toggleSwitch(UISwitch& sender) {
    UIView* owner = sender.superview();
    std::optional<std::string> key = owner ? keyForTag(owner->tag()) : std::nullopt;
    if (!key) return;
    VantleSettingsManager::sharedSettingsManager().saveSetting(*key, Value(sender.isOn()));
}

void SettingsViewController::updateSwitches() {
    // Cells without a switch are skipped, so this can be called before setValues has made them.
    for (const auto& weak : switchCells_)
        if (UISwitch* toggle = switchOf(weak.lock().get())) toggle->setOnTintColor(UIColorVantle::widgetTintColor());
}

void SettingsViewController::setSelectedLanguageLabelColor() {
    if (UILabel* label = currentLanguageLabel()) label->setTextColor(accentColour());
}

// A missing or empty code means the default language. A code that the supported list does not
// contain, or a list that is not available, leaves the default display name in the label.
void SettingsViewController::setLanguage(const std::optional<std::string>& code) {
    const std::string wanted = code && !code->empty() ? *code : std::string(kDefaultLanguage);
    std::string display = kDefaultLanguageDisplay;
    if (std::shared_ptr<const LanguageSet> languages = LanguageViewController::supportedLanguages())
        for (const LanguageEntry& entry : *languages)
            if (entry.code == wanted) {
                display = entry.display;
                break;
            }
    if (UILabel* label = currentLanguageLabel()) label->setText(display);
}

void SettingsViewController::settingsChanged(const Notification& notification) {
    // The notification carries the changed settings as a dictionary from key to new value;
    // anything else is ignored.
    const Dictionary* changed = notification.object.dictionary();
    if (!changed) return;
    for (const auto& [key, value] : *changed) {
        if (key == VANTLE_SETTINGS_LANGUAGE_PACK_KEY) {
            setLanguage(value.isString() ? std::optional<std::string>(*value.string()) : std::nullopt);
            continue;
        }
        // Looks for the slot whose key changed; keys that belong to no switch on this page fall
        // through without effect. The switch is set without animation.
        for (std::size_t tag = 0; tag < kSwitchKeys.size(); ++tag)
            if (key == kSwitchKeys[tag])
                if (UISwitch* toggle = switchOf(cell(static_cast<int>(tag)))) toggle->setOn(value.boolValue(), false);
    }
}

// --- The static table ---------------------------------------------------------------------------

const std::vector<std::shared_ptr<UITableViewCell>>& SettingsViewController::section(int index) const {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::vector<std::shared_ptr<UITableViewCell>> none;
    if (index < 0 || index >= static_cast<int>(sections_.size())) return none;
    return sections_[static_cast<std::size_t>(index)];
}

int SettingsViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<int>(sections_.size());
}

int SettingsViewController::numberOfRowsInSection(UITableView&, int index) {
    return static_cast<int>(section(index).size());
}

std::shared_ptr<UITableViewCell> SettingsViewController::cellForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
    const auto& rows = section(indexPath.section());
    // A row outside its section gives null, as does every row of an unknown section, which has
    // size 0.
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(rows.size())) return nullptr;
    return rows[static_cast<std::size_t>(indexPath.row())];
}

std::optional<std::string> SettingsViewController::titleForHeaderInSection(UITableView&, int index) {
    static const char* titles[] = {"Language", "Typing", "Sounds & Speech"};
    // The bound 3 matches both the titles above and the sections built in viewDidLoad.
    if (index < 0 || index >= 3) return std::nullopt;
    return std::string(titles[index]);
}

std::optional<std::string> SettingsViewController::titleForFooterInSection(UITableView&, int index) {
    if (index == 0) return std::string(kLanguageFooter);
    return std::nullopt;
}

void SettingsViewController::willDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath& indexPath) {
    // Other sections must be left alone: their accessory is the switch, and a chevron would
    // replace it.
    if (indexPath.section() != 0) return;
    // The chevron is made at the first display and found again later, so repeated displays only
    // recolour it.
    auto chevron = std::dynamic_pointer_cast<UILabel>(cell.accessoryView());
    if (!chevron) {
        chevron = std::make_shared<UILabel>(CGRectMake(0, 0, 12, 24));
        chevron->setText("\u203a");
        chevron->setFont(UIFont::systemFontOfSize(22));
        chevron->setTextAlignment(NSTextAlignment::Center);
        cell.setAccessoryView(chevron);
    }
    chevron->setTextColor(accentColour());
}

void SettingsViewController::willDisplayHeaderView(UITableView&, UILabel& header, int) {
    header.setTextColor(accentColour());
}

void SettingsViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only the language row leads anywhere; the switch rows are just deselected, as their switches
    // handle changes themselves.
    if (indexPath.section() == 0 && indexPath.row() == 0) performSegueWithIdentifier(kLanguagesSegue);
}

} // namespace vantle
