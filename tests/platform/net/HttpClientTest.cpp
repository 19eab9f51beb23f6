/*
 * Checks an HTTP client against a real server on a loopback port, so the answers, files and errors
 * are the ones a caller would meet. A test builds a LoopbackServer, makes requests from its url()
 * and compares the HttpResult with what the handlers echoed or counted. The server listens on its
 * own thread, so the request counter is atomic and the hold flags sit under a mutex. The tests of
 * stalling and cancelling rest on /hold, which stops halfway until release(), called at the latest
 * by the server's destructor.
 */
#include <HttpClient.h>

#include <Subprocess.h>
#include <TempDir.h>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace vantle::net {
namespace {

using namespace std::chrono_literals;

// A server on 127.0.0.1 for one test; /hold sends half a body and waits
// until the test releases it.
class LoopbackServer {
public:
    // Routes go in before the listening thread starts, so no request can arrive while handlers are
    // still being added. An SSLServer passed in gets the same routes through its base class.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        // X-Status lets a request choose the status of its own answer. httplib routes HEAD to the
        // GET handlers, so this serves the HEAD case too, with the body left off on the wire.
        auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            response.status = request.has_header("X-Status")
                                  ? std::stoi(request.get_header_value("X-Status"))
                                  : 200;
            response.set_header("X-Seen-Method", request.method);
            response.set_header("X-Seen-Header", request.get_header_value("X-Test"));
            response.set_content(request.method + " " + request.body, "text/plain");
        };
        server_->Get("/echo", echo);
        server_->Post("/echo", echo);
        server_->Put("/echo", echo);
        server_->Delete("/echo", echo);
        // The digits in the path give the body's length: /bytes/10 answers ten x's.
        server_->Get(R"(/bytes/(\d+))", [this](const httplib::Request& request,
                                               httplib::Response& response) {
            ++requests;
            response.set_content(std::string(std::stoul(request.matches[1]), 'x'),
                                 "application/octet-stream");
        });
        server_->Get("/missing", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.status = 404;
            response.set_content("<Error>gone</Error>", "application/xml");
        });
        server_->Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            // The answer announces 1000 bytes but 500 at most are sent, so a client cannot take
            // the body as complete.
            response.set_content_provider(
                1000, "application/octet-stream",
                [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The first call, at offset 0, sends half the body; httplib then calls again
                    // with offset 500, and that call blocks below. The temporary string lives
                    // until write() has returned.
                    if (offset == 0) return sink.write(std::string(500, 'h').data(), 500);
                    std::unique_lock lock(mutex_);
                    holding_ = true;
                    changed_.notify_all();
                    // The wait gives up the mutex, so release() can take it. released_ is never
                    // reset, so a /hold request made after release() does not block here.
                    changed_.wait(lock, [&] { return released_; });
                    // Returning false makes httplib drop the connection with the body unfinished.
                    return false;
                });
        });
        // Binding comes before the thread starts, so port_ has its final value before url() or the
        // listening thread can use it.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() does nothing to a server whose loop has not started yet.
        while (!server_->is_running()) std::this_thread::yield();
    }
    // The order matters: a handler still waiting in /hold would keep the server's loop from
    // ending, and join() would then never return. Releasing twice does no harm, as the flag just
    // stays set.
    ~LoopbackServer() {
        release();
        server_->stop();
        thread_.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns once the provider's second call has begun, so the first 500 bytes have already been
    // written. Both flags are tested as predicates, so a notification sent before the wait is not
    // lost.
    void waitUntilHolding() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return holding_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    // Handlers add to this on the server's threads while the test reads it on its own.
    std::atomic<int> requests{0};

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Both are guarded by mutex_ and only ever go from false to true, so one server is good for
    // one hold.
    bool holding_ = false, released_ = false;
};

HttpRequest make(std::string method, std::string url) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    return request;
}

TEST(HttpClientTest, SendsEachMethodWithItsBodyAndHeadersAndReadsTheAnswer) {
    LoopbackServer server;
    HttpClient client;
    struct Case {
        const char* method;
        const char* body;
        const char* expected;
    };
    // The expected body is the method, a space and the request's body, so an empty GET yields "GET
    // " with the space kept. HEAD expects no body, and the X-Seen-Method header shows that the
    // handler ran.
    for (const Case& c : {Case{"GET", "", "GET "}, Case{"POST", "a=1&b=2", "POST a=1&b=2"},
                          Case{"PUT", "<put/>", "PUT <put/>"}, Case{"DELETE", "", "DELETE "},
                          Case{"HEAD", "", ""}}) {
        SCOPED_TRACE(c.method);
        HttpRequest request = make(c.method, server.url("/echo"));
        request.body = c.body;
        request.headers = {{"X-Test", "value 1"}, {"X-Status", "201"}};
        HttpResult result = client.perform(request);
        ASSERT_FALSE(result.error) << result.error->description;
        EXPECT_TRUE(result.succeeded());
        EXPECT_EQ(result.response.status, 201);
        EXPECT_EQ(result.response.body, c.expected);
        // The names are asked for in another case than the server set them in, because header
        // lookup must ignore case.
        EXPECT_EQ(result.response.header("x-seen-method"), std::string(c.method));
        EXPECT_EQ(result.response.header("X-SEEN-HEADER"), "value 1");
    }
    // An error status is an answer, not a failure to get one.
    HttpResult missing = client.perform(make("GET", server.url("/missing")));
    EXPECT_FALSE(missing.error);
    // Having no error is not success: a 404 leaves error empty and succeeded() false, so a caller
    // must look at both.
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_EQ(missing.response.body, "<Error>gone</Error>");
}

TEST(HttpClientTest, SendsNothingItMayNot) {
    struct Case {
        const char* url;
        bool permitted;
    };
    for (const Case& c : {Case{"https://example.com/a", true}, Case{"http://127.0.0.1:9/", true},
                          Case{"http://localhost:9/", true}, Case{"http://[::1]:9/", true},
                          Case{"http://127.1.2.3/", true}, Case{"http://example.com/", false},
                          Case{"http://10.0.0.1/", false}, Case{"http://127.0.0.256/", false},
                          Case{"http://127.0.0.1.example.com/", false},
                          Case{"ftp://127.0.0.1/", false}, Case{"file:///etc/passwd", false},
                          Case{"no url at all", false}, Case{"http://127.0.0.1/a\r\nX-Evil: 1", false}}) {
        SCOPED_TRACE(c.url);
        std::string reason;
        EXPECT_EQ(HttpClient::isPermittedURL(c.url, &reason), c.permitted);
        if (!c.permitted) {
            EXPECT_FALSE(reason.empty());
        }
    }

    LoopbackServer server;
    HttpClient client;
    // Each request breaks one rule: a remote host over plain http, a line break in the method, a
    // lower-case method, a line break in a header value, and a colon in a header name.
    std::vector<HttpRequest> refused = {make("GET", "http://example.com/"),
                                        make("GET /x HTTP/1.1\r\n", server.url("/echo")),
                                        make("get", server.url("/echo"))};
    refused.push_back(make("GET", server.url("/echo")));
    refused.back().headers = {{"X-Test", "a\r\nX-Injected: 1"}};
    refused.push_back(make("GET", server.url("/echo")));
    refused.back().headers = {{"Bad:Name", "a"}};
    for (const HttpRequest& request : refused) {
        HttpResult result = client.perform(request);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain, kHttpErrorDomain);
        EXPECT_EQ(result.error->code, static_cast<std::int64_t>(HttpErrorCode::NotPermitted));
    }
    // The handlers count what they take, so zero means that no refused request got as far as one.
    EXPECT_EQ(server.requests, 0);
}

TEST(HttpClientTest, HoldsAtMostFourMebibytesInMemoryAndStreamsDownloadsToFiles) {
    LoopbackServer server;
    HttpClient client;
    // 4194304 is 4 * 1024 * 1024, the largest body perform() keeps; one byte more fails with
    // TooLarge.
    EXPECT_TRUE(client.perform(make("GET", server.url("/bytes/4194304"))).succeeded());
    HttpResult tooLarge = client.perform(make("GET", server.url("/bytes/4194305")));
    ASSERT_TRUE(tooLarge.error);
    EXPECT_EQ(tooLarge.error->code, static_cast<std::int64_t>(HttpErrorCode::TooLarge));

    test::TempDir dir;
    // 6291463 bytes is over the in-memory limit, so success shows that download() is not bound by
    // it. The odd 7 keeps the size from being a round number of blocks.
    const std::size_t size = 6u * 1024 * 1024 + 7;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    std::uint64_t sum = 0;
    HttpResult download = client.download(
        make("GET", server.url("/bytes/" + std::to_string(size))), dir / "big",
        [&](std::uint64_t written, std::uint64_t total, std::optional<std::uint64_t> expected) {
            // The first argument is the size of this step and the second the running total, so the
            // steps must add up to the file's size. A missing expected length is stored as 0 and
            // fails the comparison below.
            sum += written;
            steps.emplace_back(total, expected.value_or(0));
        });
    ASSERT_TRUE(download.succeeded());
    EXPECT_TRUE(download.response.body.empty());
    EXPECT_EQ(std::filesystem::file_size(dir / "big"), size);
    ASSERT_GT(steps.size(), 1u);
    EXPECT_EQ(sum, size);
    EXPECT_EQ(steps.back().first, size);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, size);
        // Totals must rise strictly, so a repeated report or one of no new bytes fails.
        if (i > 0) {
            EXPECT_GT(steps[i].first, steps[i - 1].first);
        }
    }

    // An error answer stays out of the file.
    HttpResult missing = client.download(make("GET", server.url("/missing")), dir / "missing");
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_EQ(missing.response.body, "<Error>gone</Error>");
    // file_size() throws for a file that is not there, so this also shows that the file is
    // created, though empty.
    EXPECT_EQ(std::filesystem::file_size(dir / "missing"), 0u);
    HttpResult unwritable =
        client.download(make("GET", server.url("/bytes/10")), dir / "no-such-folder" / "file");
    ASSERT_TRUE(unwritable.error);
    EXPECT_EQ(unwritable.error->code, static_cast<std::int64_t>(HttpErrorCode::File));
}

TEST(HttpClientTest, AStalledDownloadEnds) {
    LoopbackServer server;
    HttpClient client;
    test::TempDir dir;
    HttpRequest request = make("GET", server.url("/hold"));
    request.timeout = 0ms;
    // Nothing calls release() while download() runs, so the client itself has to end the transfer
    // after the first 500 bytes; the destructor frees the handler later.
    request.stallTimeout = 1s;
    HttpResult result = client.download(request, dir / "held");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, static_cast<std::int64_t>(HttpErrorCode::TimedOut));
}

TEST(HttpClientTest, CancellingEndsTheTransfersRunningThenAndNoLaterOnes) {
    LoopbackServer server;
    auto client = std::make_shared<HttpClient>();
    test::TempDir dir;
    HttpResult held;
    std::thread transfer([&] { held = client->download(make("GET", server.url("/hold")), dir / "a"); });
    // Without this wait cancelAll() could run before the transfer had begun, and as it spares
    // later transfers, the download would go on.
    server.waitUntilHolding();
    EXPECT_EQ(client->activeTransfers(), 1u);
    client->cancelAll();
    // The other thread writes held, so it may be read only after the join.
    transfer.join();
    ASSERT_TRUE(held.error);
    EXPECT_EQ(held.error->code, static_cast<std::int64_t>(HttpErrorCode::Cancelled));
    EXPECT_EQ(client->activeTransfers(), 0u);
    // The same client still works: cancelAll() leaves no lasting mark on it.
    EXPECT_TRUE(client->perform(make("GET", server.url("/echo"))).succeeded());

    // One request's own cancellation, before it starts.
    HttpRequest request = make("GET", server.url("/echo"));
    request.cancellation = std::make_shared<HttpCancellation>();
    request.cancellation->cancel();
    HttpResult cancelled = client->perform(request);
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->code, static_cast<std::int64_t>(HttpErrorCode::Cancelled));
}

TEST(HttpClientTest, SendPostsTheResultToTheRunLoop) {
    LoopbackServer server;
    auto client = std::make_shared<HttpClient>();
    RunLoop loop(Clock::system());
    std::optional<HttpResult> result;
    std::thread::id ranOn;
    // The captured locals outlive the callback because loop.run() below does not return until the
    // callback has stopped the loop.
    client->send(make("GET", server.url("/echo")), [&](HttpResult r) {
        result = std::move(r);
        ranOn = std::this_thread::get_id();
        loop.stop();
    }, loop);
    loop.run();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded());
    // The callback must run on the thread that runs the loop, not on the one that made the
    // transfer.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(HttpClientTest, TrustsACertificateOnlyForTheNameItCarries) {
    test::TempDir dir;
    // The certificate is self-signed, so the same file can later serve as its own authority. The
    // lambda returns nothing because ASSERT_EQ needs a void function.
    auto makeCertificate = [&](const std::string& name, const std::string& altName) {
        const std::string key = (dir / (name + ".key")).string();
        const std::string cert = (dir / (name + ".pem")).string();
        ASSERT_EQ(test::runToEnd("/usr/bin/openssl",
                                 {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                  "-out", cert, "-days", "1", "-subj", "/CN=vantle-test",
                                  "-addext", "subjectAltName=" + altName}),
                  0);
    };
    makeCertificate("loopback", "IP:127.0.0.1");
    makeCertificate("other", "DNS:other.example");
    HttpClient client;
    struct Case {
        const char* certificate;
        bool trusted;
        bool succeeds;
    };
    // Trust and name are each needed: a fitting name without trust fails, both together succeed,
    // and trust with the wrong name fails.
    for (const Case& c : {Case{"loopback", false, false}, Case{"loopback", true, true},
                          Case{"other", true, false}}) {
        SCOPED_TRACE(std::string(c.certificate) + (c.trusted ? " trusted" : " untrusted"));
        const std::string cert = (dir / (std::string(c.certificate) + ".pem")).string();
        const std::string key = (dir / (std::string(c.certificate) + ".key")).string();
        LoopbackServer server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
        HttpRequest request = make("GET", server.url("/echo", "https"));
        if (c.trusted) request.caFile = cert;
        HttpResult result = client.perform(request);
        EXPECT_EQ(result.succeeded(), c.succeeds);
        if (!c.succeeds) {
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->code, static_cast<std::int64_t>(HttpErrorCode::Transport));
        }
    }
}

TEST(HttpClientTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(percentEncode("a-Z_0.9~"), "a-Z_0.9~");
    EXPECT_EQ(percentEncode("a b/c+d=e&f%"), "a%20b%2Fc%2Bd%3De%26f%25");
    // With true as second argument "/" stays as it is, as a key used as a path needs; the space is
    // still encoded.
    EXPECT_EQ(percentEncode("3013.2/resourceArchive-de DE.jet", true),
              "3013.2/resourceArchive-de%20DE.jet");
    // One character of two UTF-8 bytes becomes two escapes, in upper-case hex.
    EXPECT_EQ(percentEncode("\xc3\xa9"), "%C3%A9");
}

} // namespace
} // namespace vantle::net
