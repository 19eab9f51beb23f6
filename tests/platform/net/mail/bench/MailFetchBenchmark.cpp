// How long reading the newest 150 sent mails takes on a real dovecot on
// 127.0.0.1: sign in, find the \Sent folder, count it, list the newest 150,
// fetch all of them whole at once, parse each and flatten its HTML. Each run
// uses a fresh session (connection, TLS, certificate check and sign-in
// included). Run by hand: bench_mail_fetch [runs].

#include "HTMLFlattener.h"
#include "IMAPSession.h"
#include "MessageParser.h"

#include "DovecotServer.h"
#include "FakeTokenServer.h"
#include "MailTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vantle;

namespace {

const std::string kUser = "user@example.test";
// Used as the number of mails saved, the most that are listed, and the number of texts a
// successful run must give.
constexpr int kMessages = 150;

const char* const kWords[] = {"meeting", "tomorrow", "project", "draft",  "budget", "review", "thanks", "weekend",
                              "schedule", "invoice", "garden",  "holiday", "report", "friday", "coffee", "lunch"};

// The text depends only on the number, so every run of the benchmark works on the same mail.
std::string sentMail(int number) {
    std::string body;
    // Each message starts seven words further on, wrapping at the 16 words of the list: message 1
    // starts at index 7, "weekend", and message 2 at 14. Every twelfth word ends a sentence, which
    // makes five sentences of the 60 words.
    for (int w = 0; w < 60; ++w) body += std::string(kWords[(number * 7 + w) % 16]) + (w % 12 == 11 ? ".\n" : " ");
    char date[64];
    std::snprintf(date, sizeof date, "Mon, 1 Jan 2024 %02d:%02d:00 +0000", number / 60 % 24, number % 60);
    // Both alternatives carry the same body. The HTML one adds a style sheet, a link and a quoted
    // reply, so flattening has something to remove.
    return "From: User <" + kUser + ">\r\nTo: Friend <friend@example.test>\r\nSubject: Note " +
           std::to_string(number) + "\r\nDate: " + date +
           "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=b\r\n\r\n"
           "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body +
           "\r\n--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
           "<html><head><style>p{margin:0}</style></head><body><p>" + body +
           "</p><p>See <a href=\"https://example.test/\">the page</a>.</p>"
           "<blockquote>Earlier words of someone else</blockquote></body></html>\r\n--b--\r\n";
}

// Ends the program, so code after a failed step is not reached. Having no error here means the
// wait ran out before the operation completed.
void fail(const char* step, const MaybeError& error) {
    if (!error) {
        std::fprintf(stderr, "%s did not complete\n", step);
        std::exit(1);
    }
    std::fprintf(stderr, "%s failed: %s (%s)\n", step, error->description.c_str(), error->failureReason.c_str());
    std::exit(1);
}

// One fetch of the newest 150 sent mails; returns how many gave text.
std::size_t fetchOnce(std::uint16_t port, const std::string& caFile, const std::string& token) {
    // Declared before the session so that it is destroyed after it, as the session's callbacks
    // post into this inbox.
    test::CallbackInbox inbox;
    IMAPSession session;
    session.setHostname("127.0.0.1");
    session.setPort(port);
    session.setUsername(kUser);
    session.setOAuth2Token(token);
    session.setCAFile(caFile);
    session.setCallbackQueue(inbox.queue());

    // Shared by the steps below, so done is set back to false before each start; otherwise the
    // next wait would return at once. The callbacks run on this thread, inside runUntil(), so the
    // flags need no lock.
    bool done = false;
    MaybeError error;
    session.checkAccountOperation()->start([&](const MaybeError& e) { error = e, done = true; });
    if (!inbox.runUntil([&] { return done; }) || error) fail("sign-in", error);

    std::vector<IMAPFolder> folders;
    done = false;
    session.fetchAllFoldersOperation()->start([&](const MaybeError& e, std::vector<IMAPFolder> f) {
        error = e, folders = std::move(f), done = true;
    });
    if (!inbox.runUntil([&] { return done; }) || error) fail("folder list", error);
    std::string sent;
    for (const IMAPFolder& folder : folders)
        if (folder.hasFlag(IMAPFolderFlag::Sent)) sent = folder.path;

    IMAPFolderInfo info;
    done = false;
    session.folderInfoOperation(sent)->start([&](const MaybeError& e, IMAPFolderInfo i) {
        error = e, info = i, done = true;
    });
    if (!inbox.runUntil([&] { return done; }) || error) fail("folder info", error);
    // With all 150 mails in the folder, the range requested below is 150 - 150 + 1 = 1 to 150.
    std::uint32_t n = std::min<std::uint32_t>(info.messageCount, kMessages);

    using Kind = IMAPMessagesRequestKind;
    std::vector<IMAPMessage> messages;
    done = false;
    session
        .fetchMessagesByNumberOperation(sent, Kind::Uid | Kind::Flags | Kind::Headers | Kind::Structure |
                                                  Kind::InternalDate | Kind::HeaderSubject,
                                        info.messageCount - n + 1, info.messageCount)
        ->start([&](const MaybeError& e, std::vector<IMAPMessage> m) { error = e, messages = std::move(m), done = true; });
    if (!inbox.runUntil([&] { return done; }) || error) fail("message list", error);

    std::size_t finished = 0, texts = 0;
    for (const IMAPMessage& message : messages) {
        // Every fetch is started before the wait begins. Parsing and flattening happen in the
        // callback, on this thread, so they count towards the measured time.
        session.fetchMessageByUIDOperation(sent, message.uid)->start([&](const MaybeError& e, std::string data) {
            ++finished;
            // A failed fetch still counts as finished, so the wait can end. It shows up as a lower
            // number of texts, which makes the program exit with 1.
            if (e) return;
            auto html = MessageParser(data).htmlRendering();
            if (html && !HTMLFlattener::flatten(*html, {.keepBlockquotes = false, .keepLinkAddresses = false}).empty())
                ++texts;
        });
    }
    if (!inbox.runUntil([&] { return finished == messages.size(); })) fail("message fetch", std::nullopt);
    return texts;
}

} // namespace

int main(int argc, char** argv) {
    // Five runs without an argument. Anything atoi() reads as zero or less becomes one run, so the
    // list of times is never empty when it is printed.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    test::FakeTokenServer::Options accounts;
    accounts.userEmail = kUser;
    test::FakeTokenServer tokens(accounts);
    const std::string token = tokens.issueGrant().accessToken;
    test::DovecotServer server({tokens.introspectionURL()});
    // The servers are started and filled once, before any timing, so the runs measure reading
    // only.
    for (int i = 1; i <= kMessages; ++i) server.save(kUser, "Sent", sentMail(i));

    std::vector<double> times;
    std::size_t texts = 0;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        // The session is created and destroyed inside this call, so both setup and shutdown are
        // timed. Only the last run's text count is kept for the report and the exit status.
        texts = fetchOnce(server.port(), server.certificateFile().string(), token);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Sorting puts the minimum first and the maximum last. The median is the middle entry, index 2
    // of 5; for an even number of runs it is the upper of the two middle ones.
    std::sort(times.begin(), times.end());
    std::printf("{\"messages\": %d, \"texts\": %zu, \"runs\": %d, \"wall_ms\": {\"min\": %.1f, \"median\": %.1f, "
                "\"max\": %.1f}}\n",
                kMessages, texts, runs, times.front(), times[times.size() / 2], times.back());
    // The exit status tells a script whether the last run got text from every mail, however long
    // it took.
    return texts == static_cast<std::size_t>(kMessages) ? 0 : 1;
}
