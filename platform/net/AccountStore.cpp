/*
 * Keeps accounts and per-type access decisions in one JSON file, and each account's token in the
 * keychain under a name derived from its identifier. Reads parse the file afresh through read, so
 * no account list is cached between calls. Changes to the file go through edit, which holds an
 * exclusive lock while it reads, applies a callback and writes the result back. saveAccount and
 * removeAccount touch both places, so the order of their two steps decides what remains when one
 * of them fails.
 */
#include "AccountStore.h"

#include <FileLock.h>
#include <FileSystem.h>
#include <Json.h>
#include <Paths.h>

#include <openssl/rand.h>

namespace vantle::net {

namespace {

Error accountsError(AccountsErrorCode code, std::string description) {
    return Error{kAccountsErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

// Sixteen bytes written as a version 4 UUID in upper-case hex, 8-4-4-4-12. The two masks fix the
// version and variant bits: a byte 6 of 0x3A becomes 0x4A, and a byte 8 of 0xFF becomes 0xBF. The
// dashes go in before bytes 4, 6, 8 and 10.
std::string makeIdentifier() {
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

// An entry without an identifier or with an unknown type gives none, and read then skips it
// instead of failing the whole file. A missing or non-string user name just becomes empty.
std::optional<Account> accountFrom(const Value& value) {
    const Dictionary* entry = value.dictionary();
    if (!entry) return std::nullopt;
    Account account;
    auto text = [&](const char* key) {
        const Value* v = value.find(key);
        return v && v->string() ? *v->string() : std::string();
    };
    account.identifier = text("identifier");
    account.accountType = text("type");
    account.username = text("username");
    if (const Value* properties = value.find("properties"); properties && properties->dictionary())
        account.properties = *properties->dictionary();
    if (account.identifier.empty() || !AccountStore::isKnownType(account.accountType))
        return std::nullopt;
    return account;
}

Value valueOf(const Account& account) {
    return Value(Dictionary{{"identifier", Value(account.identifier)},
                            {"type", Value(account.accountType)},
                            {"username", Value(account.username)},
                            {"properties", Value(account.properties)}});
}

} // namespace

std::string Account::uid() const {
    const auto it = properties.find("uid");
    return it == properties.end() ? std::string() : it->second.stringValue();
}

AccountStore::AccountStore()
    : AccountStore(paths::systemDirectory() / "accounts.json", Keychain::system()) {}

// The keychain is held by reference, so it must outlive the store.
AccountStore::AccountStore(std::filesystem::path file, Keychain& keychain)
    : file_(std::move(file)), keychain_(keychain),
      answers_(std::make_shared<SerialQueue>("com.vantle.accounts.answers")) {}

bool AccountStore::isKnownType(std::string_view accountType) {
    return accountType == kAccountTypeFacebook || accountType == kAccountTypeTwitter;
}

// Saving, reading and removing a token must all build the name here. It depends on the identifier
// alone, so changing the user name keeps the token reachable.
std::string AccountStore::credentialItem(const Account& account) {
    return "account." + account.identifier;
}

// A file that does not exist is an empty store, not an error; one that exists but holds no JSON
// dictionary is Unreadable. Static, so that a queued answer can call it without a store.
std::optional<AccountStore::Contents> AccountStore::read(const std::filesystem::path& file,
                                                         Error* error) {
    Contents contents;
    if (!fs::exists(file)) return contents;
    std::optional<std::string> bytes = fs::readFile(file, error);
    if (!bytes) return std::nullopt;
    std::optional<Value> root = json::parse(*bytes);
    if (!root || !root->isDictionary()) {
        if (error)
            *error =
                accountsError(AccountsErrorCode::Unreadable, "The accounts file is not readable");
        return std::nullopt;
    }
    if (const Value* list = root->find("accounts"); list && list->array())
        for (const Value& entry : *list->array())
            if (std::optional<Account> account = accountFrom(entry))
                contents.accounts.push_back(*account);
    if (const Value* access = root->find("access"); access && access->dictionary())
        contents.access = *access->dictionary();
    return contents;
}

// Builds the whole document from the contents alone, so whatever read left out is no longer in the
// file after an edit.
MaybeError AccountStore::write(const Contents& contents) const {
    Array list;
    for (const Account& account : contents.accounts)
        list.push_back(valueOf(account));
    const Value root(
        Dictionary{{"accounts", Value(std::move(list))}, {"access", Value(contents.access)}});
    return fs::writeFile(file_, json::serialize(root) + "\n", true);
}

// The lock lives until this returns and so spans read, change and write; otherwise two processes
// could start from the same contents and the later write would undo the earlier one.
MaybeError AccountStore::edit(const std::function<MaybeError(Contents&)>& change) {
    if (MaybeError error = fs::createDirectory(file_.parent_path(), true)) return error;
    Error lockError;
    std::optional<FileLock> lock =
        FileLock::acquire(FileLock::sidecarFor(file_), FileLock::Mode::Exclusive, &lockError);
    if (!lock) return lockError;
    Error readError;
    std::optional<Contents> contents = read(file_, &readError);
    if (!contents) return readError;
    // An error from the callback ends the edit before anything is written.
    if (MaybeError error = change(*contents)) return error;
    return write(*contents);
}

std::vector<Account> AccountStore::accounts(Error* error) const {
    std::optional<Contents> contents = read(file_, error);
    return contents ? contents->accounts : std::vector<Account>{};
}

std::vector<Account> AccountStore::accountsWithAccountType(std::string_view accountType) const {
    std::vector<Account> out;
    for (Account& account : accounts())
        if (account.accountType == accountType) out.push_back(std::move(account));
    return out;
}

std::optional<AccountCredential> AccountStore::credentialForAccount(const Account& account,
                                                                    Error* error) const {
    Error readError;
    std::optional<std::string> stored = keychain_.item(credentialItem(account), &readError);
    std::optional<Value> parsed = stored ? json::parse(*stored) : std::nullopt;
    const Value* token = parsed ? parsed->find("oauthToken") : nullptr;
    // A missing item, text that is no JSON and an empty token all end here. They count as
    // NoCredential unless the keychain reported an error of its own, which is recognised by its
    // non-empty domain and passed on.
    if (!token || !token->string() || token->string()->empty()) {
        if (error)
            *error = readError.domain.empty() ? accountsError(AccountsErrorCode::NoCredential,
                                                              "The account has no token")
                                              : readError;
        return std::nullopt;
    }
    AccountCredential credential;
    credential.oauthToken = *token->string();
    if (const Value* secret = parsed->find("oauthTokenSecret"); secret && secret->string())
        credential.oauthTokenSecret = *secret->string();
    return credential;
}

void AccountStore::requestAccessToAccountsWithType(std::string accountType, Dictionary,
                                                   AccessCompletion completion) const {
    if (!completion) return;
    // The answer is read on the worker too, as the system's store answers
    // after asking its own service; the store itself may be gone by then.
    answers_->async(
        [file = file_, accountType = std::move(accountType), completion = std::move(completion)] {
            // Only static members and captured copies are used from here on; capturing this would
            // tie the answer to the store's lifetime.
            if (!isKnownType(accountType)) {
                completion(false,
                           accountsError(AccountsErrorCode::UnknownType, "Unknown account type"));
                return;
            }
            Error error;
            std::optional<Contents> contents = read(file, &error);
            if (!contents) {
                completion(false, error);
                return;
            }
            // An undecided type is answered with false and no error, whereas an unreadable file
            // gives false with one.
            completion(grantedIn(*contents, accountType).value_or(false), std::nullopt);
        });
}

MaybeError AccountStore::saveAccount(Account& account, const AccountCredential& credential) {
    if (!isKnownType(account.accountType))
        return accountsError(AccountsErrorCode::UnknownType, "Unknown account type");
    // Must come before the token is stored, since the keychain name is built from the identifier.
    // The caller's account receives it too.
    if (account.identifier.empty()) account.identifier = makeIdentifier();
    Dictionary secret{{"oauthToken", Value(credential.oauthToken)}};
    if (!credential.oauthTokenSecret.empty())
        secret.emplace("oauthTokenSecret", Value(credential.oauthTokenSecret));
    // The token goes in first, so a keychain failure leaves the accounts file as it was.
    if (MaybeError error =
            keychain_.setItem(credentialItem(account), json::serialize(Value(secret))))
        return error;
    const Account saved = account;
    return edit([&](Contents& contents) -> MaybeError {
        // Replacing in place keeps the account's position in the list; only a new identifier is
        // appended.
        for (Account& existing : contents.accounts)
            if (existing.identifier == saved.identifier) {
                existing = saved;
                return std::nullopt;
            }
        contents.accounts.push_back(saved);
        return std::nullopt;
    });
}

MaybeError AccountStore::removeAccount(std::string_view identifier) {
    std::optional<Account> removed;
    MaybeError error = edit([&](Contents& contents) -> MaybeError {
        for (auto it = contents.accounts.begin(); it != contents.accounts.end(); ++it)
            if (it->identifier == identifier) {
                // Copied before the erase destroys the entry, because the keychain name is still
                // needed afterwards. Returning at once also avoids using the invalidated iterator.
                removed = *it;
                contents.accounts.erase(it);
                return std::nullopt;
            }
        // Returned through edit, so the file is not rewritten when nothing matched.
        return accountsError(AccountsErrorCode::NotFound, "No account has that identifier");
    });
    if (error) return error;
    // Reached only when the callback found the account and the file was written, so removed holds
    // a value. If the keychain fails here, the account is already off the list.
    return keychain_.removeItem(credentialItem(*removed));
}

MaybeError AccountStore::setAccess(std::string_view accountType, bool granted) {
    if (!isKnownType(accountType))
        return accountsError(AccountsErrorCode::UnknownType, "Unknown account type");
    return edit([&](Contents& contents) -> MaybeError {
        contents.access[std::string(accountType)] = Value(granted);
        return std::nullopt;
    });
}

// Anything but a boolean counts as undecided: {"twitter": "yes"} gives none, {"twitter": false}
// gives false.
std::optional<bool> AccountStore::grantedIn(const Contents& contents,
                                            std::string_view accountType) {
    const auto it = contents.access.find(accountType);
    if (it == contents.access.end() || !it->second.isBool()) return std::nullopt;
    return it->second.boolValue();
}

// None has two meanings here, no decision and a failed read; only the error tells them apart.
std::optional<bool> AccountStore::access(std::string_view accountType, Error* error) const {
    std::optional<Contents> contents = read(file_, error);
    if (!contents) return std::nullopt;
    return grantedIn(*contents, accountType);
}

} // namespace vantle::net
