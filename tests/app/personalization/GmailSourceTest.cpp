#include "PersonalizationTestSupport.h"

#include <GmailDataSource.h>
#include <MailError.h>

#include <DovecotServer.h>
#include <FakeTokenServer.h>
#include <SilentServer.h>

#include <regex>
#include <set>

namespace vantle::test {
namespace {

std::string sentMail(const std::string& from, int number, const std::string& contentType,
                     const std::string& body) {
    char date[64];
    // One mail a minute, in order, so that the newest has the highest number.
    std::snprintf(date, sizeof date, "Mon, 1 Jan 2024 %02d:%02d:00 +0000", number / 60 % 24,
                  number % 60);
    return "From: Writer <" + from + ">\r\nTo: Friend <friend@example.test>\r\nSubject: Note " +
           std::to_string(number) + "\r\nDate: " + date +
           "\r\nMIME-Version: 1.0\r\nContent-Type: " + contentType + "\r\n\r\n" + body + "\r\n";
}

class GmailSourceTest : public PersonalizationTest {
protected:
    void SetUp() override {
        PersonalizationTest::SetUp();
        LogCapture::forbid(grant.accessToken);
    }
    PersonalizationSettings settingsFor(std::uint16_t port, bool trustServer = true,
                                        int timeoutSeconds = 30) {
        return writeSettings(
            {{"GmailIMAPHost", Value("127.0.0.1")},
             {"GmailIMAPPort", Value(static_cast<int>(port))},
             {"GmailIMAPTimeoutSeconds", Value(timeoutSeconds)},
             {"CAFile", Value(trustServer ? dovecot.certificateFile().string() : std::string())}});
    }
    std::shared_ptr<GmailDataSource> signedInSource(const PersonalizationSettings& settings) {
        auto source = std::make_shared<GmailDataSource>(settings);
        source->setSourceName(VANTLE_DATA_SOURCE_GMAIL);
        source->setEventIdentifier(VANTLE_EVENT_PERSONALIZED_GOOGLE);
        source->setUserIdentifier(tokens.options().userID);
        source->setUsername(user());
        source->setAuthToken(grant.accessToken);
        return source;
    }
    void saveNumbered(int count) {
        for (int i = 1; i <= count; ++i)
            dovecot.save(user(), "Sent",
                         sentMail(user(), i, "text/html; charset=utf-8",
                                  "<p>Number mail" + std::to_string(i) + " was sent.</p>"));
    }
    std::string user() const { return tokens.options().userEmail; }

    FakeTokenServer tokens;
    FakeTokenServer::Grant grant = tokens.issueGrant();
    DovecotServer dovecot{DovecotServer::Options{tokens.introspectionURL()}};
};

// The numbers N of the "mailN" words in the texts.
std::set<int> numbersIn(const Texts& texts) {
    std::set<int> numbers;
    static const std::regex word("mail([0-9]+)");
    for (const std::string& text : texts)
        for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
            numbers.insert(std::stoi((*it)[1]));
    return numbers;
}

std::set<int> range(int first, int last) {
    std::set<int> out;
    for (int i = first; i <= last; ++i)
        out.insert(i);
    return out;
}

TEST_F(GmailSourceTest, TheNewestHundredAndFiftySentMailsAreRead) {
    const PersonalizationSettings settings = settingsFor(dovecot.port());
    dovecot.save(user(), "INBOX",
                 sentMail("friend@example.test", 999, "text/plain", "Received mail999"));
    struct Case {
        int total;
        std::set<int> read;
    };
    int saved = 0;
    for (const Case& c : {Case{0, {}}, Case{40, range(1, 40)}, Case{160, range(11, 160)}}) {
        SCOPED_TRACE(c.total);
        for (int i = saved + 1; i <= c.total; ++i)
            dovecot.save(user(), "Sent",
                         sentMail(user(), i, "text/html; charset=utf-8",
                                  "<p>Number mail" + std::to_string(i) + " was sent.</p>"));
        saved = c.total;
        auto source = signedInSource(settings);
        auto [texts, error] = fetchTexts(*source);
        ASSERT_FALSE(error) << describeForLog(*error);
        EXPECT_EQ(texts->size(), c.read.size());
        EXPECT_EQ(numbersIn(*texts), c.read);
        EXPECT_EQ(source->totalNumberOfSentMessages(), c.total);
        EXPECT_EQ(source->imapMessagesFetchOp() != nullptr, c.total > 0)
            << "an empty folder lists nothing";
        EXPECT_FALSE(source->isRunningPersonalization());
    }
}

TEST_F(GmailSourceTest, OnlyTheTextAReaderSeesCounts) {
    const std::vector<std::string> hidden = {marker("quotedcormorant"), marker("linkedcormorant"),
                                             marker("scriptcormorant"), marker("stylecormorant"),
                                             marker("imagecormorant")};
    dovecot.save(user(), "Sent",
                 sentMail(user(), 1, "text/html; charset=utf-8",
                          "<html><head><style>." + hidden[3] +
                              " { color: red }</style></head><body>"
                              "<p>Visible words and <a href=\"https://" +
                              hidden[1] +
                              ".example.test/\">a link</a>.</p>"
                              "<img src=\"https://" +
                              hidden[4] +
                              ".example.test/pixel.png\">"
                              "<script>var " +
                              hidden[2] +
                              " = 1;</script>"
                              "<blockquote>Someone else wrote " +
                              hidden[0] + "</blockquote></body></html>"));
    dovecot.save(user(), "Sent",
                 sentMail(user(), 2, "text/plain; charset=utf-8", "Plainonly words here"));
    dovecot.save(
        user(), "Sent",
        sentMail(user(), 3,
                 "text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable",
                 "Un caf=E9 cr=E8me"));

    auto manager = makeManager(settingsFor(dovecot.port()));
    std::shared_ptr<GmailDataSource> source = manager->gmailDataSource();
    source->setUserIdentifier(tokens.options().userID);
    source->setUsername(user());
    source->setAuthToken(grant.accessToken);
    FetchRecorder done;
    manager->performFetchForDataSource(source, done.callback());
    ASSERT_TRUE(done.wait());
    auto [words, error] = done.last();
    ASSERT_FALSE(error) << describeForLog(*error);
    for (const char* seen :
         {"Visible", "link", "Plainonly", "caf\u00e9", "cr\u00e8me", "Subject", "Note"})
        EXPECT_TRUE(words->count(seen)) << seen;
    for (const std::string& word : hidden)
        for (const auto& [counted, n] : *words)
            EXPECT_EQ(counted.find(word), std::string::npos) << counted;
    EXPECT_EQ(wordList(VANTLE_DATA_SOURCE_GMAIL), words);
    EXPECT_EQ(counter(VANTLE_EVENT_PERSONALIZED_GOOGLE), 1);
}

TEST_F(GmailSourceTest, AnUntrustedServerNeverSeesTheToken) {
    saveNumbered(1);
    auto source = signedInSource(settingsFor(dovecot.port(), false));
    auto [texts, error] = fetchTexts(*source);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kMailErrorDomain);
    EXPECT_EQ(error->code, static_cast<std::int64_t>(MailErrorCode::Certificate));
    EXPECT_EQ(tokens.introspectionCount(), 0)
        << "the token was sent before the certificate was checked";
}

TEST_F(GmailSourceTest, ASilentServerTimesOut) {
    SilentServer silent;
    auto source = signedInSource(settingsFor(silent.port(), true, 1));
    auto [texts, error] = fetchTexts(*source);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<std::int64_t>(MailErrorCode::Timeout));
}

TEST_F(GmailSourceTest, AnAccountWithoutASentFolderFailsTheFetch) {
    DovecotServer::Options options{tokens.introspectionURL()};
    options.markSentFolder = false;
    DovecotServer unmarked(options);
    unmarked.save(user(), "Sent", sentMail(user(), 1, "text/plain", "Unmarked mail1"));
    PersonalizationSettings settings = settingsFor(unmarked.port());
    settings.caFile = unmarked.certificateFile();
    auto source = signedInSource(settings);
    auto [texts, error] = fetchTexts(*source);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<std::int64_t>(PersonalizationErrorCode::NoSentFolder));
    EXPECT_FALSE(source->isRunningPersonalization());
}

TEST_F(GmailSourceTest, ARefusedTokenFailsTheFetch) {
    saveNumbered(1);
    auto source = signedInSource(settingsFor(dovecot.port()));
    source->setAuthToken("at-not-issued");
    auto [texts, error] = fetchTexts(*source);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<std::int64_t>(MailErrorCode::Authentication));
}

TEST_F(GmailSourceTest, ACancelledFetchEndsOnceWithACancellation) {
    saveNumbered(60);
    auto source = signedInSource(settingsFor(dovecot.port()));
    TextsRecorder done;
    auto record = done.callback();
    source->fetchSourceWithSuccess([record](Texts texts) { record(texts, std::nullopt); },
                                   [record](const Error& error) { record(std::nullopt, error); });
    source->cancelRunningPersonnalization();
    ASSERT_TRUE(done.wait());
    // Whatever was still queued has ended by now; none of it may report again.
    for (int i = 0; i < 2000 && source->imapSession()->isOperationQueueRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(source->imapSession()->isOperationQueueRunning());
    EXPECT_EQ(done.calls(), 1);
    auto [texts, error] = done.last();
    ASSERT_TRUE(error);
    EXPECT_TRUE(isCancellation(*error));
    EXPECT_FALSE(source->isRunningPersonalization());
}

TEST_F(GmailSourceTest, AResetDuringTheMailFetchImportsNothing) {
    saveNumbered(60);
    auto manager = makeManager(settingsFor(dovecot.port()));
    std::shared_ptr<GmailDataSource> source = manager->gmailDataSource();
    source->setUsername(user());
    source->setAuthToken(grant.accessToken);
    FetchRecorder done;
    const BackgroundTaskIdentifier task =
        manager->performFetchForDataSource(source, done.callback());
    source->setBtID(task);
    for (int i = 0; i < 2000 && !source->isRunningPersonalization(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    manager->discardRunningFetches();
    ASSERT_TRUE(done.wait());
    EXPECT_TRUE(isCancellation(*std::get<1>(done.last())));
    EXPECT_FALSE(BackgroundTasks::shared().isOpen(task));
    for (int i = 0; i < 2000 && source->isRunningPersonalization(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(source->isRunningPersonalization());
    EXPECT_EQ(done.calls(), 1);
    EXPECT_FALSE(wordList(VANTLE_DATA_SOURCE_GMAIL));
    EXPECT_EQ(counter(VANTLE_EVENT_PERSONALIZED_GOOGLE), 0);
}

TEST_F(GmailSourceTest, AFetchNeedsAUserNameAndAToken) {
    auto manager = makeManager(settingsFor(dovecot.port()));
    std::shared_ptr<GmailDataSource> source = manager->gmailDataSource();
    EXPECT_FALSE(source->isDataSourceAvailable());
    try {
        source->fetchSourceWithSuccess({}, {});
        FAIL() << "no exception";
    } catch (const NamedException& exception) {
        EXPECT_EQ(exception.reason(), "Username must be set before fetching source");
    }
    source->setUsername(user());
    try {
        source->fetchSourceWithSuccess({}, {});
        FAIL() << "no exception";
    } catch (const NamedException& exception) {
        EXPECT_EQ(exception.reason(), "AuthToken must be set before fetching source");
    }
    // Through the manager the raised exception still ends the fetch, once.
    FetchRecorder done;
    const BackgroundTaskIdentifier task =
        manager->performFetchForDataSource(source, done.callback());
    ASSERT_TRUE(done.wait());
    EXPECT_EQ(std::get<1>(done.last())->code,
              static_cast<std::int64_t>(PersonalizationErrorCode::SourceFailed));
    EXPECT_FALSE(BackgroundTasks::shared().isOpen(task));
}

} // namespace
} // namespace vantle::test
