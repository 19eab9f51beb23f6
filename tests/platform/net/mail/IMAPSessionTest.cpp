// The IMAP session against a real dovecot on 127.0.0.1 that signs users in
// by asking the test's own token server about their token.

#include "IMAPSession.h"
#include "MailError.h"
#include "MessageParser.h"

#include "DovecotServer.h"
#include "FakeTokenServer.h"
#include "Log.h"
#include "MailTestSupport.h"
#include "RunLoop.h"
#include "SilentServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

namespace vantle {
namespace {

using test::CallbackInbox;
using test::complete;
using test::Nothing;
using ::testing::HasSubstr;

// The mailbox owner has to be the same everywhere: the token server reports it for its tokens, the
// session signs in with it, and mail is saved under it.
const std::string kUser = "user@example.test";

// Builds a message whose date, subject, Message-ID and body all follow from the number, so a test
// can tell from any of them which message it got. Number 160 is dated 02:40 and carries
// "marker160"; the clock would start over at number 1440.
std::string sentMail(int number) {
    char date[64];
    // One message a minute, in order.
    std::snprintf(date, sizeof date, "Mon, 1 Jan 2024 %02d:%02d:00 +0000", number / 60 % 24, number % 60);
    std::string n = std::to_string(number);
    return "From: User <" + kUser + ">\r\n" + "To: Friend <friend@example.test>\r\n" + "Subject: Sent message " + n +
           "\r\n" + "Date: " + date + "\r\n" + "Message-ID: <" + n + "@example.test>\r\n" +
           "Content-Type: text/plain; charset=utf-8\r\n\r\n" + "Body of message " + n + " with marker" + n + "\r\n";
}

// Turns "no error" into 0, so a success and a failure can be compared with one EXPECT_EQ, and
// CertificateCase can use 0 for a sign-in.
int codeOf(const MaybeError& error) { return error ? static_cast<int>(error->code) : 0; }
int code(MailErrorCode c) { return static_cast<int>(c); }

// The token server names the mail account for the tokens it issued.
test::FakeTokenServer::Options tokenOptions() {
    test::FakeTokenServer::Options options;
    options.userEmail = kUser;
    return options;
}

// Member order matters here. The token is issued by the token server declared before it, and the
// session comes last so that it is destroyed first, while the inbox its callbacks post to still
// exists.
class IMAPSessionTest : public ::testing::Test {
protected:
    // Sets everything but the CA file, which each test adds when the server's certificate should
    // be trusted. Completions go to the inbox, so they run only while the test's own thread runs
    // or drains it. A test that wants another timeout sets it after this call.
    void configure(IMAPSession& session, std::uint16_t port, const std::string& host = "127.0.0.1") {
        session.setHostname(host);
        session.setPort(port);
        session.setUsername(kUser);
        session.setOAuth2Token(token);
        session.setTimeout(std::chrono::seconds(10));
        session.setCallbackQueue(inbox.queue());
    }

    void startServer(std::vector<std::string> names = {"127.0.0.1", "localhost"}) {
        server.emplace(test::DovecotServer::Options{tokens.introspectionURL(), std::move(names)});
        configure(session, server->port());
        session.setCAFile(server->certificateFile().string());
    }

    test::FakeTokenServer tokens{tokenOptions()};
    const std::string token = tokens.issueGrant().accessToken;
    std::optional<test::DovecotServer> server;
    CallbackInbox inbox;
    IMAPSession session;
};

// The way a personalization source reads the newest sent mail: sign in, find
// the folder flagged \Sent, count it, list the newest (at most 150) by number,
// then fetch each of them whole by UID.
class FetchSent : public IMAPSessionTest, public ::testing::WithParamInterface<int> {};

// Each step feeds the next, from folder path to message count to number range to UIDs, so a failed
// step ends the test through ASSERT instead of letting later ones work on empty values.
TEST_P(FetchSent, ReadsTheNewestSentMessages) {
    const int count = GetParam();
    startServer();
    // Saved in ascending order into a folder with nothing else in it, so message i also gets
    // sequence number i. The checks on the listing rely on that.
    for (int i = 1; i <= count; ++i) server->save(kUser, "Sent", sentMail(i));

    auto check = complete<Nothing>(inbox, session.checkAccountOperation());
    ASSERT_FALSE(check.error) << check.error->description << ": " << check.error->failureReason;

    auto folders = complete<std::vector<IMAPFolder>>(inbox, session.fetchAllFoldersOperation());
    ASSERT_FALSE(folders.error);
    // Stays empty when no folder carries the flag, which the assertion below then reports.
    std::string sent;
    for (const IMAPFolder& folder : folders.value)
        if (folder.hasFlag(IMAPFolderFlag::Sent)) sent = folder.path;
    ASSERT_EQ(sent, "Sent");
    EXPECT_TRUE(std::any_of(folders.value.begin(), folders.value.end(),
                            [](const IMAPFolder& f) { return f.path == "INBOX" && !f.hasFlag(IMAPFolderFlag::Sent); }));

    auto info = complete<IMAPFolderInfo>(inbox, session.folderInfoOperation(sent));
    ASSERT_FALSE(info.error);
    ASSERT_EQ(info.value.messageCount, static_cast<std::uint32_t>(count));
    // Being at most messageCount, n keeps the unsigned subtraction below from wrapping. For 160
    // messages the range is 160 - 150 + 1 = 11 to 160; for 40 it is 1 to 40. An empty folder would
    // give 1 to 0, hence the early return.
    const std::uint32_t n = std::min<std::uint32_t>(info.value.messageCount, 150);
    if (n == 0) return; // nothing to list

    using Kind = IMAPMessagesRequestKind;
    auto fetch = session.fetchMessagesByNumberOperation(
        sent, Kind::Uid | Kind::Flags | Kind::Headers | Kind::Structure | Kind::InternalDate | Kind::HeaderSubject,
        info.value.messageCount - n + 1, info.value.messageCount);
    // Progress is a running count of messages: it may repeat a value but not fall, and it ends at
    // the number listed. The handler is set before complete() starts the operation, so no report
    // is missed.
    std::vector<unsigned> progress;
    fetch->setProgress([&](unsigned received) { progress.push_back(received); });
    auto listed = complete<std::vector<IMAPMessage>>(inbox, fetch);
    ASSERT_FALSE(listed.error);
    ASSERT_EQ(listed.value.size(), n);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), n);

    // The number sentMail() was given for the first listed message: 11 when 160 were saved, 1 when
    // 40 were.
    const int firstNumber = count - static_cast<int>(n) + 1;
    std::set<std::uint32_t> uids;
    for (std::size_t i = 0; i < listed.value.size(); ++i) {
        const IMAPMessage& message = listed.value[i];
        // The listing is expected in ascending order, so position i alone tells which message this
        // must be.
        int number = firstNumber + static_cast<int>(i);
        EXPECT_EQ(message.sequenceNumber, static_cast<std::uint32_t>(number));
        EXPECT_EQ(message.header.subject, "Sent message " + std::to_string(number));
        ASSERT_TRUE(message.header.date);
        ASSERT_EQ(message.header.to.size(), 1u);
        EXPECT_EQ(message.header.to[0].mailbox, "friend@example.test");
        EXPECT_TRUE(message.internalDate);
        ASSERT_EQ(message.parts.size(), 1u);
        EXPECT_EQ(message.parts[0].mimeType, "text/plain");
        EXPECT_EQ(message.parts[0].charset, "utf-8");
        uids.insert(message.uid);
    }
    // The set drops duplicates, so a size of n means that no two messages share a UID.
    EXPECT_EQ(uids.size(), n);

    // Whole messages, each completing on a queue of its own choosing.
    CallbackInbox contentInbox;
    // Outcomes are stored in listing order, so contents[i] belongs to listed.value[i] whatever
    // order the fetches complete in.
    std::vector<std::shared_ptr<test::Outcome<std::string>>> contents;
    for (const IMAPMessage& message : listed.value) {
        auto operation = session.fetchMessageByUIDOperation(sent, message.uid);
        // Replaces the session's queue for this one operation, and is set before the start. All
        // the fetches are started before the test waits for any of them.
        operation->setCallbackQueue(contentInbox.queue());
        contents.push_back(test::startRecording<std::string>(operation));
    }
    // Only contentInbox is run here. A completion sent to the session's own inbox would not be
    // executed, and the wait would end in a failure.
    ASSERT_TRUE(contentInbox.runUntil([&] {
        return std::all_of(contents.begin(), contents.end(), [](const auto& c) { return c->calls > 0; });
    }));
    for (std::size_t i = 0; i < contents.size(); ++i) {
        ASSERT_FALSE(contents[i]->error) << contents[i]->error->description;
        std::string marker = "marker" + std::to_string(firstNumber + static_cast<int>(i));
        // The body must be that of the message the UID was listed for, without the line end that
        // closes it in the saved text.
        EXPECT_EQ(MessageParser(contents[i]->value).plainTextBodyRendering(),
                  "Body of message " + std::to_string(firstNumber + static_cast<int>(i)) + " with " + marker);
    }
    EXPECT_FALSE(session.isOperationQueueRunning());
}

// None; all of 1–40; the newest 150 of 160 (11–160).
INSTANTIATE_TEST_SUITE_P(SentFolderSizes, FetchSent, ::testing::Values(0, 40, 160),
                         [](const auto& info) { return "Messages" + std::to_string(info.param); });

// One connection attempt: what is dialled, what the certificate covers, and whether the client is
// given that certificate as its CA. The code is an int rather than a MailErrorCode so that 0 can
// mean success.
struct CertificateCase {
    const char* name;
    std::string host;                     // dialled
    std::vector<std::string> names;       // the certificate is for
    bool trustCertificate;                // given as the CA file
    int expectedCode;                     // 0 for a sign-in
    const char* reason;                   // part of the error's description
};

// Test names and failure messages show the case by its name.
void PrintTo(const CertificateCase& c, std::ostream* out) { *out << c.name; }

// Starts its own server instead of calling startServer(), because the certificate names, the
// dialled host and the CA file all differ by case.
class CertificateCheck : public IMAPSessionTest, public ::testing::WithParamInterface<CertificateCase> {};

// The token server's count is the evidence: dovecot asks it about a token once it is presented, so
// 1 means the token arrived and 0 means the connection ended before sign-in.
TEST_P(CertificateCheck, HappensBeforeTheTokenIsSent) {
    const CertificateCase& c = GetParam();
    server.emplace(test::DovecotServer::Options{tokens.introspectionURL(), c.names});
    configure(session, server->port(), c.host);
    if (c.trustCertificate) session.setCAFile(server->certificateFile().string());

    auto check = complete<Nothing>(inbox, session.checkAccountOperation());
    EXPECT_EQ(codeOf(check.error), c.expectedCode);
    if (c.expectedCode == 0) {
        EXPECT_EQ(tokens.introspectionCount(), 1);
        return;
    }
    EXPECT_THAT(check.error->description, HasSubstr(c.reason));
    // The server never saw a sign-in, so it never asked about the token.
    EXPECT_EQ(tokens.introspectionCount(), 0);
    EXPECT_THAT(server->log(), ::testing::Not(HasSubstr("method=XOAUTH2")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CertificateCheck,
    ::testing::Values(
        CertificateCase{"TrustedForItsAddress", "127.0.0.1", {"127.0.0.1"}, true, 0, ""},
        CertificateCase{"TrustedForItsName", "localhost", {"localhost"}, true, 0, ""},
        CertificateCase{"UntrustedWithoutCAFile", "127.0.0.1", {"127.0.0.1"}, false,
                        static_cast<int>(MailErrorCode::Certificate), "not trusted"},
        CertificateCase{"IssuedForAnotherName", "127.0.0.1", {"mail.example.test"}, true,
                        static_cast<int>(MailErrorCode::Certificate), "not valid for 127.0.0.1"},
        CertificateCase{"IssuedForAnAddressNotTheName", "localhost", {"127.0.0.1"}, true,
                        static_cast<int>(MailErrorCode::Certificate), "not valid for localhost"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the token changes between the two operations. The second succeeds without a new session or
// a repeated setup, so a refused sign-in must not stick to the session.
TEST_F(IMAPSessionTest, RefusedTokenIsAnAuthenticationErrorAndTheNextOperationRetries) {
    startServer();
    session.setOAuth2Token("ya29.some-other-token");
    auto refused = complete<Nothing>(inbox, session.checkAccountOperation());
    EXPECT_EQ(codeOf(refused.error), code(MailErrorCode::Authentication));
    // One question to the token server means the refused token was presented once and not tried
    // again within the same operation.
    EXPECT_EQ(tokens.introspectionCount(), 1);

    session.setOAuth2Token(token);
    auto folders = complete<std::vector<IMAPFolder>>(inbox, session.fetchAllFoldersOperation());
    EXPECT_FALSE(folders.error);
}

// Covers three different failures on one session: a folder that isn't there, a UID that no message
// has, and a number range starting at 0, although IMAP numbers messages from 1.
TEST_F(IMAPSessionTest, MissingFolderAndMessageAreErrors) {
    startServer();
    server->save(kUser, "Sent", sentMail(1));
    auto info = complete<IMAPFolderInfo>(inbox, session.folderInfoOperation("No such folder"));
    EXPECT_EQ(codeOf(info.error), code(MailErrorCode::NonExistentFolder));
    auto content = complete<std::string>(inbox, session.fetchMessageByUIDOperation("Sent", 999));
    EXPECT_EQ(codeOf(content.error), code(MailErrorCode::NotFound));
    auto empty = complete<std::vector<IMAPMessage>>(
        inbox, session.fetchMessagesByNumberOperation("Sent", IMAPMessagesRequestKind::Uid, 0, 0));
    EXPECT_EQ(codeOf(empty.error), code(MailErrorCode::InvalidArgument));
    // The session is still usable after each.
    auto listed = complete<std::vector<IMAPMessage>>(
        inbox, session.fetchMessagesByNumberOperation("Sent", IMAPMessagesRequestKind::Headers, 1, 1));
    ASSERT_FALSE(listed.error);
    ASSERT_EQ(listed.value.size(), 1u);
    EXPECT_EQ(listed.value[0].header.subject, "Sent message 1");
}

// Collects log lines over a sign-in, a fetch and a refused sign-in, then searches them all for the
// token. The level is set to Debug so that debug lines are searched too.
TEST_F(IMAPSessionTest, NoLogLineCarriesTheToken) {
    std::string captured;
    // Log lines can come from a session's worker as well as from the test's thread, so appending
    // needs the lock.
    std::mutex capturedMutex;
    setLogLevel(LogLevel::Debug);
    setLogSink([&](LogLevel, std::string_view category, std::string_view message) {
        std::lock_guard lock(capturedMutex);
        captured += std::string(category) + ": " + std::string(message) + "\n";
    });
    startServer();
    server->save(kUser, "Sent", sentMail(1));
    EXPECT_FALSE(complete<Nothing>(inbox, session.checkAccountOperation()).error);
    EXPECT_FALSE(complete<std::string>(inbox, session.fetchMessageByUIDOperation("Sent", 1)).error);
    {
        // Lives in its own scope, so the lines it logs while being destroyed are still captured.
        IMAPSession refused;
        configure(refused, server->port());
        // The refused token begins with the real one, so the single search below would also find
        // it in a line logged about the failure.
        refused.setOAuth2Token(token + "-refused");
        refused.setCAFile(server->certificateFile().string());
        EXPECT_TRUE(complete<Nothing>(inbox, refused.checkAccountOperation()).error);
    }
    // The sink refers to local variables, while the fixture's session outlives this function. It
    // has to be removed before they go away, and before captured is read without the lock.
    setLogSink({});
    EXPECT_EQ(captured.find(token), std::string::npos) << captured;
    // libetpan's own stream log would be a file in the working folder.
    EXPECT_FALSE(std::filesystem::exists("libetpan-stream-debug.log"));
}

// The server accepts the connection and then says nothing, so only the session's own timeout can
// end the operation. It must complete once, and the single accepted connection shows that it did
// not dial again.
TEST_F(IMAPSessionTest, SilentServerTimesOut) {
    test::SilentServer silent;
    configure(session, silent.port());
    // Overrides the ten seconds from configure(), so it has to come after that call.
    session.setTimeout(std::chrono::seconds(1));
    auto check = complete<Nothing>(inbox, session.checkAccountOperation());
    EXPECT_EQ(codeOf(check.error), code(MailErrorCode::Timeout));
    EXPECT_EQ(check.calls, 1);
    EXPECT_EQ(silent.acceptedCount(), 1);
}

TEST_F(IMAPSessionTest, CancelledOperationsCompleteOnceWithAnError) {
    test::SilentServer silent;
    // Held in an optional so the test can destroy the session partway through and check the
    // outcomes afterwards.
    std::optional<IMAPSession> cancelling(std::in_place);
    configure(*cancelling, silent.port());
    cancelling->setTimeout(std::chrono::seconds(120)); // only a cancel ends the wait

    // The first operation occupies the worker against the silent server and the second waits
    // behind it, so one cancelAllOperations() has to end both a running and a queued operation.
    auto running = test::startRecording<Nothing>(cancelling->checkAccountOperation());
    auto queued = test::startRecording<std::vector<IMAPFolder>>(cancelling->fetchAllFoldersOperation());
    ASSERT_TRUE(silent.waitForConnections(1)); // the first is in its TLS handshake
    EXPECT_TRUE(cancelling->isOperationQueueRunning());
    cancelling->cancelAllOperations();
    // The 30 second limit lies well below the 120 second timeout, so a completion within it can't
    // come from the timeout.
    ASSERT_TRUE(inbox.runUntil([&] { return running->calls > 0 && queued->calls > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(codeOf(running->error), code(MailErrorCode::Cancelled));
    EXPECT_EQ(codeOf(queued->error), code(MailErrorCode::Cancelled));

    // Cancelled before it starts: it completes, cancelled, when started.
    auto early = cancelling->fetchAllFoldersOperation();
    early->cancel();
    auto earlyOutcome = test::startRecording<std::vector<IMAPFolder>>(early);
    ASSERT_TRUE(inbox.runUntil([&] { return earlyOutcome->calls > 0; }));
    EXPECT_EQ(codeOf(earlyOutcome->error), code(MailErrorCode::Cancelled));

    // Cancelling again, and the worker winding down, add nothing.
    early->cancel();
    // The order of the next steps matters: once reset() has joined the worker nothing more can be
    // posted by it, so the drain runs any extra completion before the calls are counted.
    cancelling->cancelAllOperations();
    cancelling.reset(); // joins the worker
    inbox.drain();
    EXPECT_EQ(running->calls, 1);
    EXPECT_EQ(queued->calls, 1);
    EXPECT_EQ(earlyOutcome->calls, 1);
}

// Destroying the session must itself complete both operations as cancelled. The test doesn't wait
// for a connection, so this has to hold whether or not the first one has reached the server.
TEST_F(IMAPSessionTest, DroppedSessionCancelsWhatItQueued) {
    test::SilentServer silent;
    // Declared outside the block so that the outcomes can be read after the session is gone.
    std::shared_ptr<test::Outcome<Nothing>> running;
    std::shared_ptr<test::Outcome<IMAPFolderInfo>> queued;
    {
        IMAPSession doomed;
        configure(doomed, silent.port());
        doomed.setTimeout(std::chrono::seconds(120));
        running = test::startRecording<Nothing>(doomed.checkAccountOperation());
        queued = test::startRecording<IMAPFolderInfo>(doomed.folderInfoOperation("Sent"));
    } // joins its worker
    // A drain is enough, with no waiting: the worker has been joined, so its completions are
    // already in the inbox.
    inbox.drain();
    EXPECT_EQ(running->calls, 1);
    EXPECT_EQ(codeOf(running->error), code(MailErrorCode::Cancelled));
    EXPECT_EQ(queued->calls, 1);
    EXPECT_EQ(codeOf(queued->error), code(MailErrorCode::Cancelled));
}

// The cancel comes right after the start, so it may meet the fetch at any stage. Whatever state
// that leaves the connection in, the next fetch must work.
TEST_F(IMAPSessionTest, ACancelledFetchLeavesTheSessionUsable) {
    startServer();
    for (int i = 1; i <= 3; ++i) server->save(kUser, "Sent", sentMail(i));
    auto first = session.fetchMessageByUIDOperation("Sent", 1);
    auto firstOutcome = test::startRecording<std::string>(first);
    first->cancel();
    ASSERT_TRUE(inbox.runUntil([&] { return firstOutcome->calls > 0; }));
    EXPECT_EQ(codeOf(firstOutcome->error), code(MailErrorCode::Cancelled));

    // Asks for a different message than the cancelled fetch did, so a leftover reply to the first
    // would show up as the wrong subject.
    auto again = complete<std::string>(inbox, session.fetchMessageByUIDOperation("Sent", 2));
    ASSERT_FALSE(again.error) << again.error->description;
    EXPECT_EQ(MessageParser(again.value).header().subject, "Sent message 2");
    inbox.drain();
    EXPECT_EQ(firstOutcome->calls, 1);
}

// Sets no callback queue, so the completion has to arrive through the main run loop. It needs no
// server, as the missing host makes the operation fail with InvalidArgument.
TEST(IMAPSession, CompletesOnTheMainRunLoopUnlessTold) {
    IMAPSession session; // no host: the operation fails at once
    int calls = 0;
    std::thread::id thread;
    MaybeError error;
    // The callback writes to locals by reference without a lock, which works because it is
    // expected on this same thread, inside run(). The thread id comparison below checks that.
    session.checkAccountOperation()->start([&](const MaybeError& e) {
        ++calls;
        thread = std::this_thread::get_id();
        error = e;
        RunLoop::main().stop();
    });
    // Ends the loop if no completion ever comes, so the test fails on calls being 0 instead of
    // hanging. It is cancelled afterwards because the main loop is shared, and a late stop could
    // end someone else's run.
    auto guard = RunLoop::main().postAfter(std::chrono::seconds(30), [] { RunLoop::main().stop(); });
    RunLoop::main().run();
    guard.cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(codeOf(error), code(MailErrorCode::InvalidArgument));
}

} // namespace
} // namespace vantle
