#include "LanguageViewController.h"

#include <EventManager.h>
#include <Log.h>
#include <UIAlertView.h>
#include <PushedScreenTheme.h>
#include <UIColorVantle.h>
#include <UINavigationController.h>
#include <VantleSettingsManager.h>

#include <algorithm>
#include <cctype>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "language-screen";
constexpr const char* kBundledLanguage = "en-US";
constexpr int kInstalledSection = 0;
constexpr int kAvailableSection = 1;

std::string folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

template <typename List> auto findCode(List& list, const std::string& code) {
    return std::find_if(list.begin(), list.end(),
                        [&](const LanguageEntry& entry) { return entry.code == code; });
}
template <typename List> bool holdsCode(const List& list, const std::string& code) {
    return findCode(list, code) != list.end();
}
template <typename List> void eraseCode(List& list, const std::string& code) {
    for (auto it = list.begin(); it != list.end();) {
        if (it->code == code)
            it = list.erase(it);
        else
            ++it;
    }
}

std::vector<std::string> installedOrder() {
    std::optional<Value> stored =
        VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER);
    std::vector<std::string> codes;
    if (stored && stored->isArray())
        for (const Value& code : *stored->array())
            if (code.isString()) codes.push_back(*code.string());
    if (!stored || !stored->isArray()) codes.push_back(kBundledLanguage);
    return codes;
}

std::optional<std::string> textOf(const std::optional<Value>& value) {
    if (!value || !value->isString()) return std::nullopt;
    return *value->string();
}

std::optional<UIColor> headerColour() {
    std::optional<UIColor> tint = UIColorVantle::widgetTintColor();
    if (!tint) return std::nullopt;
    return tint->colorWithAlphaComponent(0.8);
}

} // namespace

// --- The languages -----------------------------------------------------------------------------

const LanguageSet& LanguageViewController::staticSupportedLanguages() {
    static const LanguageSet languages = [] {
        static const std::pair<const char*, const char*> table[] = {
            {"English (US)", "en-US"},
            {"Spanish (Spain)", "es-ES"},
            {"German", "de-DE"},
            {"Italian", "it-IT"},
            {"French (France)", "fr-FR"},
            {"Dutch", "nl-NL"},
            {"Portuguese (Portugal)", "pt-PT"},
            {"Russian", "ru-RU"},
            {"Greek", "el-GR"},
            {"Turkish", "tr-TR"},
            {"Czech", "cs-CZ"},
            {"Danish", "da-DK"},
            {"Hungarian", "hu-HU"},
            {"Slovack", "sk-SK"},
            {"Swedish", "sv-SE"},
            {"Bulgarian", "bg-BG"},
            {"Catalan", "ca-ES"},
            {"English (Australia)", "en-AU"},
            {"English (Canada)", "en-CA"},
            {"English (United Kingdom)", "en-UK"},
            {"Spanish (Latin America)", "es-LA"},
            {"Spanish (United States)", "es-US"},
            {"Estonian", "et-EE"},
            {"French (Canada)", "fr-CA"},
            {"Hebrew", "he-IL"},
            {"Croatian", "hr-HR"},
            {"Lithuanian", "lt-LT"},
            {"Latvian", "lv-LV"},
            {"Macedonian", "mk-MK"},
            {"Norwegian (Bokm\u00e5l)", "nb-NO"},
            {"Portuguese (Brazil)", "pt-BR"},
            {"Slovenian", "sl-SI"},
            {"Albanian", "sq-AL"},
            {"Serbian", "sr-RS"},
            {"Tagalog", "tl-PH"},
            {"Malay", "ms-MY"},
            {"Arabic", "ar-AR"},
        };
        LanguageSet set;
        for (const auto& [name, code] : table)
            set.insert(LanguageEntry{name, code, VantleCloudManager::localizedDisplayForLanguageName(name)});
        return set;
    }();
    return languages;
}

std::shared_ptr<const LanguageSet> LanguageViewController::supportedLanguages() {
    if (std::shared_ptr<const LanguageSet> listed = VantleCloudManager::supportedLanguages()) return listed;
    static const auto builtIn = std::make_shared<const LanguageSet>(staticSupportedLanguages());
    return builtIn;
}

// The names are English (no translations ship), so a case-insensitive
// comparison of their letters is the order a reader expects.
bool LanguageViewController::languageSortingDescriptors(const LanguageEntry& a, const LanguageEntry& b) {
    const std::string da = folded(a.display), db = folded(b.display);
    if (da != db) return da < db;
    return folded(a.code) < folded(b.code);
}

// --- Construction ------------------------------------------------------------------------------

LanguageViewController::LanguageViewController()
    : rightBarButton_(std::make_unique<NavigationBarButton>(
          "Edit", [this](UIButton& sender) { editTapped(sender); })) {}

LanguageViewController::~LanguageViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // Downloads still running report to the catalogue, never to a screen that went.
    if (vantleCloudManager_) vantleCloudManager_->setDelegate(nullptr);
    for (const auto& cell : isViewLoaded() ? tableView().visibleCells()
                                           : std::vector<std::shared_ptr<UITableViewCell>>{})
        if (auto* update = dynamic_cast<LanguageUpdateTableViewCell*>(cell.get())) update->setDelegate(nullptr);
}

void LanguageViewController::viewDidLoad() {
    VNTableViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    UITableView& table = tableView();
    // Our storyboards hold no prototype cells, so the four row layouts are
    // made in code and registered under their identifiers here.
    for (const char* identifier : {kLanguageCellIdentifier, kFailedLanguageCellIdentifier})
        table.registerClass([](const std::string& id) {
            auto cell = std::make_shared<LanguageTableViewCell>(id);
            cell->awakeFromNib();
            return cell;
        }, identifier);
    table.registerClass([](const std::string&) {
        auto cell = std::make_shared<LanguageUpdateTableViewCell>();
        cell->awakeFromNib();
        return cell;
    }, kUpdateLanguageCellIdentifier);
    table.registerClass([](const std::string&) {
        auto cell = std::make_shared<LanguageProgressTableViewCell>();
        cell->awakeFromNib();
        return cell;
    }, kDownloadingLanguageCellIdentifier);

    vantleCloudManager_ = VantleCloudManager::initWithDelegate(this);
    // The screen waits for the catalogue: what it may offer depends on it.
    cloudResourceDictionary_ = vantleCloudManager_->getResourceDictionary();
    currentDownloads_ = convertToLanguageDictionaryArray(vantleCloudManager_->currentDownloads());
    failedDownloads_ = convertToLanguageDictionaryArray(vantleCloudManager_->failedDownloads());
    completedDownloads_ = convertToLanguageDictionaryArray(vantleCloudManager_->completedDownloads());
    downloadProgresses_.clear();
    view()->setBackgroundColor(UIColorVantle::vantleGray());
    table.setAllowsMultipleSelectionDuringEditing(false);

    std::shared_ptr<const LanguageSet> supported = supportedLanguages();
    const std::vector<std::string> order = installedOrder();
    installedLanguages_.clear();
    for (const LanguageEntry& entry : *supported)
        if (std::find(order.begin(), order.end(), entry.code) != order.end()) installedLanguages_.insert(entry);
    installed_.clear();
    // One row per code, even where an older order names a code twice.
    for (const std::string& code : order)
        for (const LanguageEntry& entry : installedLanguages_)
            if (entry.code == code && !holdsCode(installed_, code)) installed_.push_back(entry);
    for (const LanguageEntry& entry : completedDownloads_)
        if (!holdsCode(installedLanguages_, entry.code)) installedLanguages_.insert(entry);
    completedDownloads_.clear();
    for (const LanguageEntry& entry : installedLanguages_)
        if (!holdsCode(installed_, entry.code)) installed_.push_back(entry);
    availableLanguages_.clear();
    for (const LanguageEntry& entry : *supported)
        if (!holdsCode(installedLanguages_, entry.code)) availableLanguages_.insert(entry);
    updateAvailableCache();
    saveSortOrder();
    setLanguage(textOf(VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY)));
    isEditing_ = false;
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_SETTINGS_DidChangeNotification,
        [this](const Notification& notification) { settingsChanged(notification); });
}

void LanguageViewController::viewWillAppear(bool animated) {
    VNTableViewController::viewWillAppear(animated);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    rightBarButton_->attach(*this);
    applyTheme();
}

void LanguageViewController::viewWillDisappear(bool animated) {
    VNTableViewController::viewWillDisappear(animated);
    rightBarButton_->detach();
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void LanguageViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    applyTheme();
}

void LanguageViewController::applyTheme() {
    setupViewControllerForCurrentTheme(*this);
    tableView().reloadData();
}

// --- The current language and the order ---------------------------------------------------------

std::string LanguageViewController::resolvedLanguage(const std::optional<std::string>& code) const {
    std::string language = code.value_or(kBundledLanguage);
    if (!holdsCode(installedLanguages_, language) && !installed_.empty()) language = installed_.front().code;
    return language;
}

void LanguageViewController::setLanguage(const std::optional<std::string>& code) {
    selectedLanguage_ = resolvedLanguage(code);
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY,
                                                               Value(selectedLanguage_));
}

void LanguageViewController::settingsChanged(const Notification& notification) {
    const Value* language = notification.object.find(VANTLE_SETTINGS_LANGUAGE_PACK_KEY);
    if (!language) return;
    selectedLanguage_ = resolvedLanguage(language->isString() ? std::optional<std::string>(*language->string())
                                                              : std::nullopt);
}

void LanguageViewController::saveSortOrder() {
    Array codes;
    for (const LanguageEntry& entry : installed_) codes.emplace_back(entry.code);
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER,
                                                               Value(std::move(codes)));
}

void LanguageViewController::updateAvailableCache() {
    available_.assign(availableLanguages_.begin(), availableLanguages_.end());
    std::stable_sort(available_.begin(), available_.end(), languageSortingDescriptors);
}

bool LanguageViewController::isSelectedInInstalled() const {
    return holdsCode(installedLanguages_, selectedLanguage_);
}

LanguageViewController::LanguageList
LanguageViewController::convertToLanguageDictionaryArray(const std::vector<std::string>& codes) const {
    LanguageList entries;
    for (const std::string& code : codes)
        if (std::optional<LanguageEntry> entry = getDownloadLanguage(code)) entries.push_back(*entry);
    return entries;
}

std::optional<LanguageEntry> LanguageViewController::getDownloadLanguage(const std::string& code) const {
    std::shared_ptr<const LanguageSet> supported = supportedLanguages();
    auto it = findCode(*supported, code);
    if (it == supported->end()) return std::nullopt;
    return *it;
}

bool LanguageViewController::isUpdatingLanguage(const LanguageEntry& language) const {
    return holdsCode(installedLanguages_, language.code);
}

// --- Downloads ------------------------------------------------------------------------------------

bool LanguageViewController::shouldStartDownloadForLanguagePack(const LanguageEntry& language) const {
    return !holdsCode(currentDownloads_, language.code);
}

void LanguageViewController::startDownloadForLanguagePack(const LanguageEntry& language,
                                                           const Value& context) {
    eraseCode(failedDownloads_, language.code);
    if (!cloudResourceDictionary_) {
        showDownloadError();
        return;
    }
    if (!vantleCloudManager_->isDownloading(language.code)) {
        vantleCloudManager_->downloadLanguagePack(language.code, context);
        currentDownloads_ = convertToLanguageDictionaryArray(vantleCloudManager_->currentDownloads());
    }
}

void LanguageViewController::showDownloadError() {
    auto alert = std::make_shared<UIAlertView>("Download Error", "Please attempt again", nullptr,
                                               std::string("Close"));
    alert->show();
}

void LanguageViewController::installLanguage(const LanguageEntry& language) {
    downloadProgresses_.erase(language.code);
    eraseCode(currentDownloads_, language.code);
    eraseCode(availableLanguages_, language.code);
    updateAvailableCache();
    // An update keeps its row; a new language goes last.
    if (!holdsCode(installedLanguages_, language.code)) {
        installedLanguages_.insert(language);
        installed_.push_back(language);
    }
    saveSortOrder();
    tableView().reloadData();
}

void LanguageViewController::setProgress(float progress, const std::string& forLanguagePack,
                                         const Value& context) {
    downloadProgresses_[forLanguagePack] = progress;
    const std::string* title = context.string();
    if (!title) return;
    UITableView& table = tableView();
    for (const auto& cell : table.visibleCells()) {
        if (auto* ring = dynamic_cast<LanguageProgressTableViewCell*>(cell.get());
            ring && ring->customTitleLabel()->text() == *title) {
            ring->progressView()->setProgress(progress, false);
            return;
        }
        if (auto* update = dynamic_cast<LanguageUpdateTableViewCell*>(cell.get());
            update && update->customTitleLabel()->text() == *title) {
            if (std::optional<NSIndexPath> place = table.indexPathForCell(*update))
                table.reloadRowsAtIndexPaths({*place}, UITableViewRowAnimation::None);
            return;
        }
    }
}

void LanguageViewController::didFinishDownloadForLanguagePack(const std::string& languagePack,
                                                              int withStatus, const Value&) {
    std::optional<LanguageEntry> language = getDownloadLanguage(languagePack);
    if (withStatus == VNDownloadStatusSuccess) {
        if (language)
            installLanguage(*language);
        else
            log(LogLevel::Warning, kLogCategory, "a pack arrived for a language no longer listed");
        std::vector<std::string> remaining;
        vantleCloudManager_->editDownloadLists([&](VantleCloudManager::DownloadLists& lists) {
            auto it = std::find(lists.completedDownloads.begin(), lists.completedDownloads.end(),
                                languagePack);
            if (it != lists.completedDownloads.end()) lists.completedDownloads.erase(it);
            remaining = lists.completedDownloads;
        });
        completedDownloads_ = convertToLanguageDictionaryArray(remaining);
        EventManager::trackEvent(kDownloadedLanguageEvent);
        return;
    }
    if (language && !holdsCode(failedDownloads_, languagePack)) failedDownloads_.push_back(*language);
    eraseCode(currentDownloads_, languagePack);
    downloadProgresses_.erase(languagePack);
    vantleCloudManager_->editDownloadLists([&](VantleCloudManager::DownloadLists& lists) {
        auto it = std::find(lists.failedDownloads.begin(), lists.failedDownloads.end(), languagePack);
        if (it != lists.failedDownloads.end()) lists.failedDownloads.erase(it);
    });
    UITableView& table = tableView();
    if (auto it = findCode(available_, languagePack); it != available_.end())
        table.reloadRowsAtIndexPaths(
            {NSIndexPath::indexPathForRow(static_cast<int>(it - available_.begin()), kAvailableSection)},
            UITableViewRowAnimation::None);
    table.reloadData();
}

// The tag was set when the cell was made; a move or a delete since then
// makes it name another row (or none), so the cell's row now decides.
void LanguageViewController::languageUpdateTableViewCell(LanguageUpdateTableViewCell& cell, int) {
    std::optional<NSIndexPath> place = tableView().indexPathForCell(cell);
    if (!place || place->section() != kInstalledSection || place->row() < 0 ||
        place->row() >= static_cast<int>(installed_.size()))
        return;
    const LanguageEntry language = installed_[static_cast<std::size_t>(place->row())];
    if (shouldStartDownloadForLanguagePack(language))
        startDownloadForLanguagePack(language, Value(cell.customTitleLabel()->text()));
}

// --- The table ------------------------------------------------------------------------------------

const LanguageViewController::LanguageList& LanguageViewController::rowsOfSection(int section) const {
    return section == kInstalledSection ? installed_ : available_;
}

std::optional<LanguageEntry> LanguageViewController::entryAt(const NSIndexPath& indexPath) const {
    if (indexPath.section() != kInstalledSection && indexPath.section() != kAvailableSection)
        return std::nullopt;
    const LanguageList& rows = rowsOfSection(indexPath.section());
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<std::size_t>(indexPath.row())];
}

int LanguageViewController::numberOfSectionsInTableView(UITableView&) {
    return 2;
}

int LanguageViewController::numberOfRowsInSection(UITableView&, int section) {
    if (section != kInstalledSection && section != kAvailableSection) return 0;
    return static_cast<int>(rowsOfSection(section).size());
}

std::shared_ptr<UITableViewCell> LanguageViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                const NSIndexPath& indexPath) {
    std::optional<LanguageEntry> language = entryAt(indexPath);
    if (!language) return nullptr;
    const std::optional<UIColor> tint = UIColorVantle::widgetTintColor();
    std::shared_ptr<UITableViewCell> cell;
    if (holdsCode(currentDownloads_, language->code)) {
        auto ring = std::static_pointer_cast<LanguageProgressTableViewCell>(
            table.dequeueReusableCellWithIdentifier(kDownloadingLanguageCellIdentifier, indexPath));
        ring->setTitle(language->display);
        auto progress = downloadProgresses_.find(language->code);
        ring->progressView()->setProgress(progress == downloadProgresses_.end() ? 0.0 : progress->second, false);
        ring->progressView()->setTintColor(tint);
        cell = ring;
    } else if (indexPath.section() == kInstalledSection && vantleCloudManager_ &&
               vantleCloudManager_->isUpdateAvaiable(language->code)) {
        auto update = std::static_pointer_cast<LanguageUpdateTableViewCell>(
            table.dequeueReusableCellWithIdentifier(kUpdateLanguageCellIdentifier, indexPath));
        update->setTitle(language->display);
        update->downloadButton()->setTag(indexPath.row());
        update->setDelegate(this);
        cell = update;
    } else {
        const bool failed = holdsCode(failedDownloads_, language->code);
        auto plain = std::static_pointer_cast<LanguageTableViewCell>(table.dequeueReusableCellWithIdentifier(
            failed ? kFailedLanguageCellIdentifier : kLanguageCellIdentifier, indexPath));
        plain->setTitle(language->display);
        cell = plain;
    }
    cell->setAccessoryType(language->code == selectedLanguage_ ? UITableViewCellAccessoryType::Checkmark
                                                               : UITableViewCellAccessoryType::None);
    cell->setTintColor(tint);
    cell->setBackgroundColor(UIColorVantle::vantleGray());
    return cell;
}

std::optional<std::string> LanguageViewController::titleForHeaderInSection(UITableView&, int section) {
    if (section == kInstalledSection) return std::string();
    if (section == kAvailableSection) return std::string("Download Other Languages");
    return std::nullopt;
}

void LanguageViewController::willDisplayHeaderView(UITableView&, UILabel& header, int) {
    if (std::optional<UIColor> colour = headerColour()) header.setTextColor(*colour);
}

bool LanguageViewController::shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    if (indexPath.section() != kAvailableSection) return true;
    std::optional<LanguageEntry> language = entryAt(indexPath);
    return language && shouldStartDownloadForLanguagePack(*language);
}

void LanguageViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    std::optional<LanguageEntry> language = entryAt(indexPath);
    if (!language) return;
    table.beginUpdates();
    if (indexPath.section() == kInstalledSection) {
        setLanguage(language->code);
        table.reloadSections({kInstalledSection}, UITableViewRowAnimation::None);
    } else {
        std::string title = language->display;
        if (auto* row = dynamic_cast<LanguageTableViewCell*>(table.cellForRowAtIndexPath(indexPath).get()))
            title = row->languageLabel()->text();
        startDownloadForLanguagePack(*language, Value(title));
        table.reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::None);
    }
    table.endUpdates();
}

// --- Editing --------------------------------------------------------------------------------------

void LanguageViewController::editTapped(UIButton&) {
    isEditing_ = !isEditing_;
    tableView().setEditing(isEditing_, true);
    rightBarButton_->setTitle(isEditing_ ? "Done" : "Edit");
}

void LanguageViewController::backTapped() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void LanguageViewController::modalCloseButtonTapped() {
    dismissViewControllerAnimated(true);
}

bool LanguageViewController::canEditRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    return indexPath.section() == kInstalledSection;
}

bool LanguageViewController::canMoveRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    return indexPath.section() == kInstalledSection;
}

bool LanguageViewController::mayDelete(const LanguageEntry& language) const {
    return language.code != selectedLanguage_ && language.code != kBundledLanguage && installed_.size() > 1;
}

std::optional<UITableViewCellEditingStyle>
LanguageViewController::editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    std::optional<LanguageEntry> language = entryAt(indexPath);
    if (indexPath.section() != kInstalledSection || !language || !mayDelete(*language))
        return UITableViewCellEditingStyle::None;
    return UITableViewCellEditingStyle::Delete;
}

// The delete control a row shows was chosen when the row was drawn; the
// current language may have moved to that row since (a settings change
// reloads nothing), so the commit asks again.
void LanguageViewController::commitEditingStyle(UITableView& table, UITableViewCellEditingStyle editingStyle,
                                                const NSIndexPath& indexPath) {
    if (editingStyle != UITableViewCellEditingStyle::Delete || indexPath.section() != kInstalledSection) return;
    std::optional<LanguageEntry> language = entryAt(indexPath);
    if (!language) return;
    if (!mayDelete(*language)) {
        log(LogLevel::Info, kLogCategory, "kept " + language->code + ": it cannot be deleted now");
        table.reloadData();
        return;
    }
    vantleCloudManager_->deleteLanguagePack(language->code);
    deleteLanguage(*language, table, indexPath);
    saveSortOrder();
}

void LanguageViewController::deleteLanguage(const LanguageEntry& language, UITableView& forTableView,
                                            const NSIndexPath& forIndexPath) {
    forTableView.beginUpdates();
    eraseCode(installed_, language.code);
    eraseCode(installedLanguages_, language.code);
    availableLanguages_.insert(language);
    updateAvailableCache();
    forTableView.deleteRowsAtIndexPaths({forIndexPath}, UITableViewRowAnimation::Fade);
    const auto place = findCode(available_, language.code);
    forTableView.insertRowsAtIndexPaths(
        {NSIndexPath::indexPathForRow(static_cast<int>(place - available_.begin()), kAvailableSection)},
        UITableViewRowAnimation::Fade);
    forTableView.endUpdates();
}

std::optional<NSIndexPath> LanguageViewController::targetIndexPathForMoveFromRowAtIndexPath(
    UITableView&, const NSIndexPath& sourceIndexPath, const NSIndexPath& proposedDestinationIndexPath) {
    if (proposedDestinationIndexPath.section() == sourceIndexPath.section()) return std::nullopt;
    return NSIndexPath::indexPathForRow(std::max(0, static_cast<int>(installed_.size()) - 1), kInstalledSection);
}

void LanguageViewController::moveRowAtIndexPath(UITableView&, const NSIndexPath& sourceIndexPath,
                                                const NSIndexPath& destinationIndexPath) {
    const auto rows = static_cast<int>(installed_.size());
    if (sourceIndexPath.section() != kInstalledSection || destinationIndexPath.section() != kInstalledSection ||
        sourceIndexPath.row() < 0 || sourceIndexPath.row() >= rows || destinationIndexPath.row() < 0 ||
        destinationIndexPath.row() >= rows)
        return;
    const LanguageEntry moved = installed_[static_cast<std::size_t>(sourceIndexPath.row())];
    installed_.erase(installed_.begin() + sourceIndexPath.row());
    installed_.insert(installed_.begin() + destinationIndexPath.row(), moved);
    saveSortOrder();
}

} // namespace vantle
