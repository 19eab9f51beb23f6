/*
 * Runs the accounts command-line tool as a separate process against fake sign-in services, and
 * checks its exit status, its output and the accounts it leaves behind. SetUp() writes a settings
 * file that points the tool at those services, and run() hands it over with each command. The
 * tests then look at the result through their own store and keychain, which lie under the same
 * temporary home directory that the tool gets in VANTLE_HOME.
 */
#include <AccountStore.h>
#include <HttpClient.h>
#include <Keychain.h>
#include <SocialRequest.h>

#include <FakeMicroBlogAPI.h>
#include <FakeTokenServer.h>
#include <LogCapture.h>
#include <Subprocess.h>
#include <TempDir.h>

#include <PropertyList.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantle::test {
namespace {

struct ToolRun {
    int status;
    std::vector<std::string> lines;
};

class AccountsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The application's own settings are the base, so keys that are not replaced below keep
        // their usual values.
        std::optional<Value> base =
            plist::readFile(std::filesystem::path(VANTLE_APP_RESOURCES) / "Personalization.plist");
        ASSERT_TRUE(base && base->dictionary());
        Dictionary settings = *base->dictionary();
        // curl plays the user's browser: -L follows the redirects that carry the sign-in onwards,
        // and the page itself is thrown away.
        settings["Browser"] = Value("curl -s -L -o /dev/null");
        settings["SignInTimeLimitSeconds"] = Value(60);
        settings["FacebookAuthorizationURL"] = Value(tokens.authorizationURL());
        settings["FacebookTokenURL"] = Value(tokens.tokenURL());
        settings["FacebookUserInfoURL"] = Value(tokens.userInfoURL());
        settings["FacebookAppID"] = Value(tokens.options().clientID);
        settings["FacebookClientSecret"] = Value(tokens.options().clientSecret);
        settings["TwitterRequestTokenURL"] = Value(microBlog.url("/oauth/request_token"));
        settings["TwitterAuthorizeURL"] = Value(microBlog.url("/oauth/authorize"));
        settings["TwitterAccessTokenURL"] = Value(microBlog.url("/oauth/access_token"));
        // Key and secret have to equal the pair given to microBlog below, against which the
        // sign-in is checked.
        settings["TwitterConsumerKey"] = Value("tool-consumer");
        settings["TwitterConsumerSecret"] = Value(consumerSecret);
        ASSERT_FALSE(plist::writeFile(Value(settings), settingsFile));
    }
    ToolRun run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--settings", settingsFile.string()});
        Subprocess tool(VANTLE_ACCOUNTS_TOOL, arguments);
        ToolRun result;
        while (std::optional<std::string> line = tool.readLine()) {
            EXPECT_TRUE(LogCapture::leaksIn(*line).empty())
                << "the tool printed a secret: " << *line;
            result.lines.push_back(*line);
        }
        result.status = tool.wait();
        return result;
    }
    // Static because it supplies the initialiser of the tokens member, before the fixture is fully
    // constructed.
    static FakeTokenServer::Options socialNetwork() {
        FakeTokenServer::Options o;
        o.clientID = "1234567890";
        o.userIDField = "id";
        o.userID = "100001";
        o.userEmail = "writer@example.test";
        return o;
    }

    // Members are built in this order and depend on it: home comes before the paths made from it,
    // consumerSecret before microBlog, and keychain before store.
    TempDir home;
    std::filesystem::path settingsFile = home / "Personalization.plist";
    FakeTokenServer tokens{socialNetwork()};
    // issueSecret() also marks the text as forbidden, so run() notices if the tool prints it.
    const std::string consumerSecret = issueSecret("tcs-");
    FakeMicroBlogAPI microBlog{"tool-consumer", consumerSecret};
    net::Keychain keychain{"system", home / "system" / "Keychain", net::Keychain::Backend::File};
    net::AccountStore store{home / "system" / "accounts.json", keychain};
};

TEST_F(AccountsToolTest, ASocialNetworkAccountIsAddedThroughTheBrowser) {
    ToolRun added = run({"add", "facebook"});
    ASSERT_EQ(added.status, 0);
    ASSERT_GE(added.lines.size(), 2u);
    std::vector<net::Account> accounts = store.accountsWithAccountType(net::kAccountTypeFacebook);
    // An assertion rather than an expectation, as the lines below index the first account.
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].username, "writer@example.test");
    EXPECT_EQ(accounts[0].uid(), "100001");
    std::optional<net::AccountCredential> credential = store.credentialForAccount(accounts[0]);
    ASSERT_TRUE(credential);
    EXPECT_TRUE(tokens.isActive(credential->oauthToken));
    EXPECT_EQ(added.lines.back(),
              "apps may not use facebook accounts yet: vantle-accounts access facebook grant");

    EXPECT_EQ(run({"access", "facebook", "grant"}).status, 0);
    ToolRun listed = run({"list"});
    EXPECT_EQ(listed.lines,
              (std::vector<std::string>{
                  accounts[0].identifier + "\tfacebook\twriter@example.test\tuid 100001",
                  "access facebook: granted", "access twitter: not decided"}));

    EXPECT_EQ(run({"remove", accounts[0].identifier}).status, 0);
    EXPECT_TRUE(store.accounts().empty());
    // The credential lives in the keychain under "account." and the identifier, apart from the
    // account list, so its removal needs a check of its own.
    EXPECT_FALSE(keychain.item("account." + accounts[0].identifier));
}

TEST_F(AccountsToolTest, AMicroBlogAccountSignsInWithOAuth1AndItsTokensWork) {
    microBlog.setConsentingUser("tool_writer", "9001");
    microBlog.setTimeline("tool_writer", 200, R"([{"text": "hello"}])");
    ASSERT_EQ(run({"add", "twitter"}).status, 0);
    std::vector<net::Account> accounts = store.accountsWithAccountType(net::kAccountTypeTwitter);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].username, "tool_writer");
    EXPECT_EQ(accounts[0].uid(), "9001");

    net::SocialRequest request(net::SocialServiceType::Twitter, "GET",
                               microBlog.url("/1.1/statuses/user_timeline.json"),
                               {{"screen_name", "tool_writer"}});
    // The test signs a request itself with the tokens that the tool stored; the 200 shows that
    // they work outside the tool's process too.
    request.setAccount(accounts[0], *store.credentialForAccount(accounts[0]));
    request.setConsumer({"tool-consumer", consumerSecret});
    EXPECT_EQ(net::HttpClient().perform(*request.preparedURLRequest()).response.status, 200);
    std::vector<std::string> steps;
    // An accepted request is listed as its bare path and a refused one gets the reason after it,
    // so the comparison also shows that none of the three was refused.
    for (const auto& seen : microBlog.requests())
        steps.push_back(seen.path + (seen.accepted ? "" : " " + seen.refusal));
    EXPECT_EQ(steps, (std::vector<std::string>{"/oauth/request_token", "/oauth/access_token",
                                               "/1.1/statuses/user_timeline.json"}));
}

// Status 2 answers a command that is not well formed, such as an unknown service or the word
// "maybe"; status 1 answers a proper command that fails, such as an unknown account or a refused
// consent.
TEST_F(AccountsToolTest, MistakesGetAClearAnswerAndChangeNothing) {
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({"add", "mastodon"}).status, 2);
    EXPECT_EQ(run({"access", "twitter", "maybe"}).status, 2);
    EXPECT_EQ(run({"remove", "NO-SUCH-ACCOUNT"}).status, 1);
    tokens.setDenyConsent(true);
    EXPECT_EQ(run({"add", "facebook"}).status, 1);
    EXPECT_TRUE(store.accounts().empty());
    // Not even an account list without entries may be written.
    EXPECT_FALSE(std::filesystem::exists(store.file()));
}

} // namespace
} // namespace vantle::test
