#include "VNDictionaryManager.h"

#include "VantleFileManager.h"

#include <Log.h>
#include <NotificationCenter.h>
#include <PropertyList.h>

#include <unicase.h>
#include <unictype.h>
#include <unistr.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <system_error>

namespace vantle {
namespace {

constexpr const char* kLogCategory = "wordlists";

// A list file as an edit finds it. An unreadable file is never written
// over: whatever it holds may still be someone's words.
struct StoredList {
    bool readable = true;
    Dictionary words;
};

StoredList readStoredList(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {!std::filesystem::exists(path), {}};
    if (size == 0) return {}; // just created for this edit
    std::optional<Value> stored = plist::readFile(path);
    if (!stored || !stored->dictionary()) return {false, {}};
    return {true, std::move(*stored->dictionary())};
}

// One coordinated read-modify-write of a list file: the change gets the
// stored words (none for a new file) and answers whether to write them
// back. An unreadable file is left alone and the change does not run.
struct ListEdit {
    bool ran = false;
    MaybeError error;
};

using ListChange =
    std::function<bool(Dictionary& words, const VantleFileManager::ReadWritePaths& paths)>;

ListEdit editListFile(const VantleFileManager& files, std::string_view name,
                      const ListChange& change) {
    ListEdit edit;
    edit.error = files.readAndModifyFile(name, [&](const VantleFileManager::ReadWritePaths& paths) {
        StoredList stored = readStoredList(paths.readPath);
        if (!stored.readable) {
            log(LogLevel::Warning, kLogCategory,
                std::string(name) + " is unreadable; it is left as it is");
            return;
        }
        edit.ran = true;
        if (!change(stored.words, paths)) return;
        if (MaybeError written = plist::writeFile(Value(stored.words), paths.writePath, true))
            log(LogLevel::Warning, kLogCategory, std::string(name) + ": " + written->description);
    });
    if (edit.error)
        log(LogLevel::Info, kLogCategory, std::string(name) + ": " + edit.error->description);
    return edit;
}

// Missing or not a dictionary: no words.
std::optional<Dictionary> readDictionary(const std::optional<std::filesystem::path>& path) {
    if (!path) return std::nullopt;
    std::optional<Value> stored = plist::readFile(*path);
    if (!stored || !stored->dictionary()) return std::nullopt;
    return std::move(*stored->dictionary());
}

void renameLegacyKeys(Dictionary& words) {
    std::vector<std::string> legacy;
    for (const auto& [key, value] : words)
        if (key.starts_with(VANTLE_LEGACY_WORD_PREFIX)) legacy.push_back(key);
    for (const std::string& key : legacy) {
        auto node = words.extract(key);
        words.insert_or_assign(VNDictionaryManager::stripPrefix(VANTLE_LEGACY_WORD_PREFIX, key),
                               std::move(node.mapped()));
    }
}

std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    std::size_t i = 0;
    while (i < utf8.size()) {
        ucs4_t unit = 0;
        const int length = u8_mbtouc(&unit, s + i, utf8.size() - i);
        out.push_back(static_cast<char32_t>(unit)); // malformed bytes come as U+FFFD
        i += static_cast<std::size_t>(length > 0 ? length : 1);
    }
    return out;
}

std::string utf8(const std::u32string& points) {
    std::string out;
    for (char32_t point : points) {
        uint8_t buffer[6];
        const int length = u8_uctomb(buffer, static_cast<ucs4_t>(point), sizeof buffer);
        if (length > 0)
            out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return out;
}

bool isLetter(char32_t point) {
    static const uc_general_category_t letters =
        uc_general_category_or(UC_CATEGORY_L, UC_CATEGORY_M);
    return uc_is_general_category(static_cast<ucs4_t>(point), letters);
}

std::string upperCase(const std::string& text) {
    std::size_t length = 0;
    uint8_t* upper = u8_toupper(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr,
                                nullptr, nullptr, &length);
    if (!upper) return text;
    std::string out(reinterpret_cast<const char*>(upper), length);
    std::free(upper);
    return out;
}

std::size_t utf16Length(const std::u32string& points) {
    std::size_t units = 0;
    for (char32_t point : points)
        units += point > 0xFFFF ? 2 : 1;
    return units;
}

bool caseInsensitiveLess(const std::string& a, const std::string& b) {
    int order = 0;
    if (u8_casecmp(reinterpret_cast<const uint8_t*>(a.data()), a.size(),
                   reinterpret_cast<const uint8_t*>(b.data()), b.size(), nullptr, nullptr,
                   &order) != 0)
        order = 0;
    return order != 0 ? order < 0 : a < b;
}

} // namespace

std::string VNDictionaryManager::userWordValue(std::string_view word) {
    return std::string(word) + "\t10000.0";
}

VNDictionaryManager::VNDictionaryManager(VantleFileManager& fileManager) : files_(fileManager) {}

VNDictionaryManager::VNDictionaryManager()
    : VNDictionaryManager(VantleFileManager::sharedInstance()) {}

// --- Loading into the engine -------------------------------------------------

void VNDictionaryManager::loadDictionary() {
    if (engine_) removeDeletedWordsFromEngine();
    addAllExternalAndUserWordsToDictionary();
}

void VNDictionaryManager::addAllExternalAndUserWordsToDictionary() {
    Dictionary combined;
    for (const char* name : {VANTLE_EXTERNAL_FACEBOOK_FILE, VANTLE_EXTERNAL_TWITTER_FILE,
                             VANTLE_EXTERNAL_GMAIL_FILE, VANTLE_INTERNAL_DICTIONARY_FILE}) {
        std::optional<Dictionary> words;
        files_.readFilename(name, [&](const std::optional<std::filesystem::path>& path) {
            words = readDictionary(path);
        });
        if (!words) continue;
        if (std::string_view(name) == VANTLE_INTERNAL_DICTIONARY_FILE) {
            // The renaming reaches the file with the list's next edit.
            renameLegacyKeys(*words);
            dictionaryData_ = *words;
        }
        combined.insert(words->begin(), words->end());
    }
    if (engine_) engine_->addWordsToDictionary(combined);
}

void VNDictionaryManager::removeDeletedWordsFromEngine() {
    if (!files_.pathForFilename(VANTLE_DELETED_WORDS_FILE)) return;
    if (!files_.canwriteToResource()) {
        // Without write access the list is applied but stays for later.
        std::optional<Dictionary> words;
        files_.readFilename(VANTLE_DELETED_WORDS_FILE,
                            [&](const std::optional<std::filesystem::path>& path) {
                                words = readDictionary(path);
                            });
        if (words && engine_) engine_->removeWordsFromDictionary(*words);
        return;
    }
    // Read and cleared in one exclusive access: a word the containing app
    // deletes meanwhile waits for the next load instead of being lost.
    editListFile(files_, VANTLE_DELETED_WORDS_FILE,
                 [&](Dictionary& words, const VantleFileManager::ReadWritePaths& paths) {
                     if (engine_) engine_->removeWordsFromDictionary(words);
                     std::error_code ignored;
                     std::filesystem::remove(paths.writePath, ignored);
                     if (files_.isSharedPath(paths.readPath))
                         std::filesystem::remove(paths.readPath, ignored);
                     return false;
                 });
}

void VNDictionaryManager::writeWordDictionaryToEngineFromFilename(std::string_view filename) {
    std::optional<Dictionary> words;
    files_.readFilename(filename, [&](const std::optional<std::filesystem::path>& path) {
        words = readDictionary(path);
    });
    if (words && engine_) engine_->addWordsToDictionary(*words);
}

// --- The user word list ------------------------------------------------------

void VNDictionaryManager::dictionaryModifiedWithWord(std::string_view word, bool learned) {
    if (learned)
        addWordToDisk(word);
    else
        removeWordFromDisk(word);
    NotificationCenter::defaultCenter().post(
        VANTLE_DICTIONARY_didModifyNotification, Value(),
        Value(Dictionary{{std::string(word), Value(learned)}}));
}

bool VNDictionaryManager::editUserList(std::string_view word, Edit edit) {
    const std::string key(word);
    auto apply = [&](Dictionary& words) {
        if (edit == Edit::Add) return words.try_emplace(key, userWordValue(word)).second;
        return words.erase(key) > 0;
    };
    bool changed = false;
    const ListEdit stored =
        editListFile(files_, VANTLE_INTERNAL_DICTIONARY_FILE, [&](Dictionary& words, const auto&) {
            renameLegacyKeys(words);
            changed = apply(words);
            dictionaryData_ = words;
            return changed;
        });
    // Without a file to edit the list in memory keeps the change.
    return stored.ran ? changed : apply(dictionaryData_);
}

bool VNDictionaryManager::addWordToDisk(std::string_view word) {
    return editUserList(word, Edit::Add);
}

bool VNDictionaryManager::removeWordFromDisk(std::string_view word) {
    return editUserList(word, Edit::Remove);
}

bool VNDictionaryManager::containsWord(std::string_view word) const {
    return dictionaryData_.find(word) != dictionaryData_.end();
}

bool VNDictionaryManager::saveDictionaryToDisk() {
    return !files_.writeDictionary(dictionaryData_, VANTLE_INTERNAL_DICTIONARY_FILE);
}

std::vector<std::string> VNDictionaryManager::dictionaryWords() const {
    std::vector<std::string> words;
    words.reserve(dictionaryData_.size());
    for (const auto& entry : dictionaryData_)
        words.push_back(entry.first);
    std::sort(words.begin(), words.end(), caseInsensitiveLess);
    return words;
}

bool VNDictionaryManager::addWordFromContainer(std::string_view word) {
    return addWordToDisk(stripLastSpaceFrom(word));
}

void VNDictionaryManager::recordDeletedWords(const Dictionary& words) {
    editListFile(files_, VANTLE_DELETED_WORDS_FILE, [&](Dictionary& deleted, const auto&) {
        for (const auto& entry : words)
            deleted.insert_or_assign(entry.first, Value(entry.first));
        return true;
    });
}

bool VNDictionaryManager::removeEngineWordFromContainer(std::string_view word) {
    recordDeletedWords(Dictionary{{std::string(word), Value(word)}});
    return removeWordFromDisk(word);
}

void VNDictionaryManager::removeEngineWordsFromContainer(const std::optional<Dictionary>& words) {
    if (!words) return;
    recordDeletedWords(*words);
}

bool VNDictionaryManager::removeWordFromEngine(std::string_view word) {
    if (engine_) engine_->removeWordsFromDictionary(Dictionary{{std::string(word), Value(word)}});
    return removeWordFromDisk(word);
}

std::optional<std::filesystem::path> VNDictionaryManager::filepathForWriting() const {
    std::optional<std::filesystem::path> directory = files_.getWritableDirectory();
    if (!directory) return std::nullopt;
    return *directory / VANTLE_INTERNAL_DICTIONARY_FILE;
}

MaybeError VNDictionaryManager::deleteDictionaryFromDisk() {
    return files_.deleteFilePath(filepathForWriting());
}

// --- Personalization lists ---------------------------------------------------

std::string VNDictionaryManager::filenameForSource(std::string_view sourceName) {
    if (sourceName == VANTLE_DATA_SOURCE_FACEBOOK) return VANTLE_EXTERNAL_FACEBOOK_FILE;
    if (sourceName == VANTLE_DATA_SOURCE_TWITTER) return VANTLE_EXTERNAL_TWITTER_FILE;
    return VANTLE_EXTERNAL_GMAIL_FILE;
}

std::optional<Dictionary>& VNDictionaryManager::listForSource(std::string_view sourceName) {
    if (sourceName == VANTLE_DATA_SOURCE_FACEBOOK) return externalFacebookWordData_;
    if (sourceName == VANTLE_DATA_SOURCE_TWITTER) return externalTwitterWordData_;
    return externalGmailWordData_;
}

const std::optional<Dictionary>&
VNDictionaryManager::listForSource(std::string_view sourceName) const {
    return const_cast<VNDictionaryManager*>(this)->listForSource(sourceName);
}

bool VNDictionaryManager::importingWordDictionary(const Dictionary& words,
                                                  std::string_view sourceName) {
    return !files_.writeDictionary(words, filenameForSource(sourceName));
}

bool VNDictionaryManager::importingWordDictionary(const Dictionary& words,
                                                  std::string_view sourceName, bool andLoad) {
    const Dictionary filtered = filter(filterDictionary(words, 1000), "personalization");
    const std::optional<Dictionary> previous = dictionaryCopyForSourcename(sourceName);
    const bool written = importingWordDictionary(filtered, sourceName);
    if (andLoad && written) {
        if (previous && engine_) engine_->removeWordsFromDictionary(*previous);
        writeWordDictionaryToEngineFromFilename(filenameForSource(sourceName));
    }
    listForSource(sourceName) = filtered;
    return written;
}

void VNDictionaryManager::removingWordDictionaryIfLoaded(bool remove) {
    if (remove) removeAllExternalWordsFromDictionary();
    externalFacebookWordData_.reset();
    externalTwitterWordData_.reset();
    externalGmailWordData_.reset();
}

void VNDictionaryManager::removeAllExternalWordsFromDictionary() {
    Dictionary words;
    for (const auto* list :
         {&externalFacebookWordData_, &externalTwitterWordData_, &externalGmailWordData_})
        if (*list) words.insert((*list)->begin(), (*list)->end());
    // The files are emptied too, and their words count as well: a process
    // that imported nothing itself still resets what is stored, so the words
    // leave the keyboard at its next load.
    for (const char* name : {VANTLE_EXTERNAL_FACEBOOK_FILE, VANTLE_EXTERNAL_TWITTER_FILE,
                             VANTLE_EXTERNAL_GMAIL_FILE}) {
        if (!files_.pathForFilename(name) || !files_.canwriteToResource()) continue;
        editListFile(files_, name, [&](Dictionary& stored, const auto&) {
            words.insert(stored.begin(), stored.end());
            stored.clear();
            return true;
        });
    }
    if (engine_)
        engine_->removeWordsFromDictionary(words);
    else
        removeEngineWordsFromContainer(words);
}

std::optional<Dictionary>
VNDictionaryManager::dictionaryCopyForSourcename(std::string_view sourceName) const {
    return listForSource(sourceName);
}

void VNDictionaryManager::saveDictionary(const std::optional<Dictionary>& words,
                                         std::string_view sourceName) {
    listForSource(sourceName) = words;
}

// --- Word filters --------------------------------------------------------------

std::optional<std::string> VNDictionaryManager::filterWord(std::string_view word) {
    std::u32string points = codePoints(word);
    auto lastLetter = std::find_if(points.rbegin(), points.rend(), isLetter);
    if (lastLetter != points.rend()) points.erase(lastLetter.base(), points.end());
    const std::size_t before = points.size();
    std::erase_if(points, [](char32_t point) { return !isLetter(point); });
    if (points.size() != before || utf16Length(points) < 3) return std::nullopt;
    std::string result = utf8(points);
    if (result == upperCase(result)) return std::nullopt;
    return result;
}

Dictionary VNDictionaryManager::filter(const Dictionary& words, std::string_view) {
    Dictionary out;
    for (const auto& [key, value] : words)
        if (std::optional<std::string> filtered = filterWord(key))
            out.insert_or_assign(*filtered, value);
    return out;
}

Dictionary VNDictionaryManager::filterDictionary(const Dictionary& words, std::size_t limit) {
    if (words.size() < limit) return words;
    std::vector<const Dictionary::value_type*> ranked;
    ranked.reserve(words.size());
    for (const auto& entry : words)
        ranked.push_back(&entry);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto* a, const auto* b) {
        return a->second.integerValue() > b->second.integerValue();
    });
    Dictionary out;
    for (std::size_t i = 0; i < std::min(limit, ranked.size()); ++i)
        if (ranked[i]->second.integerValue() > 2) out.insert(*ranked[i]);
    return out;
}

std::string VNDictionaryManager::stringByReplaceCharacterSet(std::string_view set,
                                                             std::string_view text,
                                                             std::string_view replacement) {
    // One pass from the start: the same result as replacing the first
    // occurrence until none remains, and it ends even when the replacement
    // holds a character of the set.
    const std::u32string members = codePoints(set);
    const std::u32string with = codePoints(replacement);
    std::u32string out;
    for (char32_t point : codePoints(text)) {
        if (members.find(point) != std::u32string::npos)
            out += with;
        else
            out.push_back(point);
    }
    return utf8(out);
}

std::string VNDictionaryManager::stripPrefix(std::string_view prefix, std::string_view key) {
    if (!prefix.empty() && key.starts_with(prefix)) key.remove_prefix(prefix.size());
    return std::string(key);
}

std::string VNDictionaryManager::stripLastSpaceFrom(std::string_view text) {
    if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

} // namespace vantle
