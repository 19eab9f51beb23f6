#pragma once
// The base of the fake web services the tests start: a cpp-httplib server on
// 127.0.0.1 at a port the system picks, serving on a thread of its own from
// start() until stop(). A peer registers its routes, then starts; its
// destructor stops it before its own members go away.

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vantle::test {

class HttpPeer {
public:
    HttpPeer();
    virtual ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const { return port_; }
    // http://127.0.0.1:<port><path>
    std::string url(const std::string& path = {}) const;

protected:
    httplib::Server& server() { return *server_; }
    void start();
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// A random hexadecimal text with a prefix, for tokens and codes; it is
// added to the log capture's forbidden texts.
std::string issueSecret(const std::string& prefix);

// base64url(SHA-256(text)) without padding, as PKCE's S256 wants it.
std::string pkceChallengeOf(const std::string& verifier);

// Percent-encoding per RFC 3986 and its reverse.
std::string rfc3986Encode(const std::string& text);

} // namespace vantle::test
