#pragma once
// Secrets kept for the user: tokens of signed-in accounts. They go to the
// desktop's Secret Service when one answers on the session bus with an
// unlocked default collection (asked once per process), else to files only
// the user can read (0600, in a folder only the user can enter, 0700). A
// keychain has a scope (the app's bundle identifier, or the system's), so
// two keychains never see each other's items. Nothing here logs a secret.

#include <Error.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantle::net {

inline constexpr const char* kKeychainErrorDomain = "vantle.keychain";

enum class KeychainErrorCode : std::int64_t {
    InvalidName = 1, // an item name that is not a plain name of letters, digits, '.', '_', '-'
    Storage = 2,     // the Secret Service or the file refused
};

class Keychain {
public:
    enum class Backend { SecretService, File };

    // The running app's own: scope its bundle identifier, files in
    // $VANTLE_HOME/<bundle id>/Keychain.
    static Keychain& shared();
    // The system's (accounts of the account store): files in
    // $VANTLE_HOME/system/Keychain.
    static Keychain& system();

    // The backend the probe chose unless one is given.
    Keychain(std::string scope, std::filesystem::path folder,
             std::optional<Backend> backend = std::nullopt);
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    Backend backend() const { return backend_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Replaces the item's secret, or adds the item.
    MaybeError setItem(std::string_view name, std::string_view secret);
    // None without an error when there is no such item.
    std::optional<std::string> item(std::string_view name, Error* error = nullptr) const;
    // Removing an item that is not there is no error.
    MaybeError removeItem(std::string_view name);

    // Whether a Secret Service answers with an unlocked default collection;
    // asked the first time only.
    static bool secretServiceAnswers();

    static bool isValidItemName(std::string_view name);

private:
    std::filesystem::path fileFor(std::string_view name) const;
    MaybeError prepareFolder() const;

    std::string scope_;
    std::filesystem::path folder_;
    Backend backend_;
    mutable std::mutex mutex_;
};

} // namespace vantle::net
