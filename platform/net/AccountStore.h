#pragma once
// The accounts the user keeps for the whole system (social network,
// micro-blog): each with its type, user name and the service's user id
// ("uid"), listed in $VANTLE_HOME/system/accounts.json; their tokens live in
// the system's keychain, never in that file. The user decides per account
// type whether apps may use those accounts (vantle-accounts access …); an
// app asks with requestAccessToAccountsWithType and hears the answer on a
// worker thread.

#include "Keychain.h"

#include <Error.h>
#include <SerialQueue.h>
#include <Value.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle::net {

inline constexpr const char* kAccountTypeFacebook = "facebook";
inline constexpr const char* kAccountTypeTwitter = "twitter";

inline constexpr const char* kAccountsErrorDomain = "vantle.accounts";
enum class AccountsErrorCode : std::int64_t {
    Unreadable = 1,   // the accounts file is not what it should be
    UnknownType = 2,  // an account type the store does not know
    NotFound = 3,     // no account with that identifier
    NoCredential = 4, // the account's token is missing from the keychain
    Storage = 5,      // the file or the keychain could not be written
};

struct Account {
    std::string identifier; // made by the store
    std::string accountType;
    std::string username;
    Dictionary properties; // "uid": the service's id of the user

    std::string uid() const;
};

struct AccountCredential {
    std::string oauthToken;
    std::string oauthTokenSecret; // OAuth 1.0a accounts only
};

class AccountStore {
public:
    using AccessCompletion = std::function<void(bool granted, const MaybeError& error)>;

    // The system's store: $VANTLE_HOME/system/accounts.json and the system keychain.
    AccountStore();
    AccountStore(std::filesystem::path file, Keychain& keychain);

    static bool isKnownType(std::string_view accountType);

    // Every account, in the order they were added.
    std::vector<Account> accounts(Error* error = nullptr) const;
    std::vector<Account> accountsWithAccountType(std::string_view accountType) const;
    std::optional<AccountCredential> credentialForAccount(const Account& account,
                                                          Error* error = nullptr) const;

    // Whether the user lets apps use accounts of the type; the options
    // (an app identifier and permissions) travel with the question as the
    // services define them. The completion runs on a worker thread; a type
    // the user never decided on is not granted.
    void requestAccessToAccountsWithType(std::string accountType, Dictionary options,
                                         AccessCompletion completion) const;

    // --- Managing accounts (the accounts tool) ---------------------------
    // Adds the account (an identifier is made when it has none) or replaces
    // the one with its identifier, with its token.
    MaybeError saveAccount(Account& account, const AccountCredential& credential);
    MaybeError removeAccount(std::string_view identifier);
    MaybeError setAccess(std::string_view accountType, bool granted);
    // None while the user has not decided.
    std::optional<bool> access(std::string_view accountType, Error* error = nullptr) const;

    const std::filesystem::path& file() const { return file_; }

private:
    struct Contents {
        std::vector<Account> accounts;
        Dictionary access;
    };
    static std::optional<Contents> read(const std::filesystem::path& file, Error* error);
    static std::optional<bool> grantedIn(const Contents& contents, std::string_view accountType);
    MaybeError write(const Contents& contents) const;
    MaybeError edit(const std::function<MaybeError(Contents&)>& change);
    static std::string credentialItem(const Account& account);

    std::filesystem::path file_;
    Keychain& keychain_;
    std::shared_ptr<SerialQueue> answers_;
};

} // namespace vantle::net
