#pragma once
// The personalization screen's tests: the app's whole bundle, its settings
// pointing at the test's own services (the token server, the social API,
// the micro-blog and a real dovecot), the accounts the user keeps for the
// system, and a browser that is curl. The same home and bundle serve the
// screen in this process and vantle-app headless in a child.

#include "PersonalizationTestSupport.h"

#include <PersonalizationTableViewController.h>

#include <AccountStore.h>
#include <Keychain.h>
#include <OAuth2.h>
#include <UserDefaults.h>

#include <DovecotServer.h>
#include <FakeMicroBlogAPI.h>
#include <FakeSocialAPI.h>
#include <FakeTokenServer.h>
#include <Subprocess.h>

#include <Json.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantle::test {

using Source = PersonalizationTableViewController::Source;

inline std::string sentMail(const std::string& from, int number, const std::string& body) {
    char date[64];
    std::snprintf(date, sizeof date, "Mon, 1 Jan 2024 %02d:%02d:00 +0000", number / 60 % 24,
                  number % 60);
    return "From: Writer <" + from + ">\r\nTo: Friend <friend@example.test>\r\nSubject: Note " +
           std::to_string(number) + "\r\nDate: " + date +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>" + body +
           "</p>\r\n";
}

// What vantle-app printed, line by line, with when each line came.
struct ScreenRun {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<Value> states;
    std::vector<std::chrono::steady_clock::time_point> stateTimes;
    std::string output() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }
    // A row of the last state line.
    const Value& row(const char* name) const {
        static const Value none;
        const Value* screen = states.empty() ? nullptr : states.back().find("personalization");
        const Value* found = screen ? screen->find(name) : nullptr;
        return found ? *found : none;
    }
};

class ScreenTest : public PersonalizationTest {
protected:
    void SetUp() override {
        PersonalizationTest::SetUp();
        // The whole bundle: storyboard, pictures, themes, the sign-in's layout.
        std::filesystem::copy(VANTLE_APP_RESOURCES, bundle,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        LogCapture::forbid(consumerSecret);
    }

    // The settings the app reads, over the repository's placeholders;
    // `imapPort` is where the mail is fetched (dovecot unless a test says).
    void writeScreenSettings(std::uint16_t imapPort, const Dictionary& more = {}) {
        Dictionary values{
            {"Browser", Value("curl -s -L -o /dev/null")},
            {"SignInTimeLimitSeconds", Value(60)},
            {"CAFile", Value(dovecot.certificateFile().string())},
            {"FacebookGraphURL", Value(social.url())},
            {"TwitterAPIURL", Value(microBlog.url())},
            {"TwitterConsumerKey", Value("vantle-consumer")},
            {"TwitterConsumerSecret", Value(consumerSecret)},
            {"GmailIMAPHost", Value("127.0.0.1")},
            {"GmailIMAPPort", Value(static_cast<int>(imapPort))},
            {"GmailIMAPTimeoutSeconds", Value(60)},
            {"GmailAuthorizationURL", Value(tokens.authorizationURL())},
            {"GmailTokenURL", Value(tokens.tokenURL())},
            {"GmailUserInfoURL", Value(tokens.userInfoURL())},
            {"GmailRevocationURL", Value(tokens.revocationURL())},
            {"GmailClientID", Value(tokens.options().clientID)},
            {"GmailClientSecret", Value(tokens.options().clientSecret)},
        };
        for (const auto& [key, value] : more)
            values[key] = value;
        settings = writeSettings(values);
    }

    // The user's system accounts, access granted to both kinds.
    void addSocialAccounts() {
        net::Account facebook;
        facebook.accountType = net::kAccountTypeFacebook;
        facebook.username = "writer@example.test";
        facebook.properties["uid"] = Value("100001");
        ASSERT_FALSE(accounts->saveAccount(facebook, {socialToken, ""}));
        const FakeMicroBlogAPI::Account writer = microBlog.addAccount("writer", "11");
        net::Account twitter;
        twitter.accountType = net::kAccountTypeTwitter;
        twitter.username = "writer";
        twitter.properties["uid"] = Value("11");
        ASSERT_FALSE(accounts->saveAccount(twitter, {writer.token, writer.tokenSecret}));
        for (const char* type : {net::kAccountTypeFacebook, net::kAccountTypeTwitter})
            ASSERT_FALSE(accounts->setAccess(type, true));
    }

    // The app's own keychain, as the app keeps it (files: no Secret Service here).
    net::OAuth2TokenStore mailSignIn() {
        return net::OAuth2TokenStore(appKeychain, kVNMailSignInKeychainItem);
    }
    static std::optional<Value> storedDate(const char* key) {
        UserDefaults defaults(UserDefaults::standardFile());
        return defaults.objectForKey(key);
    }

    // vantle-app headless in the test's home and bundle, its output read
    // as it comes.
    ScreenRun runApp(const std::string& script) {
        const auto file = home.write("screen.txt", script);
        Subprocess child("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1", VANTLE_APP_EXECUTABLE,
                                     "--bundle", bundle.string(), "--headless", "--script",
                                     file.string(), "--png", (home / "pictures").string()});
        ScreenRun run;
        while (std::optional<std::string> line = child.readLine()) {
            if (!line->empty() && line->front() == '{') {
                std::optional<Value> state = json::parse(*line);
                EXPECT_TRUE(state) << *line;
                run.states.push_back(state.value_or(Value()));
                run.stateTimes.push_back(std::chrono::steady_clock::now());
            }
            run.lines.push_back(*line);
        }
        run.status = child.wait();
        // Nothing the app printed may hold a token, a secret or a word of the user's.
        for (const std::string& line : run.lines)
            EXPECT_TRUE(LogCapture::leaksIn(line).empty()) << line;
        return run;
    }

    static constexpr const char* kLaunch =
        "system add-keyboard\nsystem input-mode com.morravine.Vantle.extension\nlaunch\n"
        "personalization\n";

    FakeTokenServer tokens;
    DovecotServer dovecot{DovecotServer::Options{tokens.introspectionURL()}};
    const std::string socialToken = issueSecret("fbtok-");
    const std::string consumerSecret = issueSecret("cs-");
    FakeSocialAPI social{socialToken};
    FakeMicroBlogAPI microBlog{"vantle-consumer", consumerSecret};
    net::Keychain systemKeychain{"system", home / "system" / "Keychain", net::Keychain::Backend::File};
    std::shared_ptr<net::AccountStore> accounts =
        std::make_shared<net::AccountStore>(home / "system" / "accounts.json", systemKeychain);
    net::Keychain appKeychain{VANTLE_CONTAINER_BUNDLE_ID,
                              home / VANTLE_CONTAINER_BUNDLE_ID / "Keychain",
                              net::Keychain::Backend::File};
    PersonalizationSettings settings;
};

} // namespace vantle::test
