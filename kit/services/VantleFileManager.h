#pragma once
// The files both deliverables share live in the "Resources" folder of the
// app-group container. This service creates that folder, chooses once per
// process the folder it may write to, finds a file by name (shared folder,
// then the bundle, then the documents folder) and runs reads and writes of
// shared files under file coordination, so that neither process ever sees
// a half-written file. Operations report failure as a returned error and
// never throw.

#include <Error.h>
#include <FileCoordinator.h>
#include <Value.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

inline constexpr const char* VANTLE_ERROR_DOMAIN = "com.vantle.error";
inline constexpr const char* VANTLE_FILEMANAGER_ERROR_DOMAIN = "com.vantle.error.filemanager";
inline constexpr const char* VANTLE_NO_WRITE_ACCESS_TEXT =
    "No write access currently available due to no shared access";
inline constexpr const char* VANTLE_FILE_PATH_NIL_TEXT = "File path is nil";
inline constexpr const char* VANTLE_DICTIONARY_NIL_TEXT = "dictionary passed in for write is nil";
inline constexpr const char* VANTLE_READ_MODIFY_PATH_NIL_TEXT = "Read and Modify file path is nil";

inline constexpr const char* VANTLE_RESOURCES_FOLDER = "Resources";
inline constexpr const char* VANTLE_INTERNAL_DICTIONARY_FILE = "VNInternalDictionary.plist";
inline constexpr const char* VANTLE_EXTERNAL_FACEBOOK_FILE = "VnExternalFacebookDictionary.plist";
inline constexpr const char* VANTLE_EXTERNAL_TWITTER_FILE = "VnExternalTwitterDictionary.plist";
inline constexpr const char* VANTLE_EXTERNAL_GMAIL_FILE = "VnExternalGmailDictionary.plist";
inline constexpr const char* VANTLE_DELETED_WORDS_FILE = "VANTLE_DELETED_WORDS";
inline constexpr const char* VANTLE_EVENTS_FILE = "VNInternalEvents.plist";
inline constexpr const char* VANTLE_WRITE_PROBE_PREFIX = "_tmpTestReadWrite";

class VantleFileManager {
public:
    using PathBlock = std::function<void(const std::optional<std::filesystem::path>& path)>;
    // The paths a read-modify-write hands out ("readPath" and "writePath").
    struct ReadWritePaths {
        std::filesystem::path readPath;
        std::filesystem::path writePath;
    };
    using ReadWriteBlock = std::function<void(const ReadWritePaths& paths)>;

    // Created on the first call, exactly once.
    static VantleFileManager& sharedInstance();

    VantleFileManager(const VantleFileManager&) = delete;
    VantleFileManager& operator=(const VantleFileManager&) = delete;

    const std::string& appGroup() const { return appGroup_; }
    void setAppGroup(std::string appGroup) { appGroup_ = std::move(appGroup); }
    const std::filesystem::path& directoryURL() const { return directoryURL_; }
    const std::optional<std::filesystem::path>& directoryToWrite() const {
        return directoryToWrite_;
    }
    bool canwriteToResource() const { return canwriteToResource_; }

    MaybeError _setupSharedDirectory();
    std::optional<std::filesystem::path> _getWritableDirectory();
    std::optional<std::filesystem::path> getWritableDirectory() const { return directoryToWrite_; }
    // Whether a file can be created in the folder: a file of a unique name
    // is created exclusively and removed again.
    bool canReadWriteToDirectory(const std::filesystem::path& directory) const;

    std::filesystem::path _resourceFolderInSharedContainer() const { return directoryURL_; }
    static std::filesystem::path _documentDirectory();
    static std::filesystem::path _getBundlePath();

    // The first existing file of that name in the search order. Names are
    // single folder entries (a leading "/" is allowed and ignored).
    std::optional<std::filesystem::path> pathForFilename(std::string_view filename) const;
    // None for a language code that is no well-formed code, so that a code
    // can never reach outside the folders searched.
    std::optional<std::filesystem::path> pathForLanguage(std::string_view languageCode) const;
    bool hasLanguagePack(std::string_view filename) const;
    std::filesystem::path getDefaultLanguagePackResourcePath() const;
    static std::optional<std::filesystem::path> pathForFileInBundle(std::string_view resourceName);
    static bool isValidLanguageCode(std::string_view code);

    MaybeError readFilename(std::string_view filename, const PathBlock& block) const;
    MaybeError readFilePath(const std::optional<std::filesystem::path>& path,
                            const PathBlock& block) const;
    MaybeError writeToFilename(std::string_view filename, const PathBlock& block) const;
    MaybeError writeToFilepath(const std::optional<std::filesystem::path>& path,
                               const PathBlock& block) const;
    // A missing file is no error; any other failure to remove it is.
    MaybeError deleteFilePath(const std::optional<std::filesystem::path>& path) const;
    MaybeError writeDictionary(const std::optional<Dictionary>& dictionary,
                               std::string_view filename) const;
    MaybeError executePlistWrite(std::string_view filename,
                                 const std::optional<Dictionary>& dictionary) const;
    // One coordinated read-then-write. The write always goes to the
    // writable folder; the read takes the writable folder's copy when there
    // is one, else the file the search order finds.
    MaybeError readAndModifyFile(std::string_view filename, const ReadWriteBlock& block) const;
    void _copyAllResourcesIfNeeded(const std::filesystem::path& destination) const;

    bool isSharedPath(const std::filesystem::path& path) const;

private:
    VantleFileManager();

    std::string appGroup_;
    std::filesystem::path directoryURL_;
    std::optional<std::filesystem::path> directoryToWrite_;
    bool canwriteToResource_ = false;
};

} // namespace vantle
