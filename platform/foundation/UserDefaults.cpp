#include "UserDefaults.h"

#include "AccessPolicy.h"
#include "FileLock.h"
#include "FileSystem.h"
#include "Log.h"
#include "Paths.h"
#include "PropertyList.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace vantle {

UserDefaults& UserDefaults::standard() {
    static UserDefaults store(standardFile(), globalDomainFile());
    return store;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const std::string& suiteName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<UserDefaults>> suites;
    std::filesystem::path file = suiteFile(suiteName);
    std::lock_guard lock(mutex);
    auto& slot = suites[suiteName];
    if (!slot) slot = std::make_shared<UserDefaults>(file);
    return slot;
}

std::filesystem::path UserDefaults::suiteFile(const std::string& suiteName) {
    return paths::appGroupContainer(suiteName) / "Library" / "Preferences" / (suiteName + ".plist");
}

std::filesystem::path UserDefaults::standardFile() {
    std::string identifier = Bundle::mainIdentifier();
    return paths::preferencesDirectory() /
           ((identifier.empty() ? std::string("unidentified") : identifier) + ".plist");
}

std::filesystem::path UserDefaults::globalDomainFile() {
    return paths::systemDirectory() / "GlobalPreferences.plist";
}

UserDefaults::UserDefaults(std::filesystem::path file, std::filesystem::path fallbackFile)
    : file_(std::move(file)), fallbackFile_(std::move(fallbackFile)) {}

std::optional<UserDefaults::Stamp> UserDefaults::stampOf(const std::filesystem::path& path) {
    if (!AccessPolicy::mayRead(path)) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

UserDefaults::Loaded UserDefaults::load(const std::filesystem::path& path, bool setAsideDamaged) {
    Error error;
    std::optional<std::string> bytes = fs::readFile(path, &error);
    if (!bytes) {
        const bool missing =
            error.domain == kPosixErrorDomain && (error.code == ENOENT || error.code == ENOTDIR);
        if (missing) return {};
        return {{}, error};
    }
    std::optional<Value> value = plist::parse(*bytes, &error);
    if (value && value->isDictionary()) return {std::move(*value->dictionary()), std::nullopt};
    if (bytes->empty()) return {};
    log(LogLevel::Error, "defaults",
        "settings file " + path.string() + " is damaged; starting afresh");
    if (setAsideDamaged) {
        std::filesystem::path aside = path;
        aside += ".damaged";
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            log(LogLevel::Error, "defaults", "damaged settings kept as " + aside.string());
    }
    return {};
}

void UserDefaults::remember(Cache& cache, Loaded loaded, std::optional<Stamp> stamp) {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (loaded.readError && loaded.readError != cache.readError)
        log(LogLevel::Error, "defaults",
            "settings file cannot be read, so its settings are not available and it is not "
            "written: " +
                loaded.readError->description);
    cache.values = std::move(loaded.values);
    cache.readError = std::move(loaded.readError);
    // A file that could not be read is tried again at every read: making it
    // readable (chmod) leaves its stamp as it was.
    cache.stampTrusted = !cache.readError && (!stamp || now.tv_sec - stamp->modified.tv_sec >= 2);
    cache.stamp = stamp;
    cache.loaded = true;
}

void UserDefaults::refresh(const std::filesystem::path& path, Cache& cache) {
    if (path.empty()) return;
    std::optional<Stamp> stamp = stampOf(path);
    if (cache.loaded && cache.stampTrusted && stamp == cache.stamp) return;
    remember(cache, stamp ? load(path, false) : Loaded{}, stamp);
}

std::optional<Value> UserDefaults::objectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    refresh(file_, cache_);
    if (auto it = cache_.values.find(key); it != cache_.values.end()) return it->second;
    if (fallbackFile_.empty()) return std::nullopt;
    refresh(fallbackFile_, fallback_);
    if (auto it = fallback_.values.find(key); it != fallback_.values.end()) return it->second;
    return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) {
    std::optional<Value> v = objectForKey(key);
    return v && v->boolValue();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) {
    std::optional<Value> v = objectForKey(key);
    return v ? v->integerValue() : 0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) {
    std::optional<Value> v = objectForKey(key);
    if (!v || !v->isString()) return std::nullopt;
    return *v->string();
}

MaybeError UserDefaults::setObject(std::string_view key, const Value& value) {
    return update([&](Dictionary& values) {
        if (value.isNull()) {
            auto it = values.find(key);
            if (it == values.end()) return false;
            values.erase(it);
            return true;
        }
        values.insert_or_assign(std::string(key), value);
        return true;
    });
}

MaybeError UserDefaults::update(const std::function<bool(Dictionary&)>& change) {
    if (!AccessPolicy::mayWrite(file_)) return posixError(EACCES, "write", file_.string());
    std::lock_guard lock(mutex_);
    if (!fs::isDirectory(file_.parent_path())) {
        if (MaybeError error = fs::createDirectory(file_.parent_path(), true)) return error;
    }
    Error lockError;
    std::optional<FileLock> held =
        FileLock::acquire(FileLock::sidecarFor(file_), FileLock::Mode::Exclusive, &lockError);
    if (!held) return lockError;

    Loaded loaded = load(file_, true);
    if (loaded.readError) {
        MaybeError error = loaded.readError;
        remember(cache_, std::move(loaded), stampOf(file_));
        return error;
    }
    if (change(loaded.values)) {
        if (MaybeError error = plist::writeFile(Value(loaded.values), file_, true)) return error;
    }
    remember(cache_, std::move(loaded), stampOf(file_));
    return std::nullopt;
}

MaybeError UserDefaults::removeObject(std::string_view key) {
    return setObject(key, Value());
}

Dictionary UserDefaults::dictionaryRepresentation() {
    std::lock_guard lock(mutex_);
    refresh(file_, cache_);
    return cache_.values;
}

MaybeError UserDefaults::readError() {
    std::lock_guard lock(mutex_);
    refresh(file_, cache_);
    return cache_.readError;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    cache_.loaded = false;
    refresh(file_, cache_);
    return true;
}

} // namespace vantle
