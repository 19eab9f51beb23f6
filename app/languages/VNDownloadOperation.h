#pragma once
// Downloads one language pack from cloud storage into a folder of the
// shared container and installs it only once it is proven: the object is
// streamed to "<pack>.part", its MD5 digest must equal the entity tag the
// store reports (quotes ignored; a multi-part or upper-case tag never
// matches), and then, under a coordinated write of the pack, the old pack
// is linked as "<pack>.bak", the part renamed over the pack and synced, and
// the backup dropped. So the keyboard finds the old pack or the new one,
// never a part of one, whatever happens, a killed app included. On failure
// the part goes and the backup comes back only where the pack is missing.
// One pack downloads at a time, across processes too.
//
// Progress and the outcome go to the delegate on the main thread; the
// operation's own thread does the work, verification and installation
// included, so a large pack never holds the main thread up.

#include "VNDownloadOperationDelegate.h"

#include <ObjectStorageClient.h>
#include <OperationQueue.h>
#include <Value.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vantle {

inline constexpr const char* VANTLE_CHECKSUM_MISMATCH = "ChecksumMismatch";

class VNDownloadOperation : public Operation,
                            public std::enable_shared_from_this<VNDownloadOperation> {
public:
    // Downloads "<folder>/resourceArchive-<code>.jet" from the bucket with the
    // process's default storage client into <collectionPath>.
    VNDownloadOperation(std::string bucketName, std::string languagePackCloudFolder,
                        std::string languagePack, std::filesystem::path collectionPath,
                        std::shared_ptr<VNDownloadOperationDelegate> withDelegate, Value context);

    void main() override;
    // Ends every transfer of the storage client, this operation's and the
    // others'; the operation is not marked cancelled, so one still waiting
    // runs when its turn comes.
    void cancel() override;

    static std::optional<std::string> computeMD5HashOfBinary(const std::filesystem::path& path);

    std::string languagePack() const;
    std::shared_ptr<VNDownloadOperationDelegate> delegate() const;
    void setDelegate(std::shared_ptr<VNDownloadOperationDelegate> delegate);
    // The previous pack's backup while an installation holds one.
    std::optional<std::filesystem::path> backupURL() const;

    const std::filesystem::path& destination() const { return destination_; }
    std::filesystem::path partURL() const;

private:
    // Each step answers the failure that stopped it, if any.
    std::optional<std::string> install();
    bool backupExistingFileIfNeeded();
    void restoreFromBackupIfAvailable();
    void deleteBackupFileIfPresent();
    void recoverFromInterruptedInstall();
    void handleDownloadError(const std::string& reason);
    void handleDownloadSuccess();
    void report(int status);
    void reportProgress(float progress);

    const std::string bucket_;
    const std::string folder_;
    const std::string key_;
    const std::filesystem::path destination_;
    const Value context_;
    const std::shared_ptr<net::ObjectStorageClient> client_;

    mutable std::mutex mutex_;
    std::string languagePack_;
    std::shared_ptr<VNDownloadOperationDelegate> delegate_;
    std::optional<std::filesystem::path> backupURL_;
    float lastProgress_ = -1;
};

} // namespace vantle
