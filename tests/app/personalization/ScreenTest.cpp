/*
 * Runs the app as a child process through scripted taps and checks the personalization screen from
 * two sides: the state lines the child printed, and what it stored, read back here through
 * wordList, storedDate and mailSignIn. The tests share one order: set up accounts and the fakes'
 * answers, write the settings that point at them, call runApp, which returns once the child has
 * ended, then check. run.row reads the last state line and run.states reaches earlier moments by
 * index, so the `state` commands in a script must keep their number and order.
 */
#include "ScreenTestSupport.h"

#include <SilentServer.h>

namespace vantle::test {
namespace {

// Expected status colour of an updated row, compared as text with the state line; a failed row is
// compared with redColor instead.
const char* const kStatusGrey = "#FF616163";

// A missing status and one that is not a string both give an empty string, so a comparison fails
// with a readable value instead of dereferencing null.
std::string statusOf(const Value& row) {
    const Value* status = row.find("status");
    return status && status->string() ? *status->string() : std::string();
}

// False without a list as well as when the list lacks the word. EXPECT_TRUE therefore also proves
// that the list exists, while EXPECT_FALSE passes even if it was never made.
bool holds(const std::optional<Dictionary>& words, const std::string& word) {
    return words && words->contains(word);
}

// The reset row is below the fold of a phone's screen: the user scrolls to it.
constexpr const char* kScrollToReset = "drag Gmail 0 -300 0.5\nwait 1\n";

TEST_F(ScreenTest, EachRowImportsItsWordsAndShowsWhenItWasUpdated) {
    addSocialAccounts();
    // One distinct word per source, so that a word found in a list tells which source filled it.
    const std::string postWord = marker("wombatlantern"), tweetWord = marker("kestrelpocket"),
                      mailWord = marker("narwhalquill");
    social.setAnswer(200, R"({"data": [{"message": "The )" + postWord + R"( glows"}]})");
    microBlog.setTimeline("writer", 200, R"([{"text": "A )" + tweetWord + R"( at last"}])");
    const std::string user = tokens.options().userEmail;
    for (int i = 1; i <= 3; ++i)
        dovecot.save(user, "Sent", sentMail(user, i, "The " + mailWord + " went out"));
    writeScreenSettings(dovecot.port());

    // The mail row has no sign-in yet: it goes through the browser first.
    ScreenRun run = runApp(std::string(kLaunch) +
                           "tap \"Connect Facebook\"\npersonalization-wait facebook updated\n"
                           "tap \"Connect Twitter\"\npersonalization-wait twitter updated\n"
                           "tap \"Connect Gmail\"\npersonalization-wait google updated\n"
                           "state\npng updated\n");
    // Stops here with the child's whole output if the script failed: the checks below dereference
    // what find returns and need a complete last state.
    ASSERT_EQ(run.status, 0) << run.output();
    for (const char* name : {"facebook", "google", "twitter"}) {
        SCOPED_TRACE(name);
        const Value& row = run.row(name);
        // rfind from position 0 can match only at the very start, so this tests for the prefix and
        // leaves whatever follows it unchecked.
        EXPECT_EQ(statusOf(row).rfind(kUpdatedOnFormat, 0), 0u) << statusOf(row);
        EXPECT_EQ(*row.find("statusColor"), Value(kStatusGrey));
        EXPECT_EQ(*row.find("button"), Value(false));
        EXPECT_EQ(*row.find("animating"), Value(false));
    }
    EXPECT_TRUE(holds(wordList(VANTLE_DATA_SOURCE_FACEBOOK), postWord));
    EXPECT_TRUE(holds(wordList(VANTLE_DATA_SOURCE_TWITTER), tweetWord));
    EXPECT_TRUE(holds(wordList(VANTLE_DATA_SOURCE_GMAIL), mailWord));
    // Each source's words stay in its own list.
    EXPECT_FALSE(holds(wordList(VANTLE_DATA_SOURCE_GMAIL), postWord));
    for (const char* key : {kVNPersonalizationFacebookLastUpdatedAt,
                            kVNPersonalizationTwitterLastUpdatedAt,
                            kVNPersonalizationGoogleLastUpdatedAt}) {
        // The defaults file is opened anew on each call, after the child has ended, so this reads
        // what the child wrote. The value must be a date, not merely present.
        std::optional<Value> date = storedDate(key);
        EXPECT_TRUE(date && date->date()) << key;
    }

    // The sign-in is kept, with what renews it; none of its tokens was printed.
    std::optional<net::OAuth2Authorization> kept = mailSignIn().load();
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->refreshToken.empty());
    EXPECT_EQ(kept->userEmail, user);
    // runApp scanned the output before this test could read these tokens from the store, so they
    // are registered now and the loop below scans the same lines again.
    LogCapture::forbid(kept->accessToken);
    LogCapture::forbid(kept->refreshToken);
    for (const std::string& line : run.lines)
        EXPECT_TRUE(LogCapture::leaksIn(line).empty()) << line;
}

TEST_F(ScreenTest, FailuresShowInRedOrAsAnAlert) {
    addSocialAccounts();
    // Three kinds of failure are set up: this answer fails the fetch itself and shows in the row,
    // while the refused access and the refused renewal below end in an alert.
    social.setAnswer(500, R"({"error": "down"})");
    ASSERT_FALSE(accounts->setAccess(net::kAccountTypeTwitter, false));
    // A sign-in whose renewal the service refuses.
    net::OAuth2Authorization stale;
    // Made by issueSecret and not by tokens.issueGrant, so the token server never gave these out.
    stale.accessToken = issueSecret("at-");
    stale.refreshToken = issueSecret("rt-");
    stale.userID = tokens.options().userID;
    stale.userEmail = tokens.options().userEmail;
    LogCapture::forbid(stale.accessToken);
    LogCapture::forbid(stale.refreshToken);
    ASSERT_FALSE(mailSignIn().save(stale));
    writeScreenSettings(dovecot.port());

    ScreenRun run = runApp(std::string(kLaunch) +
                           "tap \"Connect Facebook\"\npersonalization-wait facebook failed\nstate\n"
                           "png failed\n"
                           "tap \"Connect Twitter\"\npersonalization-wait alert\nstate\n"
                           "tap OK\nwait 1\n"
                           "tap \"Connect Gmail\"\npersonalization-wait alert\nstate\n"
                           "tap OK\nwait 1\nstate\n");
    ASSERT_EQ(run.status, 0) << run.output();
    // State 0 follows the failed Facebook fetch, 1 has the Twitter alert open, 2 the mail sign-in
    // alert, and 3 comes after the second OK.
    ASSERT_EQ(run.states.size(), 4u);
    const Value& failed = *run.states[0].find("personalization")->find("facebook");
    EXPECT_EQ(statusOf(failed), kFailedPersonalizationText);
    EXPECT_EQ(*failed.find("statusColor"), Value(UIColor::redColor().description()));
    EXPECT_EQ(*failed.find("animating"), Value(false));
    EXPECT_FALSE(wordList(VANTLE_DATA_SOURCE_FACEBOOK) && !wordList(VANTLE_DATA_SOURCE_FACEBOOK)->empty());
    EXPECT_FALSE(storedDate(kVNPersonalizationFacebookLastUpdatedAt));

    // Gives an empty Value when the state has no alert, so that "no alert" can be compared like
    // any other value. The index is not checked here; the size assertion above covers it.
    auto alertOf = [&](std::size_t state) {
        const Value* alert = run.states[state].find("personalization")->find("alert");
        return alert ? *alert : Value();
    };
    const Value denied = alertOf(1);
    ASSERT_TRUE(denied.find("message")) << json::serialize(denied);
    EXPECT_EQ(*denied.find("message"),
              Value("Please allow Vantle access to your Twitter account in Settings app"));
    EXPECT_EQ(*denied.find("title"), Value());
    EXPECT_EQ(*denied.find("actions"), Value(Array{Value("OK")}));
    const Value refused = alertOf(2);
    ASSERT_TRUE(refused.find("message")) << json::serialize(refused);
    EXPECT_EQ(*refused.find("message"), Value(kFailedToAuthorizeText));
    // Nothing was fetched: the rows are as they were, the alerts gone.
    EXPECT_EQ(*run.row("twitter").find("button"), Value(true));
    EXPECT_EQ(*run.row("google").find("button"), Value(true));
    EXPECT_EQ(*run.row("google").find("animating"), Value(false));
    EXPECT_EQ(alertOf(3), Value());
    // The settings name a running dovecot, so a log without a login shows that the app stopped at
    // the refused renewal and never signed in to the mail server.
    EXPECT_EQ(dovecot.log().find("Login"), std::string::npos);
}

TEST_F(ScreenTest, AResetDuringTheMailFetchPutsEverythingBack) {
    addSocialAccounts();
    const std::string postWord = marker("axolotlcompass");
    social.setAnswer(200, R"({"data": [{"message": ")" + postWord + R"("}]})");
    // A grant from the token server itself, unlike the made-up tokens of the failure test, so the
    // server can be asked at the end whether the reset revoked it.
    const FakeTokenServer::Grant grant = tokens.issueGrant();
    LogCapture::forbid(grant.accessToken);
    LogCapture::forbid(grant.refreshToken);
    net::OAuth2Authorization signedIn;
    signedIn.accessToken = grant.accessToken;
    signedIn.refreshToken = grant.refreshToken;
    signedIn.userID = tokens.options().userID;
    signedIn.userEmail = tokens.options().userEmail;
    ASSERT_FALSE(mailSignIn().save(signedIn));
    // A mail server that never answers: the fetch runs until the reset ends it.
    SilentServer silent;
    writeScreenSettings(silent.port());

    // Facebook finishes first so that the reset has stored words and a date to remove; the reset
    // is tapped only once the mail row reports that it is running.
    ScreenRun run = runApp(std::string(kLaunch) +
                           "tap \"Connect Facebook\"\npersonalization-wait facebook updated\n"
                           "tap \"Connect Gmail\"\npersonalization-wait google running\nstate\n" +
                           kScrollToReset +
                           "tap \"Reset Personalization Data\"\npersonalization-wait alert\nstate\n"
                           "tap Yes\npersonalization-wait google idle\nwait 1\nstate\npng reset\n");
    ASSERT_EQ(run.status, 0) << run.output();
    // State 0 is taken during the mail fetch, 1 with the confirmation open, and 2 after the reset.
    ASSERT_EQ(run.states.size(), 3u);
    EXPECT_EQ(statusOf(*run.states[0].find("personalization")->find("google")), kPersonalizingText);
    const Value* confirmation = run.states[1].find("personalization")->find("alert");
    ASSERT_TRUE(confirmation && confirmation->find("title"));
    EXPECT_EQ(*confirmation->find("title"), Value("Warning"));
    EXPECT_EQ(*confirmation->find("actions"), Value(Array{Value("Yes"), Value("No")}));

    // Every row offers its button again; no date, word or sign-in is left.
    for (const char* name : {"facebook", "google", "twitter"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(*run.row(name).find("button"), Value(true));
        EXPECT_EQ(*run.row(name).find("status"), Value());
        EXPECT_EQ(*run.row(name).find("animating"), Value(false));
    }
    std::optional<Dictionary> posts = wordList(VANTLE_DATA_SOURCE_FACEBOOK);
    // The reset may remove the list or leave it empty; both count as no words left.
    EXPECT_TRUE(!posts || posts->empty());
    std::optional<Dictionary> mails = wordList(VANTLE_DATA_SOURCE_GMAIL);
    EXPECT_TRUE(!mails || mails->empty());
    for (const char* key : {kVNPersonalizationFacebookLastUpdatedAt,
                            kVNPersonalizationGoogleLastUpdatedAt})
        EXPECT_FALSE(storedDate(key)) << key;
    EXPECT_FALSE(mailSignIn().load());
    // The service was told before the app was gone: it waited for that.
    EXPECT_TRUE(tokens.isRevoked(grant.refreshToken));
    EXPECT_FALSE(tokens.isActive(grant.accessToken));
}

} // namespace
} // namespace vantle::test
