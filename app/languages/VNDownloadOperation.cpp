#include "VNDownloadOperation.h"

#include "FileMD5Hash.h"

#include <FileLock.h>
#include <FileSystem.h>
#include <Log.h>
#include <RunLoop.h>
#include <VNAnalyticsManager.h>
#include <VantleFileManager.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "language-download";

bool isPresent(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

void removeIfPresent(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// A rename is durable once its folder is.
void syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// Runs the change under a coordinated write of the pack, so that the
// keyboard, which reads packs under coordination, never opens it meanwhile.
bool coordinatedWrite(const std::filesystem::path& pack, const std::function<void()>& change) {
    MaybeError error = VantleFileManager::sharedInstance().writeToFilepath(
        pack, [&](const std::optional<std::filesystem::path>&) { change(); });
    return !error;
}

} // namespace

VNDownloadOperation::VNDownloadOperation(std::string bucketName, std::string languagePackCloudFolder,
                                         std::string languagePack,
                                         std::filesystem::path collectionPath,
                                         std::shared_ptr<VNDownloadOperationDelegate> withDelegate,
                                         Value context)
    : bucket_(std::move(bucketName)), folder_(std::move(languagePackCloudFolder)),
      key_(folder_ + "/resourceArchive-" + languagePack + ".jet"),
      // A code that is no well-formed code never becomes part of a path.
      destination_(VantleFileManager::isValidLanguageCode(languagePack) && !collectionPath.empty()
                       ? collectionPath / ("resourceArchive-" + languagePack + ".jet")
                       : std::filesystem::path()),
      context_(std::move(context)), client_(net::ObjectStorageClient::defaultClient()),
      languagePack_(std::move(languagePack)), delegate_(std::move(withDelegate)) {}

std::string VNDownloadOperation::languagePack() const {
    std::lock_guard lock(mutex_);
    return languagePack_;
}

std::shared_ptr<VNDownloadOperationDelegate> VNDownloadOperation::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void VNDownloadOperation::setDelegate(std::shared_ptr<VNDownloadOperationDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::optional<std::filesystem::path> VNDownloadOperation::backupURL() const {
    std::lock_guard lock(mutex_);
    return backupURL_;
}

std::filesystem::path VNDownloadOperation::partURL() const {
    return destination_.empty() ? std::filesystem::path() : withSuffix(destination_, ".part");
}

std::optional<std::string> VNDownloadOperation::computeMD5HashOfBinary(
    const std::filesystem::path& path) {
    return FileMD5HashCreateWithPath(path.string(), 4096);
}

void VNDownloadOperation::cancel() {
    if (client_) client_->cancelAll();
}

void VNDownloadOperation::main() {
    const bool folderIsPlain = !folder_.empty() && folder_.find('/') == std::string::npos &&
                               folder_ != "." && folder_ != "..";
    if (destination_.empty() || !folderIsPlain || !client_) {
        handleDownloadError("the request names no pack that can be downloaded");
        return;
    }
    // One download of a pack at a time, in this process and any other.
    Error lockError;
    std::optional<FileLock> downloading =
        FileLock::acquire(FileLock::sidecarFor(partURL()), FileLock::Mode::Exclusive, &lockError);
    if (!downloading) {
        handleDownloadError("the pack's download lock failed: " + lockError.description);
        return;
    }
    recoverFromInterruptedInstall();

    net::StorageResult<net::ObjectHead> head = client_->headObject(bucket_, key_);
    if (!head) {
        handleDownloadError(head.error->description);
        return;
    }
    std::string eTag = head.value->eTag.value_or("");
    eTag.erase(std::remove(eTag.begin(), eTag.end(), '"'), eTag.end());
    // Progress is the share of the length the head gave; without one (or for
    // an empty object) there is nothing to divide by, so none is reported.
    const std::optional<std::uint64_t> total = head.value->contentLength;
    auto progress = [this, total](std::uint64_t, std::uint64_t written,
                                  std::optional<std::uint64_t>) {
        if (total && *total > 0)
            reportProgress(static_cast<float>(written) / static_cast<float>(*total));
    };
    net::StorageResult<net::ObjectHead> get = client_->getObject(bucket_, key_, partURL(), progress);
    if (!get) {
        handleDownloadError(get.error->description);
        return;
    }
    std::optional<std::string> digest = computeMD5HashOfBinary(partURL());
    if (!digest || *digest != eTag) {
        handleDownloadError(VANTLE_CHECKSUM_MISMATCH);
        return;
    }
    if (std::optional<std::string> failure = install()) {
        handleDownloadError(*failure);
        return;
    }
    handleDownloadSuccess();
}

std::optional<std::string> VNDownloadOperation::install() {
    std::optional<std::string> failure;
    const bool coordinated = coordinatedWrite(destination_, [&] {
        if (isPresent(destination_) && !backupExistingFileIfNeeded()) {
            failure = "the previous pack could not be kept";
            return;
        }
        if (::rename(partURL().c_str(), destination_.c_str()) != 0) {
            failure = "the pack could not be put in place";
            return;
        }
        syncDirectory(destination_.parent_path());
        deleteBackupFileIfPresent();
    });
    if (!coordinated && !failure) failure = "the pack could not be locked for writing";
    return failure;
}

bool VNDownloadOperation::backupExistingFileIfNeeded() {
    const std::filesystem::path backup = withSuffix(destination_, ".bak");
    removeIfPresent(backup);
    // A second name for the same file: the pack itself never goes away.
    bool kept = ::link(destination_.c_str(), backup.c_str()) == 0;
    if (!kept) {
        std::error_code error;
        kept = std::filesystem::copy_file(destination_, backup, error) && !error;
    }
    std::lock_guard lock(mutex_);
    backupURL_ = kept ? std::optional<std::filesystem::path>(backup) : std::nullopt;
    return kept;
}

void VNDownloadOperation::restoreFromBackupIfAvailable() {
    const std::filesystem::path backup = withSuffix(destination_, ".bak");
    if (!isPresent(destination_) && isPresent(backup)) ::rename(backup.c_str(), destination_.c_str());
    deleteBackupFileIfPresent();
}

void VNDownloadOperation::deleteBackupFileIfPresent() {
    removeIfPresent(withSuffix(destination_, ".bak"));
    std::lock_guard lock(mutex_);
    backupURL_.reset();
}

// A download killed before its end may have left a part or a backup behind;
// the pack itself is always whole.
void VNDownloadOperation::recoverFromInterruptedInstall() {
    removeIfPresent(partURL());
    if (isPresent(withSuffix(destination_, ".bak")))
        coordinatedWrite(destination_, [this] { restoreFromBackupIfAvailable(); });
}

void VNDownloadOperation::handleDownloadError(const std::string& reason) {
    if (!destination_.empty()) {
        removeIfPresent(partURL());
        if (isPresent(withSuffix(destination_, ".bak")))
            coordinatedWrite(destination_, [this] { restoreFromBackupIfAvailable(); });
    }
    log(LogLevel::Warning, kLogCategory, "language pack " + languagePack() + ": " + reason);
    report(VNDownloadStatusFailure);
}

void VNDownloadOperation::handleDownloadSuccess() {
    deleteBackupFileIfPresent();
    log(LogLevel::Info, kLogCategory, "language pack " + languagePack() + " installed");
    report(VNDownloadStatusSuccess);
}

// The report holds the operation until it has run, so the progress posted
// before it still finds the operation there. main() does not wait for it: a
// main thread that no longer runs its loop (the app quitting) must never
// hold a download thread.
void VNDownloadOperation::report(int status) {
    std::shared_ptr<VNDownloadOperation> self = shared_from_this();
    RunLoop::main().post([self, status] {
        std::shared_ptr<VNDownloadOperationDelegate> delegate = self->delegate();
        if (!delegate) return;
        const std::string code = self->languagePack();
        delegate->didFinishDownloadForLanguagePack(code, status, self->context_);
        VNAnalyticsManager::trackEventWithAction(
            "Language Download", status == VNDownloadStatusSuccess ? "Finished" : "Failed", code);
    });
}

// Reported in steps of at least a hundredth (and at the end), so a fast
// transfer does not flood the main thread with reports.
void VNDownloadOperation::reportProgress(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    {
        std::lock_guard lock(mutex_);
        if (progress <= lastProgress_ || (progress < 1.0f && progress < lastProgress_ + 0.01f))
            return;
        lastProgress_ = progress;
    }
    std::weak_ptr<VNDownloadOperation> weak = weak_from_this();
    RunLoop::main().post([weak, progress] {
        std::shared_ptr<VNDownloadOperation> self = weak.lock();
        if (!self) return;
        if (std::shared_ptr<VNDownloadOperationDelegate> delegate = self->delegate())
            delegate->setProgress(progress, self->languagePack(), self->context_);
    });
}

} // namespace vantle
