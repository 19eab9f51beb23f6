#pragma once
// A key-value settings store kept in one property-list file: a named suite
// (in the app-group container of that name, shared by every process of the
// group) or a deliverable's own standard store.
//
// Every write changes one key across processes: it takes the store's lock,
// re-reads the file, changes that key, writes the file atomically and
// unlocks, so two processes writing different keys never lose each other's
// changes. Reads serve a cached copy that reloads when the file changed.

#include "Error.h"
#include "Value.h"

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

class UserDefaults {
public:
    // The running deliverable's own store. Keys it does not hold are looked
    // up in the system's global settings, read-only.
    static UserDefaults& standard();

    // The suite of an app group, one instance per name in a process.
    // Throws std::invalid_argument for a name that is no plain folder name.
    static std::shared_ptr<UserDefaults> suite(const std::string& suiteName);

    // The store's file for a suite name.
    static std::filesystem::path suiteFile(const std::string& suiteName);
    static std::filesystem::path standardFile();
    static std::filesystem::path globalDomainFile();

    explicit UserDefaults(std::filesystem::path file, std::filesystem::path fallbackFile = {});
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<Value> objectForKey(std::string_view key);
    bool boolForKey(std::string_view key);
    std::int64_t integerForKey(std::string_view key);
    std::optional<std::string> stringForKey(std::string_view key);

    // A null value removes the key.
    MaybeError setObject(std::string_view key, const Value& value);
    MaybeError removeObject(std::string_view key);

    // A locked read-modify-write of the whole store: the change sees the
    // file's current content and answers whether it changed anything; the
    // file is rewritten only then.
    MaybeError update(const std::function<bool(Dictionary&)>& change);

    // The store's own keys (not the global ones).
    Dictionary dictionaryRepresentation();

    // Picks up changes other processes made. Writes never wait for it: each
    // one is on disk when setObject returns.
    bool synchronize();

    // Why the store's file, which exists, cannot be read (no permission, too
    // large, an I/O error); none when it reads or does not exist yet. While
    // it cannot be read the store reads as empty and every write fails with
    // this error, so the settings it holds are never written over.
    MaybeError readError();

    const std::filesystem::path& file() const { return file_; }

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::timespec modified{};
        bool operator==(const Stamp& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
        }
    };
    struct Cache {
        Dictionary values;
        MaybeError readError;
        std::optional<Stamp> stamp; // none: the file did not exist
        bool loaded = false;
        // File times are coarse: a file changed within a moment of being
        // read may change again without its stamp changing, so such a read
        // is not trusted for long.
        bool stampTrusted = false;
    };

    static std::optional<Stamp> stampOf(const std::filesystem::path& path);
    struct Loaded {
        Dictionary values;
        MaybeError readError;
    };
    // Reads the file into a dictionary; a damaged file is moved aside so
    // that the next write does not destroy what it held. A missing file is
    // empty; one that cannot be read at all gives its read error.
    static Loaded load(const std::filesystem::path& path, bool setAsideDamaged);
    static void refresh(const std::filesystem::path& path, Cache& cache);
    static void remember(Cache& cache, Loaded loaded, std::optional<Stamp> stamp);

    std::filesystem::path file_;
    std::filesystem::path fallbackFile_;
    std::mutex mutex_;
    Cache cache_;
    Cache fallback_;
};

} // namespace vantle
