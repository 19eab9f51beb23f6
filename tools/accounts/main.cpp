// vantle-accounts: the accounts the system keeps for the social network and
// the micro-blog, which the app's personalization reads through the account
// store. Adding one signs in in the browser (OAuth 2 with PKCE for the
// social network, OAuth 1.0a for the micro-blog); tokens go to the system
// keychain and are never shown.

#include <PersonalizationSettings.h>

#include <AccountStore.h>
#include <OAuth1SignIn.h>
#include <OAuth2.h>

#include <Paths.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vantle;

namespace {

// Status 2 marks a wrong command line, apart from the 1 that fail returns for a command that did
// not work.
int usage() {
    std::fprintf(
        stderr,
        "usage: vantle-accounts [--settings FILE] <command>\n"
        "  list                              the accounts and which types apps may use\n"
        "  add facebook|twitter              sign in in the browser and add the account\n"
        "  remove IDENTIFIER                 remove an account and its token\n"
        "  access facebook|twitter grant|deny  let apps use accounts of the type, or not\n"
        "FILE: the personalization settings (default: the app bundle's Personalization.plist)\n");
    return 2;
}

// Prints the failure on standard error, with its reason in brackets when there is one, and returns
// the exit status so that callers can write "return fail(...)".
int fail(const char* what, const Error& error) {
    std::fprintf(stderr, "vantle-accounts: %s: %s", what, error.description.c_str());
    if (!error.failureReason.empty()) std::fprintf(stderr, " (%s)", error.failureReason.c_str());
    std::fprintf(stderr, "\n");
    return 1;
}

// Three states: the first test asks whether a decision exists, the second what it is. A stored
// false is therefore "denied", not "not decided".
const char* accessText(const std::optional<bool>& access) {
    return !access ? "not decided" : *access ? "granted" : "denied";
}

int list(net::AccountStore& store) {
    Error error;
    const std::vector<net::Account> accounts = store.accounts(&error);
    // The error is told by its domain, not by an empty list, since having no accounts is a normal
    // answer.
    if (!error.domain.empty()) return fail("cannot read the accounts", error);
    for (const net::Account& account : accounts)
        std::printf("%s\t%s\t%s\tuid %s\n", account.identifier.c_str(), account.accountType.c_str(),
                    account.username.c_str(), account.uid().c_str());
    if (accounts.empty()) std::printf("no accounts\n");
    // Access belongs to the type, not to an account, so both types are shown even when there are
    // no accounts.
    for (const char* type : {net::kAccountTypeFacebook, net::kAccountTypeTwitter})
        std::printf("access %s: %s\n", type, accessText(store.access(type)));
    return 0;
}

// Signs in first and saves only after that worked, so a failed or abandoned sign-in leaves the
// store as it was. Both branches fill the same account and credential, and the saving below them
// is shared.
int add(net::AccountStore& store, const PersonalizationSettings& settings,
        const std::string& type) {
    std::printf("Signing in to %s in the browser (up to %lld s)...\n", type.c_str(),
                static_cast<long long>(settings.signInTimeLimit.count()));
    // Standard output may be buffered, as when it goes to a pipe. Without the flush the notice
    // could appear only after the long wait it announces.
    std::fflush(stdout);
    net::Account account;
    account.accountType = type;
    net::AccountCredential credential;
    if (type == net::kAccountTypeFacebook) {
        net::NetResult<net::OAuth2Authorization> signedIn =
            net::OAuth2Client(settings.facebookSignIn()).signIn();
        if (!signedIn) return fail("the sign-in failed", *signedIn.error);
        account.username = signedIn.value->userEmail;
        account.properties["uid"] = Value(signedIn.value->userID);
        credential.oauthToken = signedIn.value->accessToken;
    } else if (type == net::kAccountTypeTwitter) {
        net::NetResult<net::OAuth1Grant> signedIn = net::signInWithOAuth1(settings.twitterSignIn());
        if (!signedIn) return fail("the sign-in failed", *signedIn.error);
        account.username = signedIn.value->screenName;
        account.properties["uid"] = Value(signedIn.value->userID);
        credential.oauthToken = signedIn.value->token;
        // OAuth 1.0a signs requests with a secret that belongs to the token, so both are kept; the
        // other branch has a token alone.
        credential.oauthTokenSecret = signedIn.value->tokenSecret;
    } else {
        // main lets only known types through, so this is reached only if the store knows a type
        // that has no sign-in here.
        return usage();
    }
    if (MaybeError error = store.saveAccount(account, credential))
        return fail("cannot save the account", *error);
    std::printf("added %s\t%s\t%s\n", account.identifier.c_str(), type.c_str(),
                account.username.c_str());
    // True only while nothing has been decided. A type that was denied on purpose gets no hint.
    if (!store.access(type))
        std::printf("apps may not use %s accounts yet: vantle-accounts access %s grant\n",
                    type.c_str(), type.c_str());
    return 0;
}

} // namespace

// Each command is matched together with its exact number of arguments, and whatever matches none
// of them ends in the usage text. A misspelt type or a surplus word therefore changes nothing.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string settingsFile = VANTLE_DEFAULT_PERSONALIZATION_SETTINGS;
    // The option is recognised only in front of the command. It is removed with its value, so the
    // command is then at index 0 either way.
    if (args.size() >= 2 && args[0] == "--settings") {
        settingsFile = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return usage();
    net::AccountStore store;
    // A reference into args, so args must not be changed from here on.
    const std::string& command = args[0];
    if (command == "list" && args.size() == 1) return list(store);
    if (command == "remove" && args.size() == 2) {
        if (MaybeError error = store.removeAccount(args[1]))
            return fail("cannot remove the account", *error);
        std::printf("removed %s\n", args[1].c_str());
        return 0;
    }
    // The last word is checked to be grant or deny here, so comparing with "grant" alone is enough
    // below.
    if (command == "access" && args.size() == 3 && net::AccountStore::isKnownType(args[1]) &&
        (args[2] == "grant" || args[2] == "deny")) {
        if (MaybeError error = store.setAccess(args[1], args[2] == "grant"))
            return fail("cannot change the access", *error);
        std::printf("access %s: %s\n", args[1].c_str(), args[2] == "grant" ? "granted" : "denied");
        return 0;
    }
    if (command == "add" && args.size() == 2 && net::AccountStore::isKnownType(args[1])) {
        // Only signing in needs the settings, so they are loaded here; the other commands work
        // even if the file is missing or broken.
        Error error;
        std::optional<PersonalizationSettings> settings =
            PersonalizationSettings::load(settingsFile, &error);
        if (!settings) return fail("cannot read the settings", error);
        return add(store, *settings, args[1]);
    }
    return usage();
}
