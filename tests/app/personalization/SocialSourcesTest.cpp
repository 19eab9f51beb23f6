/*
 * Tests the Facebook and Twitter sources in this process against local fake services, from the
 * account store to the texts a fetch returns. The fixture writes settings that hold the fakes'
 * addresses, addAccount puts an account in the store, and grantAndAsk grants access and lets the
 * source ask for it before a fetch. The tests then compare the texts or the error, and several
 * also inspect the requests the fakes recorded. The last test goes on through the manager to the
 * word list and the event counter.
 */
#include "PersonalizationTestSupport.h"

#include <FacebookDataSource.h>
#include <TwitterDataSource.h>

#include <FakeMicroBlogAPI.h>
#include <FakeSocialAPI.h>

namespace vantle::test {
namespace {

class SocialSourcesTest : public PersonalizationTest {
protected:
    void SetUp() override {
        PersonalizationTest::SetUp();
        // The consumer key and secret must equal those microBlog was built with; with another
        // secret it refuses the request's signature.
        settings = writeSettings({{"FacebookGraphURL", Value(social.url())},
                                  {"TwitterAPIURL", Value(microBlog.url())},
                                  {"TwitterConsumerKey", Value("vantle-consumer")},
                                  {"TwitterConsumerSecret", Value(consumerSecret)}});
    }
    // Facebook accounts pass a token and an empty secret, Twitter accounts a token and its secret.
    // A failed save is reported with EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    net::Account addAccount(const char* type, const std::string& name, const std::string& uid,
                            net::AccountCredential credential) {
        net::Account account;
        account.accountType = type;
        account.username = name;
        account.properties["uid"] = Value(uid);
        EXPECT_FALSE(store->saveAccount(account, credential));
        return account;
    }
    // Asks for access as the screen does, and waits for the answer.
    bool grantAndAsk(SocialDataSource& source) {
        // Setting the access plays the user's choice; the request after it is the source's own
        // step. The first value of the answer tells whether access was granted.
        EXPECT_FALSE(store->setAccess(source.accountTypeIdentifier(), true));
        Recorder<bool, MaybeError> answer;
        source.requestAccessToAccountsWithCompletion(answer.callback());
        EXPECT_TRUE(answer.wait());
        return std::get<0>(answer.last());
    }

    // Members are built in the order they are declared: the secrets must come before the fakes
    // that take them, and the keychain before the store.
    const std::string socialToken = issueSecret("fbtok-");
    const std::string consumerSecret = issueSecret("cs-");
    FakeSocialAPI social{socialToken};
    FakeMicroBlogAPI microBlog{"vantle-consumer", consumerSecret};
    net::Keychain keychain{"system", home / "system" / "Keychain", net::Keychain::Backend::File};
    std::shared_ptr<net::AccountStore> store =
        std::make_shared<net::AccountStore>(home / "system" / "accounts.json", keychain);
    PersonalizationSettings settings;
};

TEST_F(SocialSourcesTest, TheMicroBlogReadsTheFirstAccountsOwnTimeline) {
    const auto first = microBlog.addAccount("first_writer", "11");
    const auto second = microBlog.addAccount("second_writer", "12");
    microBlog.setTimeline("first_writer", 200,
                          R"([{"text": ")" + marker("quokkablue") + R"( first"}])");
    microBlog.setTimeline("second_writer", 200, R"([{"text": "second"}])");
    // The order of these two saves matters: the source is expected to use the account that was
    // added first.
    addAccount(net::kAccountTypeTwitter, "first_writer", "11", {first.token, first.tokenSecret});
    addAccount(net::kAccountTypeTwitter, "second_writer", "12", {second.token, second.tokenSecret});

    auto source = std::make_shared<TwitterDataSource>(settings, store);
    ASSERT_TRUE(grantAndAsk(*source));
    ASSERT_TRUE(source->account());
    EXPECT_EQ(source->account()->username, "first_writer");
    auto [texts, error] = fetchTexts(*source);
    ASSERT_FALSE(error) << error->description;
    EXPECT_EQ(texts, (Texts{"quokkablue first"}));

    // One request in all: the second account's timeline was not fetched, and asking for access
    // sent nothing to the service.
    ASSERT_EQ(microBlog.requests().size(), 1u);
    const FakeMicroBlogAPI::Seen seen = microBlog.requests()[0];
    EXPECT_TRUE(seen.accepted) << seen.refusal;
    EXPECT_EQ(seen.screenName, "first_writer");
    EXPECT_EQ(seen.count, "150");
    EXPECT_EQ(seen.trimUser, "true");
    EXPECT_EQ(seen.excludeReplies, "true");
}

TEST_F(SocialSourcesTest, AWrongConsumerSecretFailsTheSignature) {
    const auto writer = microBlog.addAccount("writer", "11");
    addAccount(net::kAccountTypeTwitter, "writer", "11", {writer.token, writer.tokenSecret});
    // A changed copy, so only the consumer secret is wrong while the account's token and its
    // secret stay right. The fake's reason for refusing can then only be the signature.
    PersonalizationSettings wrong = settings;
    wrong.twitterConsumerSecret = "not-the-consumer-secret";
    auto source = std::make_shared<TwitterDataSource>(wrong, store);
    ASSERT_TRUE(grantAndAsk(*source));
    auto [texts, error] = fetchTexts(*source);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, "The service answered HTTP 401");
    // The source reports just the HTTP status; the cause is found in the fake's own record.
    EXPECT_EQ(microBlog.requests().at(0).refusal, "signature");
}

TEST_F(SocialSourcesTest, WithoutAnAccountOrAccessNothingIsSent) {
    auto facebook = std::make_shared<FacebookDataSource>(settings, store);
    auto twitter = std::make_shared<TwitterDataSource>(settings, store);
    // The casts give both elements one type, which the braced list needs to be deduced. The shared
    // pointers above keep the sources alive during the loop.
    for (SocialDataSource* source : {static_cast<SocialDataSource*>(facebook.get()),
                                     static_cast<SocialDataSource*>(twitter.get())}) {
        EXPECT_FALSE(source->isDataSourceAvailable());
        auto [texts, error] = fetchTexts(*source);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, "DataSource not available");
        // This 404 is the source's own code and not an answer from a service: the checks at the
        // end find that neither fake saw a request.
        EXPECT_EQ(error->code, 404);
    }
    // An account, but access never asked for: still no account to use.
    addAccount(net::kAccountTypeFacebook, "writer@example.test", "100001", {socialToken, ""});
    // Available means here that an account exists, whether or not access was granted, so a true
    // result does not promise that a fetch will work.
    EXPECT_TRUE(facebook->isDataSourceAvailable());
    EXPECT_EQ(fetchTexts(*facebook).second->code, 404);
    // Asked, and refused.
    ASSERT_FALSE(store->setAccess(net::kAccountTypeFacebook, false));
    Recorder<bool, MaybeError> answer;
    facebook->requestAccessToAccountsWithCompletion(answer.callback());
    ASSERT_TRUE(answer.wait());
    // A refusal is an ordinary answer: false, with no error beside it.
    EXPECT_EQ(answer.last(), std::make_tuple(false, MaybeError{}));
    EXPECT_FALSE(facebook->account());
    EXPECT_TRUE(social.requests().empty());
    EXPECT_TRUE(microBlog.requests().empty());
}

TEST_F(SocialSourcesTest, TheSocialNetworksAnswersAreReadWithoutTrust) {
    addAccount(net::kAccountTypeFacebook, "writer@example.test", "100001", {socialToken, ""});
    auto source = std::make_shared<FacebookDataSource>(settings, store);
    ASSERT_TRUE(grantAndAsk(*source));
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::optional<Texts> texts; // none: a failure
    };
    // Valid JSON of an unexpected shape is no failure: unusable elements are skipped and the rest
    // is kept. In the first case the missing message is dropped but the empty one stays, so three
    // elements give two texts. Only the error status, the body that is no JSON and the oversized
    // one fail; the last holds 5u << 20, or 5,242,880, letters.
    const Case cases[] = {
        {"messages, one missing, one empty", 200,
         R"({"data": [{"message": "hello there"}, {"id": "1"}, {"message": ""}]})",
         Texts{"hello there", ""}},
        {"messages that are no text, elements that are no object", 200,
         R"({"data": [{"message": 5}, {"message": null}, "text", [1], {"message": "kept"}]})",
         Texts{"kept"}},
        {"an empty list", 200, R"({"data": []})", Texts{}},
        {"data that is no list", 200, R"({"data": {"message": "x"}})", Texts{}},
        {"no data", 200, R"({"paging": {}})", Texts{}},
        {"a list at the top", 200, R"([{"message": "x"}])", Texts{}},
        {"a server error", 500, R"({"error": {"message": "oops"}})", std::nullopt},
        {"a body that is no JSON", 200, "<html>maintenance</html>", std::nullopt},
        {"an oversized body", 200,
         R"({"data": [{"message": ")" + std::string(5u << 20, 'a') + R"("}]})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.setAnswer(c.status, c.body);
        auto [texts, error] = fetchTexts(*source);
        EXPECT_EQ(texts, c.texts);
        // A fetch gives either texts or an error, never both or neither. An empty list of texts
        // still counts as a success.
        EXPECT_EQ(error.has_value(), !c.texts.has_value());
    }
    // The fake keeps its record across the whole loop, so the requests of the failed cases are
    // checked too.
    for (const FakeSocialAPI::Seen& seen : social.requests()) {
        EXPECT_TRUE(seen.authorized);
        EXPECT_EQ(seen.fields, "message");
        EXPECT_EQ(seen.limit, "150");
    }
}

TEST_F(SocialSourcesTest, TheMicroBlogsAnswersAreReadWithoutTrust) {
    const auto writer = microBlog.addAccount("writer", "11");
    addAccount(net::kAccountTypeTwitter, "writer", "11", {writer.token, writer.tokenSecret});
    auto source = std::make_shared<TwitterDataSource>(settings, store);
    ASSERT_TRUE(grantAndAsk(*source));
    struct Case {
        const char* name;
        std::string body;
        Texts texts;
    };
    // An element counts only if it is an object whose text is a string: of the five in the first
    // case, the first and the last remain. An object at the top gives no texts and no error, even
    // though it carries an errors list.
    const Case cases[] = {
        {"posts with and without text",
         R"([{"text": "one"}, {"id": 2}, {"text": 3}, "four", {"text": "five"}])",
         Texts{"one", "five"}},
        {"an object at the top", R"({"errors": [{"message": "x"}]})", Texts{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        microBlog.setTimeline("writer", 200, c.body);
        auto [texts, error] = fetchTexts(*source);
        EXPECT_FALSE(error);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(SocialSourcesTest, TheBaseClassMustBeOverridden) {
    auto base = std::make_shared<SocialDataSource>(settings, store);
    try {
        base->requestParameters();
        // Reached only if nothing was thrown; it records the failure and leaves the test.
        FAIL() << "no exception";
    } catch (const NamedException& exception) {
        EXPECT_EQ(exception.name(), kInternalInconsistencyException);
        EXPECT_EQ(exception.reason(), "You must override requestParameters in a subclass");
    }
    // Unlike the parameters, the method and the access options have defaults that a subclass may
    // keep.
    EXPECT_EQ(base->requestMethod(), "GET");
    EXPECT_TRUE(base->requestAccessOptions().empty());
}

TEST_F(SocialSourcesTest, AFetchThroughTheManagerFillsTheSocialWordList) {
    addAccount(net::kAccountTypeFacebook, "writer@example.test", "100001", {socialToken, ""});
    auto manager = makeManager(settings, store);
    ASSERT_TRUE(grantAndAsk(*manager->facebookDataSource()));
    const std::string word = marker("ptarmiganstripe");
    social.setAnswer(200, R"({"data": [{"message": "The )" + word + R"( and the hat"}]})");
    FetchRecorder done;
    manager->performFetchForDataSource(manager->facebookDataSource(), done.callback());
    ASSERT_TRUE(done.wait());
    // Counting keeps upper and lower case apart: "The" and "the" are two entries of 1 each, which
    // makes five entries for the five words.
    const Dictionary expected =
        counts({{"The", 1}, {word.c_str(), 1}, {"and", 1}, {"the", 1}, {"hat", 1}});
    EXPECT_EQ(std::get<0>(done.last()), expected);
    // The stored list must hold the same counts that the callback received.
    EXPECT_EQ(wordList(VANTLE_DATA_SOURCE_FACEBOOK), expected);
    EXPECT_EQ(counter(VANTLE_EVENT_PERSONALIZED_FACEBOOK), 1);
}

} // namespace
} // namespace vantle::test
