/*
 * Keeps the catalogue of language packs the store offers, and starts and records their downloads.
 * A serial queue lists the bucket, turns key prefixes into a code-to-folder map and saves it, with
 * the language set derived from it, as property lists; the constructor reads them back, so earlier
 * results serve until a listing succeeds. A download takes its folder from that map, runs on a
 * separate operation queue and reports back here, where the lists are updated before the delegate
 * hears. One mutex guards the instance's lists, queue and catalogue, another the language set,
 * which the whole process shares.
 */
#include "VantleCloudManager.h"

#include "VNDownloadOperation.h"

#include <LanguageUtilities.h>
#include <Log.h>
#include <PropertyList.h>
#include <RunLoop.h>
#include <VNAnalyticsManager.h>
#include <VantleFileManager.h>

#include <algorithm>
#include <charconv>
#include <regex>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "language-catalogue";
constexpr const char* kBundledLanguage = "en-US";
constexpr const char* kBundledLanguageName = "English (US)";
constexpr const char* kPackPrefix = "resourceArchive-";

// Mutex and slot are function-local statics, built at first use, so they are ready even for a
// caller that runs during static initialization. supportedSlot hands out a bare reference, so this
// mutex has to be held for as long as that reference is used.
std::mutex& supportedMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<const LanguageSet>& supportedSlot() {
    static std::shared_ptr<const LanguageSet> languages;
    return languages;
}

std::string plistName(std::string_view name) {
    return std::string(name) + ".plist";
}

// A folder the catalogue can compare: "3013." and a version number.
bool isPackFolder(std::string_view folder) {
    // At least one digit must follow the dot, and nothing else: "3013.7" passes, "3013." and
    // "3013.7/x" do not.
    static const std::regex pattern("^3013\\.[0-9]+$");
    return std::regex_match(folder.begin(), folder.end(), pattern);
}

// Folder -> code entries of a stored dictionary; other entries are left out.
std::map<std::string, std::string> codeFolders(const Value& value) {
    // The result is keyed by code, with the folder as value. A value that is no dictionary gives
    // an empty map, and one bad entry costs only itself.
    std::map<std::string, std::string> out;
    if (const Dictionary* dictionary = value.dictionary())
        for (const auto& [code, folder] : *dictionary)
            if (folder.isString() && VantleFileManager::isValidLanguageCode(code))
                out.emplace(code, *folder.string());
    return out;
}

Value codeFoldersValue(const std::map<std::string, std::string>& entries) {
    Dictionary dictionary;
    for (const auto& [code, folder] : entries) dictionary.emplace(code, Value(folder));
    return Value(std::move(dictionary));
}

std::optional<std::map<std::string, std::string>> readDownloadedVersion() {
    std::optional<Value> stored =
        VantleCloudManager::readPlistFromFile(VANTLE_DOWNLOADED_VERSION_DICTIONARY);
    // nullopt keeps "nothing usable stored" apart from a stored but empty dictionary; the
    // constructor treats both as an empty map.
    if (!stored || !stored->isDictionary()) return std::nullopt;
    return codeFolders(*stored);
}

std::shared_ptr<const VNResourceDictionary> readResourceDictionary() {
    std::optional<Value> stored = VantleCloudManager::readPlistFromFile(VANTLE_RESOURCE_DICTIONARY);
    if (!stored) return nullptr;
    std::optional<VNResourceDictionary> catalogue = VNResourceDictionary::fromValue(*stored);
    if (!catalogue) return nullptr;
    return std::make_shared<const VNResourceDictionary>(std::move(*catalogue));
}

// en-US is versioned from the bundle's folder when nothing else says.
float versionOf(const std::string& code, const std::map<std::string, std::string>& folders) {
    // A code without a folder counts as 0, as does a folder that does not begin with a number, so
    // a listed pack with a positive version beats one that was never downloaded.
    auto it = folders.find(code);
    float version = it == folders.end() ? 0.0f : folderVersion(it->second);
    // The update check calls this for both of its sides, so en-US with no entry on either gets the
    // same version twice and shows no update.
    if (code == kBundledLanguage && version == 0.0f) version = folderVersion(VANTLE_PACK_FOLDER_PREFIX);
    return version;
}

// Takes out one occurrence only: a code requested twice stands in the list twice, and each
// finished download removes one entry.
void removeFirst(std::vector<std::string>& list, const std::string& code) {
    auto it = std::find(list.begin(), list.end(), code);
    if (it != list.end()) list.erase(it);
}

} // namespace

// --- The catalogue's values ----------------------------------------------------------

Value VNResourceDictionary::toValue() const {
    Array folderList;
    for (const std::string& folder : folders) folderList.emplace_back(folder);
    return Value(Dictionary{{VN_AWS_FILE_DICTIONARY_KEY, codeFoldersValue(files)},
                            {VN_AWS_FOLDER_LIST_KEY, Value(std::move(folderList))}});
}

std::optional<VNResourceDictionary> VNResourceDictionary::fromValue(const Value& value) {
    const Value* files = value.find(VN_AWS_FILE_DICTIONARY_KEY);
    const Value* folders = value.find(VN_AWS_FOLDER_LIST_KEY);
    // Strict about the outer shape and lenient inside: a missing key or a wrong container type
    // rejects the whole catalogue, while a single unusable entry or folder is just left out below.
    if (!files || !folders || !files->isDictionary() || !folders->isArray()) return std::nullopt;
    VNResourceDictionary catalogue;
    catalogue.files = codeFolders(*files);
    for (const Value& folder : *folders->array())
        if (folder.isString()) catalogue.folders.push_back(*folder.string());
    return catalogue;
}

float folderVersion(std::string_view folder) {
    // The leading number, as a lenient reader takes it: "3013." is 3013.
    std::size_t end = 0;
    // find gives the position of the first dot, so a second one ends the number: "3013.4.2" is
    // read up to "3013.4". A sign or an exponent ends it as well, which keeps the version from
    // being negative.
    while (end < folder.size() && ((folder[end] >= '0' && folder[end] <= '9') ||
                                   (folder[end] == '.' && folder.find('.') == end)))
        ++end;
    float version = 0;
    auto [ptr, ec] = std::from_chars(folder.data(), folder.data() + end, version);
    (void)ptr;
    // from_chars reports an error for an empty range, so "" and "beta" both give 0 instead of
    // failing.
    return ec == std::errc() ? version : 0.0f;
}

// --- Construction -------------------------------------------------------------------

std::shared_ptr<VantleCloudManager>
VantleCloudManager::initWithDelegate(VNDownloadOperationDelegate* delegate) {
    Error error;
    VantlePackStore store = VantlePackStore::load(&error);
    // Settings that cannot be loaded do not stop construction: the catalogue is built with
    // whatever load returned, and the lists stored earlier stay usable.
    if (!error.description.empty())
        log(LogLevel::Warning, kLogCategory, "no pack store settings: " + error.description);
    return initWithDelegate(delegate, store);
}

std::shared_ptr<VantleCloudManager>
VantleCloudManager::initWithDelegate(VNDownloadOperationDelegate* delegate,
                                     const VantlePackStore& store) {
    // Construction and start are separate because weak_from_this and shared_from_this need a
    // shared_ptr that already owns the object; inside the constructor there is none yet.
    std::shared_ptr<VantleCloudManager> catalogue(new VantleCloudManager(delegate, store));
    catalogue->start();
    return catalogue;
}

VantleCloudManager::VantleCloudManager(VNDownloadOperationDelegate* delegate, VantlePackStore store)
    : delegate_(delegate), store_(std::move(store)),
      cloudQueue_(std::make_unique<SerialQueue>(VANTLE_CLOUD_QUEUE_LABEL)) {
    // The members are filled without the mutex, since no other thread can know the object before
    // the constructor ends.
    lists_.downloadedVersion = readDownloadedVersion().value_or(std::map<std::string, std::string>{});
    resourceDictionary_ = readResourceDictionary();
    std::optional<LanguageSet> stored = readSupportedLanguages();
    // This replaces the set of the whole process, even with null. A null slot makes
    // supportedLanguages try the file again at its next call.
    setSupportedLanguages(stored ? std::make_shared<const LanguageSet>(std::move(*stored)) : nullptr);
    client_ = std::make_shared<net::ObjectStorageClient>(store_.storageConfiguration());
    // The configured client is everyone's from now on, the downloads' too.
    net::ObjectStorageClient::setDefaultClient(client_);
}

void VantleCloudManager::start() {
    // The observer stays registered until the destructor removes it, so it holds the catalogue
    // weakly; a strong reference there would keep the destructor from ever running.
    std::weak_ptr<VantleCloudManager> weak = weak_from_this();
    NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationDidReceiveMemoryWarningNotification,
        [weak](const Notification& notification) {
            if (std::shared_ptr<VantleCloudManager> self = weak.lock())
                self->didReceiveMemoryWarningNotification(notification);
        });
    // The queued task does hold the catalogue, so the first listing goes on even when the caller
    // lets go of it at once.
    std::shared_ptr<VantleCloudManager> self = shared_from_this();
    cloudQueue_->async([self] {
        // False only when there is neither a fresh listing nor an earlier catalogue. The language
        // set saved before is then left alone, not overwritten with the bundled language alone.
        if (self->fetchResourceDictionary()) {
            LanguageSet languages = self->fetchSupportedLanguages();
            setSupportedLanguages(std::make_shared<const LanguageSet>(languages));
            saveSupportedLanguages(languages);
        }
    });
}

VantleCloudManager::~VantleCloudManager() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// --- Stored lists -------------------------------------------------------------------

std::shared_ptr<const LanguageSet> VantleCloudManager::supportedLanguages() {
    {
        // The lock is released before the file is read, so a slow coordinated read does not hold
        // up setSupportedLanguages. Two threads may therefore both read the file, which the second
        // check of the slot below allows for. Null is returned when neither memory nor disk has a
        // set.
        std::lock_guard lock(supportedMutex());
        if (supportedSlot()) return supportedSlot();
    }
    std::optional<LanguageSet> stored = readSupportedLanguages();
    if (!stored) return nullptr;
    auto languages = std::make_shared<const LanguageSet>(std::move(*stored));
    std::lock_guard lock(supportedMutex());
    // Another thread may have put a newer set in meanwhile; that one stays.
    if (!supportedSlot()) supportedSlot() = languages;
    return supportedSlot();
}

void VantleCloudManager::setSupportedLanguages(std::shared_ptr<const LanguageSet> languages) {
    std::lock_guard lock(supportedMutex());
    supportedSlot() = std::move(languages);
}

std::optional<LanguageSet> VantleCloudManager::readSupportedLanguages() {
    std::optional<Value> stored = readPlistFromFile(VANTLE_SUPPORTED_LANGUAGES);
    if (!stored || !stored->isArray()) return std::nullopt;
    LanguageSet languages;
    // One entry per code: a list written by hand or by an older build may
    // hold two, and the screens key their rows by code.
    std::set<std::string> codes;
    // The first entry of a code wins: with en-US, de, en-US the last one is dropped. Entries that
    // fromValue rejects are skipped without spoiling the rest.
    for (const Value& entry : *stored->array())
        if (std::optional<LanguageEntry> language = LanguageEntry::fromValue(entry))
            if (codes.insert(language->code).second) languages.insert(std::move(*language));
    return languages;
}

std::optional<Value> VantleCloudManager::readPlistFromFile(std::string_view name) {
    VantleFileManager& files = VantleFileManager::sharedInstance();
    // Filled by the callback while the read is coordinated. It stays empty when no path is given,
    // so callers treat an absent file like one that cannot be read.
    std::optional<Value> value;
    files.readFilePath(files.pathForFilename(plistName(name)),
                       [&](const std::optional<std::filesystem::path>& path) {
                           if (path) value = plist::readFile(*path);
                       });
    return value;
}

void VantleCloudManager::saveSupportedLanguages(const LanguageSet& languages) {
    Array entries;
    for (const LanguageEntry& language : languages) entries.push_back(language.toValue());
    savePlist(Value(std::move(entries)), VANTLE_SUPPORTED_LANGUAGES);
}

void VantleCloudManager::savePlist(const Value& plist, std::string_view inFile) {
    MaybeError written;
    MaybeError coordination = VantleFileManager::sharedInstance().writeToFilename(
        plistName(inFile), [&](const std::optional<std::filesystem::path>& path) {
            if (path) written = plist::writeFile(plist, *path, true);
        });
    // Coordination and the write can fail separately; the coordination error is named first,
    // because the write may then not have run at all. A failed save is logged and not returned, so
    // the lists in memory stay in use.
    if (MaybeError error = coordination ? coordination : written)
        log(LogLevel::Warning, kLogCategory,
            "cannot save " + std::string(inFile) + ": " + error->description);
}

std::optional<std::string> VantleCloudManager::getLanguageCode(std::string_view prefixPart) {
    const std::string_view prefix = kPackPrefix;
    // The + 1 stands for the closing dot, so a code of at least one character is required.
    // "resourceArchive-de." has 19 characters, of which 16 are prefix and 1 is the dot, leaving
    // "de"; "resourceArchive-." and "resourceArchive-de" give nothing.
    if (prefixPart.size() <= prefix.size() + 1 || prefixPart.substr(0, prefix.size()) != prefix ||
        prefixPart.back() != '.')
        return std::nullopt;
    std::string code(prefixPart.substr(prefix.size(), prefixPart.size() - prefix.size() - 1));
    if (!VantleFileManager::isValidLanguageCode(code)) return std::nullopt;
    return code;
}

// No translations ship: the English name is what every user sees.
std::string VantleCloudManager::localizedDisplayForLanguageName(const std::string& name) {
    return name;
}

// --- Listing ------------------------------------------------------------------------

std::shared_ptr<const VNResourceDictionary> VantleCloudManager::resourceDictionary() const {
    // Only the pointer is copied under the lock. The catalogue behind it is const, so a reader can
    // go on using it while a new listing replaces the member.
    std::lock_guard lock(mutex_);
    return resourceDictionary_;
}

std::shared_ptr<const VNResourceDictionary> VantleCloudManager::getResourceDictionary() {
    std::shared_ptr<const VNResourceDictionary> catalogue;
    // Blocks the caller until the listing is done, after any listing already queued. It has to be
    // called from outside that queue, since sync waits for its turn there.
    cloudQueue_->sync([&] { catalogue = fetchResourceDictionary(); });
    return catalogue ? catalogue : readResourceDictionary();
}

std::shared_ptr<const VNResourceDictionary> VantleCloudManager::fetchResourceDictionary() {
    // Collected in a local object, so a listing that fails halfway leaves the current catalogue
    // untouched.
    VNResourceDictionary listed;
    try {
        // With a delimiter the store groups longer keys into common prefixes, which is why the
        // packs are read from commonPrefixes below and not from the objects.
        auto task = client_->listObjectsTask(store_.bucket, VANTLE_PACK_FOLDER_PREFIX,
                                             VANTLE_PACK_LISTING_DELIMITER);
        {
            // The lock covers only the change of the member. Held across task.get(), it would
            // block the list accessors for as long as the network takes.
            std::lock_guard lock(mutex_);
            listTask_ = task;
        }
        net::StorageResult<net::ObjectListing> result = task.get();
        {
            std::lock_guard lock(mutex_);
            listTask_.reset();
        }
        if (!result) {
            // A store that answered with something unreadable counts as an
            // exception of the listing; an error the store or the network
            // reported is just no listing.
            if (result.error->domain == net::kStorageErrorDomain &&
                result.error->code == net::kStorageMalformedResponse)
                VNAnalyticsManager::trackEventWithAction("AWS List Objects", "Exception",
                                                         result.error->description);
            log(LogLevel::Warning, kLogCategory, "no listing: " + result.error->description);
        } else {
            for (const net::StorageObject& object : result.value->objects)
                listed.folders.push_back(object.key);
            for (const std::string& prefix : result.value->commonPrefixes) {
                // "<folder>/resourceArchive-<code>." and nothing else: any
                // other shape is not a pack of this layout.
                const std::size_t slash = prefix.find('/');
                if (slash == std::string::npos) continue;
                // From "3013.7/resourceArchive-de." come the folder "3013.7" and the code "de". If
                // "3013.8/resourceArchive-de." follows, the entry for "de" becomes "3013.8".
                const std::string folder = prefix.substr(0, slash);
                std::optional<std::string> code = getLanguageCode(prefix.substr(slash + 1));
                if (!isPackFolder(folder) || !code) continue;
                // The store lists in ascending key order, so the last folder wins.
                listed.files[*code] = folder;
            }
        }
    } catch (const std::exception& exception) {
        // Control goes on to the check below, so a task that throws before giving a listing ends
        // with the previous catalogue.
        VNAnalyticsManager::trackEventWithAction("AWS List Objects", "Exception",
                                                 exception.what());
    }
    // A listing without packs or without folder keys counts as none: memory and file keep what
    // they had, and the caller gets the previous catalogue, or null if there is none.
    if (listed.files.empty() || listed.folders.empty()) return resourceDictionary();
    auto catalogue = std::make_shared<const VNResourceDictionary>(std::move(listed));
    // Saved before the mutex is taken, so that file work does not stall readers. A failed save
    // still leaves the new catalogue in use for this run.
    savePlist(catalogue->toValue(), VANTLE_RESOURCE_DICTIONARY);
    std::lock_guard lock(mutex_);
    resourceDictionary_ = catalogue;
    return catalogue;
}

LanguageSet VantleCloudManager::fetchSupportedLanguages() const {
    LanguageSet languages;
    // Inserted before the catalogue is looked at, so the set holds at least en-US even when
    // nothing was ever listed.
    languages.insert(LanguageEntry{kBundledLanguageName, kBundledLanguage,
                                   localizedDisplayForLanguageName(kBundledLanguageName)});
    std::shared_ptr<const VNResourceDictionary> catalogue = resourceDictionary();
    if (!catalogue) return languages;
    for (const auto& [code, folder] : catalogue->files) {
        // The bundled language keeps its one fixed entry.
        if (code == kBundledLanguage) continue;
        // A code without a known name is left out, as a screen would have nothing to show for it.
        std::optional<std::string> name = LanguageUtilities::nameForLanguageCode(code);
        if (!name) continue;
        std::string display = localizedDisplayForLanguageName(*name);
        if (display.empty()) continue;
        languages.insert(LanguageEntry{*name, code, std::move(display)});
    }
    return languages;
}

// --- Downloads ------------------------------------------------------------------------

void VantleCloudManager::downloadLanguagePack(const std::string& languagePack,
                                              const Value& context) {
    std::optional<std::filesystem::path> directory =
        VantleFileManager::sharedInstance().getWritableDirectory();
    std::shared_ptr<VantleCloudManager> self = shared_from_this();
    std::optional<std::string> folder;
    {
        std::lock_guard lock(mutex_);
        // Entered before the checks below, so isDownloading answers true from here on, and the
        // failure path also finds an entry to move to the failed list.
        lists_.currentDownloads.push_back(languagePack);
        if (resourceDictionary_) {
            auto it = resourceDictionary_->files.find(languagePack);
            if (it != resourceDictionary_->files.end()) folder = it->second;
        }
        // The folder is noted now because a listing may change the catalogue while the download
        // runs; the version recorded at the end must be the one that was fetched.
        if (folder) requestedFolders_.emplace(languagePack, *folder);
    }
    // A code the catalogue does not list (or no writable folder) fails at
    // once: nothing is sent and nothing on disk or in the settings changes.
    if (!folder || !directory || !VantleFileManager::isValidLanguageCode(languagePack)) {
        log(LogLevel::Warning, kLogCategory, "no pack to download for that code");
        // An early failure takes the same way as a finished download: posted to the main thread,
        // it updates the lists and then reaches the delegate. The captured self keeps the
        // catalogue alive until then.
        RunLoop::main().post([self, languagePack] {
            self->didFinishDownloadForLanguagePack(languagePack, VNDownloadStatusFailure, Value());
        });
        return;
    }
    _downloadLanguagePack(Request{languagePack, *folder, directory->string()}, context);
}

// Every operation reports to the catalogue itself and holds it until it has
// reported, so the catalogue's bookkeeping runs even after its screen went.
void VantleCloudManager::_downloadLanguagePack(const Request& request, const Value& context) {
    // keyname carries the pack's folder; the operation itself builds the object key from it, such
    // as "3013.7/resourceArchive-de.jet".
    initializeQueue()->addOperation(std::make_shared<VNDownloadOperation>(
        store_.bucket, request.keyname, request.languagePack, request.fileFolderPath,
        shared_from_this(), context));
}

std::shared_ptr<OperationQueue> VantleCloudManager::initializeQueue() {
    // Created on demand, so the first download after a memory warning gets a new queue. The
    // returned shared_ptr keeps the queue alive while an operation is being added, even if a
    // warning drops the member in that moment.
    std::lock_guard lock(mutex_);
    if (!queue_) {
        queue_ = std::make_shared<OperationQueue>("vantle.download");
        queue_->setMaxConcurrentOperationCount(VANTLE_MAX_CONCURRENT_DOWNLOADS);
        queue_->setSuspended(false);
    }
    return queue_;
}

std::shared_ptr<OperationQueue> VantleCloudManager::queue() const {
    std::lock_guard lock(mutex_);
    return queue_;
}

bool VantleCloudManager::deleteLanguagePack(const std::string& languagePack) {
    VantleFileManager& files = VantleFileManager::sharedInstance();
    std::optional<std::filesystem::path> path = files.pathForLanguage(languagePack);
    if (!path || !files.canwriteToResource()) return false;
    // deleteFilePath answers an error or nothing, so the negation makes success true. Only the
    // file is touched: the lists and the recorded version stay as they are.
    return !files.deleteFilePath(path);
}

bool VantleCloudManager::isDownloading(const std::string& languagePack) const {
    std::lock_guard lock(mutex_);
    const auto& current = lists_.currentDownloads;
    return std::find(current.begin(), current.end(), languagePack) != current.end();
}

bool VantleCloudManager::isUpdateAvaiable(const std::string& languagePack) const {
    std::map<std::string, std::string> downloaded = downloadedVersion();
    std::shared_ptr<const VNResourceDictionary> catalogue = resourceDictionary();
    const float current = versionOf(languagePack, downloaded);
    const float listed =
        versionOf(languagePack, catalogue ? catalogue->files : std::map<std::string, std::string>{});
    // With "3013.5" recorded and "3013.7" listed the answer is true. Equal versions give false,
    // and so does a code other than en-US that the catalogue lacks, since its listed version is 0.
    return listed > current;
}

void VantleCloudManager::didReceiveMemoryWarningNotification(const Notification&) {
    std::shared_ptr<OperationQueue> queue;
    {
        std::lock_guard lock(mutex_);
        // Moving the pointer out empties the member, which tells initializeQueue to build a new
        // queue. The cancelling below then runs without the mutex.
        queue = std::move(queue_);
    }
    // What the queue still holds runs on after it is dropped (its operations
    // are not marked cancelled), and reports as it ends.
    if (queue) queue->cancelAllOperations();
}

void VantleCloudManager::setProgress(float progress, const std::string& forLanguagePack,
                                     const Value& context) {
    // Loaded once into a local, so the test and the call use the same pointer even if the member
    // changes in between. It is a raw pointer the catalogue does not own, so the delegate has to
    // outlive its registration.
    if (VNDownloadOperationDelegate* delegate = delegate_.load())
        delegate->setProgress(progress, forLanguagePack, context);
}

void VantleCloudManager::didFinishDownloadForLanguagePack(const std::string& languagePack,
                                                          int withStatus, const Value&) {
    std::optional<std::string> folder;
    {
        // All list changes happen under one lock, so no reader finds the code gone from the
        // current downloads but not yet among the completed or failed ones.
        std::lock_guard lock(mutex_);
        removeFirst(lists_.currentDownloads, languagePack);
        auto requested = requestedFolders_.find(languagePack);
        if (requested != requestedFolders_.end()) {
            folder = requested->second;
            requestedFolders_.erase(requested);
        }
        if (withStatus == VNDownloadStatusSuccess)
            lists_.completedDownloads.push_back(languagePack);
        else
            lists_.failedDownloads.push_back(languagePack);
    }
    // Called after the lock is released, because recordDownloadedVersion takes the same mutex
    // itself once its file work is done.
    if (withStatus == VNDownloadStatusSuccess && folder) recordDownloadedVersion(languagePack, *folder);
    // The delegate comes last, so it already finds the updated lists and version when it asks for
    // them in its callback.
    if (VNDownloadOperationDelegate* delegate = delegate_.load())
        delegate->didFinishDownloadForLanguagePack(languagePack, withStatus, Value());
}

// The folder that was fetched, set in the stored list as it is now: a
// listing meanwhile may name a newer folder, and another catalogue may have
// recorded other codes since this one read the list.
void VantleCloudManager::recordDownloadedVersion(const std::string& languagePack,
                                                 const std::string& folder) {
    std::map<std::string, std::string> merged;
    MaybeError error = VantleFileManager::sharedInstance().readAndModifyFile(
        plistName(VANTLE_DOWNLOADED_VERSION_DICTIONARY),
        [&](const VantleFileManager::ReadWritePaths& paths) {
            // Reading and writing share one coordinated step, so an entry another writer adds
            // cannot fall between them and be lost. A missing or unusable list starts empty.
            std::optional<Value> stored = plist::readFile(paths.readPath);
            if (stored && stored->isDictionary()) merged = codeFolders(*stored);
            merged[languagePack] = folder;
            if (MaybeError written = plist::writeFile(codeFoldersValue(merged), paths.writePath, true))
                log(LogLevel::Warning, kLogCategory,
                    "cannot save the downloaded versions: " + written->description);
        });
    if (error) {
        log(LogLevel::Warning, kLogCategory,
            "cannot save the downloaded versions: " + error->description);
        // The callback may not have run, so merged may lack the code. Adding it here lets this run
        // know the download even though the file does not.
        merged[languagePack] = folder;
    }
    std::lock_guard lock(mutex_);
    // Entries are set one by one instead of replacing the map, so codes known in memory but absent
    // from the file stay.
    for (const auto& [code, stored] : merged) lists_.downloadedVersion[code] = stored;
}

std::vector<std::string> VantleCloudManager::currentDownloads() const {
    // This accessor and the ones below return copies, so a caller can walk the result without the
    // lock while downloads go on changing the lists.
    std::lock_guard lock(mutex_);
    return lists_.currentDownloads;
}

std::vector<std::string> VantleCloudManager::completedDownloads() const {
    std::lock_guard lock(mutex_);
    return lists_.completedDownloads;
}

std::vector<std::string> VantleCloudManager::failedDownloads() const {
    std::lock_guard lock(mutex_);
    return lists_.failedDownloads;
}

std::map<std::string, std::string> VantleCloudManager::downloadedVersion() const {
    std::lock_guard lock(mutex_);
    return lists_.downloadedVersion;
}

void VantleCloudManager::editDownloadLists(const std::function<void(DownloadLists&)>& edit) {
    std::lock_guard lock(mutex_);
    // The edit runs with the mutex held, so other threads see its changes as one. It should work
    // only on the lists it is given and not call the accessors, which take the same mutex. An
    // empty function changes nothing.
    if (edit) edit(lists_);
}

} // namespace vantle
