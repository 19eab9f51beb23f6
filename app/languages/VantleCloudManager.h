#pragma once
// The containing app's catalogue of the language packs in cloud storage. It
// lists the store, works out the folder that holds the newest pack of each
// language code, keeps the set of supported languages and the folder of
// every pack it downloaded, answers whether an installed pack has an
// update, and queues downloads (VNDownloadOperation, at most 4 at a time).
//
// Store layout: pack objects "<folder>/resourceArchive-<code>.jet" in folders
// "3013.<version>", each folder with a marker object "<folder>/". Listing by
// prefix "3013." and delimiter "." gives the markers as objects and each
// pack as the common prefix "<folder>/resourceArchive-<code>.".
//
// A catalogue lives as long as the screen that made it, which is its
// delegate and clears that when it goes. It is always owned by a
// shared_ptr: the listings queued on its serial queue and the downloads
// that report to it share it, so it outlives whatever they still have to
// do. The catalogue and the process-wide supported set are immutable
// snapshots, replaced whole under a mutex; readers keep the one they got.

#include "LanguageEntry.h"
#include "VNDownloadOperationDelegate.h"
#include "VantlePackStore.h"

#include <NotificationCenter.h>
#include <ObjectStorageClient.h>
#include <OperationQueue.h>
#include <SerialQueue.h>
#include <Value.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

inline constexpr const char* VN_AWS_FILE_DICTIONARY_KEY = "VN_AWS_FILE_DICTIONARY_KEY";
inline constexpr const char* VN_AWS_FOLDER_LIST_KEY = "VN_AWS_FOLDER_LIST_KEY";
inline constexpr const char* VANTLE_DOWNLOADED_VERSION_DICTIONARY =
    "VantleDownloadedVersionDictionary";
inline constexpr const char* VANTLE_RESOURCE_DICTIONARY = "VantleResourceDictionary";
inline constexpr const char* VANTLE_SUPPORTED_LANGUAGES = "VantleSupportedLanguages";
inline constexpr const char* VANTLE_CLOUD_QUEUE_LABEL =
    "com.vantle.sdk.VantleCloudManager.serialQueue";
inline constexpr const char* VANTLE_PACK_FOLDER_PREFIX = "3013.";
inline constexpr const char* VANTLE_PACK_LISTING_DELIMITER = ".";
inline constexpr int VANTLE_MAX_CONCURRENT_DOWNLOADS = 4;
// Posted by the app when the system is short of memory (tests post it).
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

// The catalogue: code -> folder of its newest pack, and the folder markers.
struct VNResourceDictionary {
    std::map<std::string, std::string> files;
    std::vector<std::string> folders;

    Value toValue() const;
    // None unless the value has both keys with values of their types;
    // entries whose code is no well-formed code are left out.
    static std::optional<VNResourceDictionary> fromValue(const Value& value);
    friend bool operator==(const VNResourceDictionary&, const VNResourceDictionary&) = default;
};

// A folder's version: its name read as a 32-bit float, the way a person
// reads it whatever the locale ("3013.10" is 3013.1); 0 when it is no number.
float folderVersion(std::string_view folder);

class VantleCloudManager : public VNDownloadOperationDelegate,
                           public std::enable_shared_from_this<VantleCloudManager> {
public:
    // The lists that the catalogue's lock guards, as the screen edits them.
    struct DownloadLists {
        std::vector<std::string> currentDownloads;
        std::vector<std::string> completedDownloads;
        std::vector<std::string> failedDownloads;
        std::map<std::string, std::string> downloadedVersion; // code -> folder
    };

    // Construction: reads the stored lists, configures the storage client
    // from the app's settings and queues a first listing.
    static std::shared_ptr<VantleCloudManager> initWithDelegate(VNDownloadOperationDelegate* delegate);
    // The same with the store's settings given.
    static std::shared_ptr<VantleCloudManager> initWithDelegate(VNDownloadOperationDelegate* delegate,
                                                                const VantlePackStore& store);
    ~VantleCloudManager() override;
    VantleCloudManager(const VantleCloudManager&) = delete;
    VantleCloudManager& operator=(const VantleCloudManager&) = delete;

    // The process-wide supported set, read once from the stored list when
    // none is held; none when there is neither.
    static std::shared_ptr<const LanguageSet> supportedLanguages();
    static std::optional<LanguageSet> readSupportedLanguages();
    static std::optional<Value> readPlistFromFile(std::string_view name);
    static void saveSupportedLanguages(const LanguageSet& languages);
    // Writes "<name>.plist" into the writable folder; failures are logged only.
    static void savePlist(const Value& plist, std::string_view inFile);
    // The code of a prefix's second part ("resourceArchive-de-DE." gives
    // "de-DE"); none for any other shape or a malformed code.
    static std::optional<std::string> getLanguageCode(std::string_view prefixPart);
    static std::string localizedDisplayForLanguageName(const std::string& name);
    // Replaces the process-wide set (none clears it).
    static void setSupportedLanguages(std::shared_ptr<const LanguageSet> languages);

    // Lists on the serial queue and waits for it (and every listing queued
    // before it); the new catalogue, else the stored one.
    std::shared_ptr<const VNResourceDictionary> getResourceDictionary();
    // One listing; the new catalogue, or the one held before when the
    // listing yields nothing. Runs on the serial queue.
    std::shared_ptr<const VNResourceDictionary> fetchResourceDictionary();
    LanguageSet fetchSupportedLanguages() const;
    std::shared_ptr<const VNResourceDictionary> resourceDictionary() const;

    void downloadLanguagePack(const std::string& languagePack, const Value& context);
    bool deleteLanguagePack(const std::string& languagePack);
    bool isDownloading(const std::string& languagePack) const;
    bool isUpdateAvaiable(const std::string& languagePack) const;
    void didReceiveMemoryWarningNotification(const Notification& notification);

    // VNDownloadOperationDelegate: the catalogue's own bookkeeping, then the
    // delegate's turn. Main thread.
    void setProgress(float progress, const std::string& forLanguagePack,
                     const Value& context) override;
    void didFinishDownloadForLanguagePack(const std::string& languagePack, int withStatus,
                                          const Value& context) override;

    VNDownloadOperationDelegate* delegate() const { return delegate_.load(); }
    void setDelegate(VNDownloadOperationDelegate* delegate) { delegate_.store(delegate); }
    std::shared_ptr<OperationQueue> queue() const;
    std::vector<std::string> currentDownloads() const;
    std::vector<std::string> completedDownloads() const;
    std::vector<std::string> failedDownloads() const;
    std::map<std::string, std::string> downloadedVersion() const;
    // Runs the edit under the catalogue's lock.
    void editDownloadLists(const std::function<void(DownloadLists&)>& edit);

    const VantlePackStore& store() const { return store_; }
    std::shared_ptr<net::ObjectStorageClient> storageClient() const { return client_; }

private:
    struct Request {
        std::string languagePack;
        std::string keyname;        // the folder
        std::string fileFolderPath; // the writable directory
    };

    VantleCloudManager(VNDownloadOperationDelegate* delegate, VantlePackStore store);
    void start();
    void _downloadLanguagePack(const Request& request, const Value& context);
    // The download queue, made when there is none.
    std::shared_ptr<OperationQueue> initializeQueue();
    void recordDownloadedVersion(const std::string& languagePack, const std::string& folder);

    std::atomic<VNDownloadOperationDelegate*> delegate_;
    VantlePackStore store_;
    std::shared_ptr<net::ObjectStorageClient> client_;
    std::unique_ptr<SerialQueue> cloudQueue_;

    mutable std::mutex mutex_; // the catalogue's lock
    std::shared_ptr<const VNResourceDictionary> resourceDictionary_;
    std::optional<std::shared_future<net::StorageResult<net::ObjectListing>>> listTask_;
    std::shared_ptr<OperationQueue> queue_;
    DownloadLists lists_;
    // The folder each requested download fetches, in request order.
    std::multimap<std::string, std::string> requestedFolders_;
};

} // namespace vantle
