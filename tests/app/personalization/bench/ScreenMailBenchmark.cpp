// How long the personalization screen takes to import the newest 150 of
// 160 sent mails on a real dovecot, from the tap on the mail row's button
// to "Updated on" (the kept sign-in renewed, the mails fetched, parsed,
// counted and imported), in vantle-app headless; and how many distinct
// words went into the word list. Run by hand: bench_personalization_screen.

#include "../ScreenTestSupport.h"

#include <cstdio>

namespace vantle::test {
namespace {

// Made-up words, so that the count depends on the mails only.
std::string madeUpWord(int n) {
    std::string out = "w";
    for (int i = 0; i < 3; ++i, n /= 26)
        out += static_cast<char>('a' + n % 26);
    return out;
}

TEST_F(ScreenTest, TheMailRowImportsAHundredAndFiftyMails) {
    const std::string user = tokens.options().userEmail;
    for (int i = 1; i <= 160; ++i) {
        std::string body;
        for (int w = 0; w < 80; ++w)
            body += madeUpWord((i * 37 + w * w) % 1500) + " ";
        dovecot.save(user, "Sent", sentMail(user, i, body));
    }
    const FakeTokenServer::Grant grant = tokens.issueGrant();
    net::OAuth2Authorization signedIn;
    signedIn.accessToken = grant.accessToken;
    signedIn.refreshToken = grant.refreshToken;
    signedIn.userID = tokens.options().userID;
    signedIn.userEmail = user;
    ASSERT_FALSE(mailSignIn().save(signedIn));
    writeScreenSettings(dovecot.port());

    ScreenRun run = runApp(std::string(kLaunch) +
                           "state\ntap \"Connect Gmail\"\npersonalization-wait google updated 300\n"
                           "state\n");
    ASSERT_EQ(run.status, 0) << run.output();
    ASSERT_EQ(run.stateTimes.size(), 2u);
    const double seconds =
        std::chrono::duration<double>(run.stateTimes[1] - run.stateTimes[0]).count();
    std::optional<Dictionary> words = wordList(VANTLE_DATA_SOURCE_GMAIL);
    ASSERT_TRUE(words);
    std::printf("150 of 160 mails through the screen: %.2f s, %zu distinct words\n", seconds,
                words->size());
}

} // namespace
} // namespace vantle::test
