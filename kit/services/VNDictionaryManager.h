#pragma once
// The word lists the two deliverables share: the user's own words, three
// personalization lists written by the containing app, and the words the
// user deleted there, which the keyboard applies to its engine once. The
// keyboard links a manager to its engine; the containing app uses one
// without, for its dictionary and personalization screens.
//
// Every edit of a shared list is one coordinated read-modify-write of its
// file (re-read, one change, atomic write), so that the keyboard and the
// containing app never write over each other's words.

#include <Error.h>
#include <Value.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class VantleFileManager;

inline constexpr const char* VANTLE_DICTIONARY_didModifyNotification =
    "VANTLE_DICTIONARY_didModifyNotification";

inline constexpr const char* VANTLE_DATA_SOURCE_FACEBOOK = "VANTLE_DATA_SOURCE_FACEBOOK";
inline constexpr const char* VANTLE_DATA_SOURCE_TWITTER = "VANTLE_DATA_SOURCE_TWITTER";
inline constexpr const char* VANTLE_DATA_SOURCE_GMAIL = "VANTLE_DATA_SOURCE_GMAIL";

// Older user lists stored each word under this prefix.
inline constexpr const char* VANTLE_LEGACY_WORD_PREFIX = "VN_WORD_";

// The engine's user dictionary as the word lists see it: only the keys of
// a dictionary are words, its values are ignored.
class VNDictionaryEngine {
public:
    virtual ~VNDictionaryEngine() = default;
    virtual void addWordsToDictionary(const Dictionary& words) = 0;
    virtual void removeWordsFromDictionary(const Dictionary& words) = 0;
};

class VNDictionaryManager {
public:
    // The stored value of a user word, "<word>\t10000.0".
    static std::string userWordValue(std::string_view word);

    explicit VNDictionaryManager(VantleFileManager& fileManager);
    VNDictionaryManager(); // over the shared file manager

    VantleFileManager& vantleFileManager() const { return files_; }
    // Not owned; null in the containing app.
    VNDictionaryEngine* apiManager() const { return engine_; }
    void setApiManager(VNDictionaryEngine* engine) { engine_ = engine; }

    // --- Loading into the engine ---------------------------------------
    void loadDictionary();
    void addAllExternalAndUserWordsToDictionary();
    void removeDeletedWordsFromEngine();
    void writeWordDictionaryToEngineFromFilename(std::string_view filename);

    // --- The user word list --------------------------------------------
    // Saves or forgets the word, then posts the did-modify notification
    // with user info {word: learned}.
    void dictionaryModifiedWithWord(std::string_view word, bool learned);
    bool addWordToDisk(std::string_view word);
    bool removeWordFromDisk(std::string_view word);
    bool containsWord(std::string_view word) const;
    bool saveDictionaryToDisk();
    // Sorted case-insensitively.
    std::vector<std::string> dictionaryWords() const;
    const Dictionary& dictionaryData() const { return dictionaryData_; }
    bool addWordFromContainer(std::string_view word);
    // Records the word as deleted (the keyboard removes it from its engine
    // at its next load) and removes it from the user list.
    bool removeEngineWordFromContainer(std::string_view word);
    void removeEngineWordsFromContainer(const std::optional<Dictionary>& words);
    bool removeWordFromEngine(std::string_view word);
    std::optional<std::filesystem::path> filepathForWriting() const;
    MaybeError deleteDictionaryFromDisk();

    // --- Personalization lists -----------------------------------------
    static std::string filenameForSource(std::string_view sourceName);
    bool importingWordDictionary(const Dictionary& words, std::string_view sourceName);
    bool importingWordDictionary(const Dictionary& words, std::string_view sourceName,
                                 bool andLoad);
    void removingWordDictionaryIfLoaded(bool remove);
    void removeAllExternalWordsFromDictionary();
    std::optional<Dictionary> dictionaryCopyForSourcename(std::string_view sourceName) const;
    void saveDictionary(const std::optional<Dictionary>& words, std::string_view sourceName);

    // --- Word filters --------------------------------------------------
    static std::optional<std::string> filterWord(std::string_view word);
    static Dictionary filter(const Dictionary& words, std::string_view sourceName);
    static Dictionary filterDictionary(const Dictionary& words, std::size_t limit);
    // Every character of the set (each code point of `set`) becomes the
    // replacement.
    static std::string stringByReplaceCharacterSet(std::string_view set, std::string_view text,
                                                   std::string_view replacement);
    static std::string stripPrefix(std::string_view prefix, std::string_view key);
    static std::string stripLastSpaceFrom(std::string_view text);

private:
    enum class Edit { Add, Remove };
    bool editUserList(std::string_view word, Edit edit);
    void recordDeletedWords(const Dictionary& words);
    std::optional<Dictionary>& listForSource(std::string_view sourceName);
    const std::optional<Dictionary>& listForSource(std::string_view sourceName) const;

    VantleFileManager& files_;
    VNDictionaryEngine* engine_ = nullptr;
    Dictionary dictionaryData_;
    std::optional<Dictionary> externalFacebookWordData_;
    std::optional<Dictionary> externalTwitterWordData_;
    std::optional<Dictionary> externalGmailWordData_;
};

} // namespace vantle
