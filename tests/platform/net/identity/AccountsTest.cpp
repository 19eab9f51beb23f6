/*
 * Tests the account store, OAuth 1.0a signing and the social requests built from both. The
 * fixture's add() saves an account with its credential; tests then read the credential back, hand
 * both to a SocialRequest and send the prepared request to a fake service that records whether it
 * was accepted. Calls that return a MaybeError succeed when it is empty, hence the many
 * EXPECT_FALSE checks.
 */
#include <AccountStore.h>
#include <OAuth1.h>
#include <SocialRequest.h>

#include <FakeMicroBlogAPI.h>
#include <FakeSocialAPI.h>
#include <HttpPeer.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace vantle::net {
namespace {

using test::TempDir;

// Members are built in the order declared and destroyed in reverse: the folder must exist before
// the keychain and the store that keep files in it, and must go last.
class AccountsTest : public ::testing::Test {
protected:
    Account add(const char* type, const char* name, const char* uid, AccountCredential credential) {
        Account account;
        account.accountType = type;
        account.username = name;
        account.properties["uid"] = Value(uid);
        EXPECT_FALSE(store.saveAccount(account, credential));
        return account;
    }
    // Turns the callback into a plain return value: get() blocks until the answer has come, so the
    // captured promise is still alive when it is set. An answer given on the calling thread fails
    // the check below.
    std::pair<bool, MaybeError> askAccess(const char* type) {
        std::promise<std::tuple<bool, MaybeError, std::thread::id>> answer;
        store.requestAccessToAccountsWithType(type, {}, [&](bool granted, const MaybeError& error) {
            answer.set_value({granted, error, std::this_thread::get_id()});
        });
        auto [granted, error, thread] = answer.get_future().get();
        EXPECT_NE(thread, std::this_thread::get_id()) << "answers come on a worker thread";
        return {granted, error};
    }

    TempDir home;
    // The file backend puts the items under the temporary folder.
    Keychain keychain{"system", home / "Keychain", Keychain::Backend::File};
    AccountStore store{home / "system" / "accounts.json", keychain};
};

TEST_F(AccountsTest, AccountsKeepTheirOrderAndTheirTokensStayOutOfTheFile) {
    const std::string token = test::issueSecret("fb-");
    add(kAccountTypeTwitter, "first_writer", "11", {"t1", "s1"});
    add(kAccountTypeFacebook, "writer@example.test", "100001", {token, ""});
    add(kAccountTypeTwitter, "second_writer", "12", {"t2", "s2"});

    // An account of the other type was saved between these two, so this checks both the filter and
    // the order of saving.
    std::vector<Account> twitter = store.accountsWithAccountType(kAccountTypeTwitter);
    ASSERT_EQ(twitter.size(), 2u);
    EXPECT_EQ(twitter[0].username, "first_writer");
    EXPECT_EQ(twitter[1].uid(), "12");
    std::vector<Account> facebook = store.accountsWithAccountType(kAccountTypeFacebook);
    ASSERT_EQ(facebook.size(), 1u);
    EXPECT_EQ(store.credentialForAccount(facebook[0])->oauthToken, token);
    // Searches the raw text of the accounts file, so the token would be found under whatever name
    // it was written.
    EXPECT_EQ(test::readFile(store.file()).find(token), std::string::npos);

    ASSERT_FALSE(store.removeAccount(twitter[0].identifier));
    EXPECT_EQ(store.accountsWithAccountType(kAccountTypeTwitter).size(), 1u);
    EXPECT_FALSE(keychain.item("account." + twitter[0].identifier)) << "its token went with it";
    // Removing the same account again is an error, not a silent success.
    EXPECT_EQ(store.removeAccount(twitter[0].identifier)->code,
              static_cast<std::int64_t>(AccountsErrorCode::NotFound));
}

TEST_F(AccountsTest, AccessIsTheUsersDecisionPerType) {
    add(kAccountTypeTwitter, "writer", "1", {"t", "s"});
    // No decision and a refusal look the same to the asker: not granted, and no error.
    EXPECT_EQ(askAccess(kAccountTypeTwitter), std::make_pair(false, MaybeError{}))
        << "undecided is no grant";
    ASSERT_FALSE(store.setAccess(kAccountTypeTwitter, true));
    ASSERT_FALSE(store.setAccess(kAccountTypeFacebook, false));
    EXPECT_EQ(askAccess(kAccountTypeTwitter), std::make_pair(true, MaybeError{}));
    EXPECT_EQ(askAccess(kAccountTypeFacebook), std::make_pair(false, MaybeError{}));

    // A type the store does not know is reported as an error, unlike a refusal.
    EXPECT_TRUE(askAccess("mastodon").second);
    test::TempDir other;
    other.write("accounts.json", "{not json");
    AccountStore broken(other / "accounts.json", keychain);
    // askAccess() is tied to the fixture's store, so this one needs a promise of its own.
    std::promise<MaybeError> answer;
    broken.requestAccessToAccountsWithType(
        kAccountTypeTwitter, {}, [&](bool, const MaybeError& error) { answer.set_value(error); });
    MaybeError error = answer.get_future().get();
    ASSERT_TRUE(error);
    // A file that cannot be parsed is reported as such and not taken for an empty list of
    // accounts.
    EXPECT_EQ(error->code, static_cast<std::int64_t>(AccountsErrorCode::Unreadable));
}

// The micro-blog's own example of a signed request (its developer
// documentation), computed to the same signature.
TEST(OAuth1, TheServicesPublishedExampleSignsTheSame) {
    // The URL's own query, include_entities=true, has to be signed along with the listed
    // parameters, or the signature below would not match.
    const std::string base = oauth1::signatureBaseString(
        "POST", "https://api.twitter.com/1.1/statuses/update.json?include_entities=true",
        {{"status", "Hello Ladies + Gentlemen, a signed OAuth request!"},
         {"oauth_consumer_key", "xvz1evFS4wEEPTGEFPHBog"},
         {"oauth_nonce", "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"},
         {"oauth_signature_method", "HMAC-SHA1"},
         {"oauth_timestamp", "1318622958"},
         {"oauth_token", "379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd"},
         {"oauth_version", "1.0"}});
    // The consumer secret comes before the token secret; together they form the HMAC key, so
    // swapping them changes the result.
    EXPECT_EQ(oauth1::signature(base, "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw",
                                "LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV"),
              "hCtSmYh+iHYCEqBWrE7C7hYmtUk=");
}

TEST_F(AccountsTest, MicroBlogRequestsAreSignedAndNeverReplayed) {
    test::FakeMicroBlogAPI api("consumer-key", "consumer-secret-2b7f");
    const test::FakeMicroBlogAPI::Account writer = api.addAccount("writer", "77");
    api.setTimeline("writer", 200, R"([{"text": "hello"}])");
    Account account = add(kAccountTypeTwitter, "writer", "77", {writer.token, writer.tokenSecret});
    HttpClient http;

    auto request = [&](const std::string& consumerSecret) {
        // The note holds a space, "&", "=", "/" and a non-ASCII letter, so the signature matches
        // only if client and service encode them alike.
        SocialRequest r(SocialServiceType::Twitter, "GET",
                        api.url("/1.1/statuses/user_timeline.json"),
                        {{"screen_name", "writer"}, {"count", "150"}, {"note", "a b&c=d/é"}});
        r.setAccount(account, *store.credentialForAccount(account));
        r.setConsumer({"consumer-key", consumerSecret});
        return *r.preparedURLRequest();
    };
    // Kept in a variable so that the very same nonce and signature can be sent twice.
    const HttpRequest good = request("consumer-secret-2b7f");
    EXPECT_EQ(http.perform(good).response.status, 200);
    EXPECT_EQ(http.perform(good).response.status, 401) << "the same nonce twice";
    // Prepared afresh, so it has a new nonce and is refused for its signature, as the recorded
    // outcomes show.
    EXPECT_EQ(http.perform(request("another-secret")).response.status, 401);

    std::vector<std::string> outcomes;
    for (const auto& seen : api.requests())
        outcomes.push_back(seen.accepted ? "accepted" : seen.refusal);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"accepted", "nonce reused", "signature"}));
}

TEST_F(AccountsTest, SocialNetworkTokensTravelInAHeaderOnly) {
    const std::string token = test::issueSecret("fb-");
    test::FakeSocialAPI api(token);
    Account account = add(kAccountTypeFacebook, "writer@example.test", "100001", {token, ""});
    SocialRequest r(SocialServiceType::Facebook, "GET", api.url("/me/statuses"),
                    {{"fields", "message"}, {"limit", "150"}});
    r.setAccount(account, *store.credentialForAccount(account));
    std::optional<HttpRequest> prepared = r.preparedURLRequest();
    ASSERT_TRUE(prepared);
    // The token may not be in the URL, which servers and proxies commonly log; the service still
    // sees the request as authorized, so it came by another way.
    EXPECT_EQ(prepared->url.find(token), std::string::npos);
    EXPECT_EQ(HttpClient().perform(*prepared).response.status, 200);
    ASSERT_EQ(api.requests().size(), 1u);
    EXPECT_TRUE(api.requests()[0].authorized);
    EXPECT_EQ(api.requests()[0].limit, "150");
}

TEST(SocialRequest, WithoutAMatchingAccountNothingIsPrepared) {
    Error error;
    // With no account set, preparing gives an empty result and fills in the error.
    SocialRequest none(SocialServiceType::Twitter, "GET", "https://api.example.test/x", {});
    EXPECT_FALSE(none.preparedURLRequest(&error));
    EXPECT_EQ(error.code, static_cast<std::int64_t>(SocialErrorCode::NoAccount));

    Account facebook;
    facebook.accountType = kAccountTypeFacebook;
    // The account is set but belongs to the other service, which counts as having none, so its
    // token is not used.
    none.setAccount(facebook, {"token", ""});
    EXPECT_FALSE(none.preparedURLRequest(&error)) << "an account of the other service";
    EXPECT_EQ(error.code, static_cast<std::int64_t>(SocialErrorCode::NoAccount));
}

} // namespace
} // namespace vantle::net
