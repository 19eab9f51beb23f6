/*
 * Stores, looks up and removes named secrets, either through libsecret or as one file per item in
 * a private folder. The backend is settled when a keychain is constructed, by the caller or by a
 * probe whose answer is kept for the process, and each operation then branches on it. Item names
 * are checked before anything else, since they become file names. An operation holds the
 * keychain's own mutex and, for libsecret, a second one shared by the whole process, taken in that
 * order.
 */
#include "Keychain.h"

#include <AccessPolicy.h>
#include <FileSystem.h>
#include <Paths.h>

#include <libsecret/secret.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace vantle::net {

namespace {

Error keychainError(KeychainErrorCode code, std::string description) {
    return Error{kKeychainErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

const SecretSchema* schema() {
    // Items are found by the attribute pair, so the names here must match the ones passed to the
    // store, lookup and clear calls. The null entry ends the attribute list. The object is static
    // because callers get a pointer to it.
    static const SecretSchema kSchema = {"com.vantle.Keychain",
                                         SECRET_SCHEMA_NONE,
                                         {
                                             {"scope", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {"item", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         },
                                         0,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};
    return &kSchema;
}

// libsecret's synchronous calls run a main loop of their own; one at a time
// keeps them from meeting on the shared connection.
std::mutex& secretServiceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Lets a unique_ptr own a GError. The deleter does not run for a null pointer, so a call that
// reported no error needs no special case.
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// The Secret Service's message says what failed and never holds the secret.
std::string describe(const GErrorPtr& error, const char* operation) {
    // With the operation "store an item" this reads "The Secret Service could not store an item",
    // followed by a colon and the service's message if there is one.
    std::string text = std::string("The Secret Service could not ") + operation;
    if (error && error->message) text += std::string(": ") + error->message;
    return text;
}

bool probeSecretService() {
    // Without a session bus libsecret would try to start one, which on a
    // machine without a display can only fail, and slowly.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return false;
    std::lock_guard lock(secretServiceMutex());
    GError* raw = nullptr;
    SecretService* service =
        secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, &raw);
    GErrorPtr error(raw);
    if (!service) return false;
    // The first error now belongs to the smart pointer, and GLib expects the error slot to be null
    // before a call; a stale pointer here would be taken for an error already set.
    raw = nullptr;
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw);
    error.reset(raw);
    // A locked collection would ask for its password in a prompt that a
    // program without a display cannot show.
    const bool usable = collection && !secret_collection_get_locked(collection);
    // The collection is null when no default one exists or the lookup failed, and g_object_unref
    // must not be given null.
    if (collection) g_object_unref(collection);
    g_object_unref(service);
    return usable;
}

} // namespace

bool Keychain::secretServiceAnswers() {
    // Initialised once, even if several threads arrive together. A collection unlocked or locked
    // later does not change the answer until the process restarts.
    static const bool answers = probeSecretService();
    return answers;
}

bool Keychain::isValidItemName(std::string_view name) {
    // Barring a leading dot excludes "." and "..", and the loop below admits no slash, so a valid
    // name is always a single entry directly inside the folder. "token.v2" passes; ".token" and
    // "a/b" do not.
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Keychain& Keychain::shared() {
    // Built on the first call, so the bundle identifier and the paths are read then and stay fixed
    // afterwards. The folder sits beside the documents directory, not within it.
    static Keychain keychain(Bundle::mainIdentifier(),
                             paths::documentsDirectory().parent_path() / "Keychain");
    return keychain;
}

Keychain& Keychain::system() {
    static Keychain keychain("system", paths::systemDirectory() / "Keychain");
    return keychain;
}

// The probe runs only when no backend is given, so naming one avoids touching the session bus.
// Nothing is created on disk here; the folder is made by the first setItem that uses files.
Keychain::Keychain(std::string scope, std::filesystem::path folder, std::optional<Backend> backend)
    : scope_(std::move(scope)), folder_(std::move(folder)),
      backend_(backend ? *backend
                       : (secretServiceAnswers() ? Backend::SecretService : Backend::File)) {}

std::filesystem::path Keychain::fileFor(std::string_view name) const {
    return folder_ / std::string(name);
}

MaybeError Keychain::prepareFolder() const {
    if (MaybeError error = fs::createDirectory(folder_, true)) return error;
    // A folder made earlier, or by hand, with looser rights is closed again.
    if (::chmod(folder_.c_str(), fs::kPrivateFolderMode) != 0)
        return posixError(errno, "protect", folder_.string());
    return std::nullopt;
}

MaybeError Keychain::setItem(std::string_view name, std::string_view secret) {
    if (!isValidItemName(name))
        return keychainError(KeychainErrorCode::InvalidName, "Not a keychain item name");
    std::lock_guard lock(mutex_);
    if (backend_ == Backend::SecretService) {
        std::lock_guard serviceLock(secretServiceMutex());
        const std::string item(name);
        const std::string label = "Vantle " + scope_ + " " + item;
        const std::string value(secret);
        GError* raw = nullptr;
        // The variadic part is name and value pairs closed by a null pointer; without it the call
        // would read past its arguments. Storing again under the same scope and item replaces the
        // earlier secret. The label is only for display and plays no part in lookups.
        const bool stored = secret_password_store_sync(
            schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &raw,
            "scope", scope_.c_str(), "item", item.c_str(), nullptr);
        GErrorPtr error(raw);
        if (!stored)
            return keychainError(KeychainErrorCode::Storage, describe(error, "store an item"));
        return std::nullopt;
    }
    if (MaybeError error = prepareFolder()) return error;
    const std::filesystem::path file = fileFor(name);
    // Written files are the user's alone (0600).
    return fs::writeFile(file, secret, true);
}

std::optional<std::string> Keychain::item(std::string_view name, Error* error) const {
    if (!isValidItemName(name)) {
        if (error)
            *error = keychainError(KeychainErrorCode::InvalidName, "Not a keychain item name");
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    if (backend_ == Backend::SecretService) {
        std::lock_guard serviceLock(secretServiceMutex());
        const std::string item(name);
        GError* raw = nullptr;
        gchar* secret = secret_password_lookup_sync(schema(), nullptr, &raw, "scope",
                                                    scope_.c_str(), "item", item.c_str(), nullptr);
        GErrorPtr failure(raw);
        // A null secret means either a failure or no such item, so the error is examined first to
        // tell them apart.
        if (failure) {
            if (error)
                *error =
                    keychainError(KeychainErrorCode::Storage, describe(failure, "look up an item"));
            return std::nullopt;
        }
        if (!secret) return std::nullopt;
        std::string value(secret);
        // Memory from libsecret has to go back through its own function, which also wipes it, so
        // the copy above must be made first.
        secret_password_free(secret);
        return value;
    }
    const std::filesystem::path file = fileFor(name);
    // A missing file is the ordinary "no such item" case and leaves the caller's error untouched,
    // as the libsecret branch does.
    if (!fs::exists(file)) return std::nullopt;
    return fs::readFile(file, error);
}

MaybeError Keychain::removeItem(std::string_view name) {
    if (!isValidItemName(name))
        return keychainError(KeychainErrorCode::InvalidName, "Not a keychain item name");
    std::lock_guard lock(mutex_);
    if (backend_ == Backend::SecretService) {
        std::lock_guard serviceLock(secretServiceMutex());
        const std::string item(name);
        GError* raw = nullptr;
        secret_password_clear_sync(schema(), nullptr, &raw, "scope", scope_.c_str(), "item",
                                   item.c_str(), nullptr);
        GErrorPtr error(raw);
        // The call's return value is not used, because it is also false when nothing matched; only
        // a reported error counts as failure.
        if (error)
            return keychainError(KeychainErrorCode::Storage, describe(error, "remove an item"));
        return std::nullopt;
    }
    MaybeError error = fs::removeItem(fileFor(name));
    if (fs::isNotFound(error)) return std::nullopt;
    return error;
}

} // namespace vantle::net
