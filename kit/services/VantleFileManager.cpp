#include "VantleFileManager.h"

#include "VantleProcess.h"

#include <AccessPolicy.h>
#include <FileSystem.h>
#include <Log.h>
#include <Paths.h>
#include <PropertyList.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <regex>

namespace vantle {

namespace {

Error serviceError(const char* domain, const char* text) {
    return Error{domain, 0, text, {}};
}
Error noWriteAccess() {
    return serviceError(VANTLE_ERROR_DOMAIN, VANTLE_NO_WRITE_ACCESS_TEXT);
}

// The name without its leading "/", or none when it would not stay a single
// entry of the folder it is looked up in.
std::optional<std::string> plainName(std::string_view filename) {
    std::size_t start = filename.find_first_not_of('/');
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view name = filename.substr(start);
    if (!paths::isPlainName(name)) return std::nullopt;
    return std::string(name);
}

} // namespace

// The coordination here tells nobody of changes, so the service presents no
// item to it and needs no presenter queue: it only passes itself as the
// presenter of its own coordinators.
VantleFileManager& VantleFileManager::sharedInstance() {
    static VantleFileManager manager;
    return manager;
}

VantleFileManager::VantleFileManager() : appGroup_(VANTLE_APP_GROUP) {
    paths::provisionAppGroupContainer(appGroup_);
    paths::provisionProcessFolders();
    if (MaybeError error = _setupSharedDirectory())
        log(LogLevel::Warning, "files", "shared folder unavailable: " + error->description);
    directoryToWrite_ = _getWritableDirectory();
}

MaybeError VantleFileManager::_setupSharedDirectory() {
    directoryURL_ = paths::appGroupContainer(appGroup_) / VANTLE_RESOURCES_FOLDER;
    if (fs::exists(directoryURL_)) return std::nullopt;
    return fs::createDirectory(directoryURL_, false);
}

std::optional<std::filesystem::path> VantleFileManager::_getWritableDirectory() {
    canwriteToResource_ = true;
    if (canReadWriteToDirectory(directoryURL_)) return directoryURL_;
    std::filesystem::path documents = _documentDirectory();
    if (canReadWriteToDirectory(documents)) return documents;
    canwriteToResource_ = false;
    return std::nullopt;
}

bool VantleFileManager::canReadWriteToDirectory(const std::filesystem::path& directory) const {
    static std::atomic<unsigned> counter{0};
    // A name of its own, so that two processes probing at once, or a probe
    // file left behind, never make the answer wrong.
    std::filesystem::path probe =
        directory / (std::string(VANTLE_WRITE_PROBE_PREFIX) + "-" + std::to_string(::getpid()) +
                     "-" + std::to_string(counter++) + ".txt");
    if (fs::createFileExclusively(probe)) return false;
    bool present = fs::isRegularFile(probe);
    fs::removeItem(probe);
    return present;
}

std::filesystem::path VantleFileManager::_documentDirectory() {
    return paths::documentsDirectory();
}

std::filesystem::path VantleFileManager::_getBundlePath() {
    return paths::bundleResourcesDirectory();
}

std::optional<std::filesystem::path>
VantleFileManager::pathForFilename(std::string_view filename) const {
    std::optional<std::string> name = plainName(filename);
    if (!name) return std::nullopt;
    for (const std::filesystem::path& folder :
         {directoryURL_, _getBundlePath(), _documentDirectory()}) {
        if (folder.empty() || !fs::isDirectory(folder)) continue;
        std::filesystem::path candidate = folder / *name;
        if (fs::isRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

bool VantleFileManager::isValidLanguageCode(std::string_view code) {
    static const std::regex pattern("^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*$");
    return std::regex_match(code.begin(), code.end(), pattern);
}

std::optional<std::filesystem::path>
VantleFileManager::pathForLanguage(std::string_view languageCode) const {
    if (!isValidLanguageCode(languageCode)) return std::nullopt;
    return pathForFilename("/resourceArchive-" + std::string(languageCode) + ".jet");
}

bool VantleFileManager::hasLanguagePack(std::string_view filename) const {
    return pathForFilename(filename).has_value();
}

std::filesystem::path VantleFileManager::getDefaultLanguagePackResourcePath() const {
    return directoryURL_ / "resourceArchive-en-US.jet";
}

std::optional<std::filesystem::path>
VantleFileManager::pathForFileInBundle(std::string_view resourceName) {
    std::optional<std::string> name = plainName(resourceName);
    if (!name) return std::nullopt;
    std::filesystem::path candidate = _getBundlePath() / *name;
    if (!fs::exists(candidate)) return std::nullopt;
    return candidate;
}

bool VantleFileManager::isSharedPath(const std::filesystem::path& path) const {
    return paths::isInside(path, directoryURL_);
}

MaybeError VantleFileManager::readFilename(std::string_view filename,
                                           const PathBlock& block) const {
    return readFilePath(pathForFilename(filename), block);
}

MaybeError VantleFileManager::readFilePath(const std::optional<std::filesystem::path>& path,
                                           const PathBlock& block) const {
    if (path && isSharedPath(*path)) {
        FileCoordinator coordinator(this);
        return coordinator.coordinateReading(*path, FileCoordinator::ReadingWithoutChanges,
                                             [&](const std::filesystem::path& p) {
                                                 if (block) block(p);
                                             });
    }
    // Not found reaches the block as no path, so that it can tell.
    if (block) block(path);
    return std::nullopt;
}

MaybeError VantleFileManager::writeToFilename(std::string_view filename,
                                              const PathBlock& block) const {
    if (!canwriteToResource_ || !directoryToWrite_) return noWriteAccess();
    std::optional<std::string> name = plainName(filename);
    if (!name) return serviceError(VANTLE_ERROR_DOMAIN, VANTLE_FILE_PATH_NIL_TEXT);
    return writeToFilepath(*directoryToWrite_ / *name, block);
}

MaybeError VantleFileManager::writeToFilepath(const std::optional<std::filesystem::path>& path,
                                              const PathBlock& block) const {
    if (!path || path->empty()) return serviceError(VANTLE_ERROR_DOMAIN, VANTLE_FILE_PATH_NIL_TEXT);
    if (isSharedPath(*path)) {
        FileCoordinator coordinator(this);
        return coordinator.coordinateWriting(*path, FileCoordinator::WritingForReplacing,
                                             [&](const std::filesystem::path& p) {
                                                 if (block) block(p);
                                             });
    }
    if (block) block(path);
    return std::nullopt;
}

MaybeError
VantleFileManager::deleteFilePath(const std::optional<std::filesystem::path>& path) const {
    if (!path) return std::nullopt;
    if (!canwriteToResource_) return noWriteAccess();
    MaybeError removal;
    MaybeError coordination =
        writeToFilepath(path, [&](const std::optional<std::filesystem::path>& p) {
            if (!p || !fs::exists(*p)) return;
            removal = fs::removeItem(*p);
            if (fs::isNotFound(removal)) removal.reset();
        });
    return coordination ? coordination : removal;
}

MaybeError VantleFileManager::writeDictionary(const std::optional<Dictionary>& dictionary,
                                              std::string_view filename) const {
    return executePlistWrite(filename, dictionary);
}

MaybeError VantleFileManager::executePlistWrite(std::string_view filename,
                                                const std::optional<Dictionary>& dictionary) const {
    if (!dictionary)
        return serviceError(VANTLE_FILEMANAGER_ERROR_DOMAIN, VANTLE_DICTIONARY_NIL_TEXT);
    MaybeError written;
    MaybeError coordination =
        writeToFilename(filename, [&](const std::optional<std::filesystem::path>& p) {
            if (p) written = plist::writeFile(Value(*dictionary), *p, true);
        });
    return coordination ? coordination : written;
}

MaybeError VantleFileManager::readAndModifyFile(std::string_view filename,
                                                const ReadWriteBlock& block) const {
    std::optional<std::string> name = plainName(filename);
    if (!name)
        return serviceError(VANTLE_FILEMANAGER_ERROR_DOMAIN, VANTLE_READ_MODIFY_PATH_NIL_TEXT);
    if (!canwriteToResource_ || !directoryToWrite_) return noWriteAccess();
    std::filesystem::path writePath = *directoryToWrite_ / *name;

    std::optional<std::filesystem::path> readPath;
    if (fs::isRegularFile(writePath))
        readPath = writePath;
    else
        readPath = pathForFilename(*name);
    if (!readPath) {
        MaybeError created = fs::createFileExclusively(writePath);
        if (created && created->code != EEXIST) return created;
        readPath = writePath;
    }

    MaybeError missing;
    auto accessor = [&](const std::filesystem::path& r, const std::filesystem::path& w) {
        if (r.empty() || w.empty()) {
            missing =
                serviceError(VANTLE_FILEMANAGER_ERROR_DOMAIN, VANTLE_READ_MODIFY_PATH_NIL_TEXT);
            return;
        }
        if (block) block(ReadWritePaths{r, w});
    };
    FileCoordinator coordinator(this);
    MaybeError coordination;
    if (*readPath == writePath) {
        coordination = coordinator.coordinateReadingAndWriting(
            *readPath, FileCoordinator::ReadingWithoutChanges, writePath,
            FileCoordinator::WritingForReplacing, accessor);
    } else {
        // The other copy lies in the read-only bundle, which nobody writes:
        // holding the file being written is enough.
        coordination = coordinator.coordinateWriting(
            writePath, FileCoordinator::WritingForReplacing,
            [&](const std::filesystem::path& w) { accessor(*readPath, w); });
    }
    return coordination ? coordination : missing;
}

void VantleFileManager::_copyAllResourcesIfNeeded(const std::filesystem::path& destination) const {
    std::filesystem::path bundle = _getBundlePath();
    for (const std::string& name : fs::listDirectory(bundle)) {
        if (fs::exists(destination / name)) continue;
        // A resource that cannot be copied is looked up in the bundle instead.
        fs::copyItem(bundle / name, destination / name);
    }
}

} // namespace vantle
