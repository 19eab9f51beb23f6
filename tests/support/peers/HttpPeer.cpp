/*
 * Runs an HTTP server on a loopback port in a thread of its own, and makes the random secrets,
 * PKCE challenges and percent-encoded texts that fake services need. start() binds before it
 * creates the thread, so url() names a real port once it returns; stop() ends the serving loop and
 * joins the thread.
 */
#include "HttpPeer.h"

#include "LogCapture.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace vantle::test {

HttpPeer::HttpPeer() : server_(std::make_unique<httplib::Server>()) {}

HttpPeer::~HttpPeer() {
    stop();
}

std::string HttpPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpPeer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake peer: cannot bind 127.0.0.1");
    // Bound and listening already: connections wait in the backlog until
    // the thread accepts them.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the server runs would be lost, and the join would wait for ever.
    while (!server_->is_running()) std::this_thread::yield();
}

void HttpPeer::stop() {
    // A peer that never started, or was stopped before its destructor ran, has no thread to join
    // and returns here.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string issueSecret(const std::string& prefix) {
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = prefix;
    for (unsigned char b : bytes) {
        // High half first: byte 0x3f adds "3f", so twelve bytes give 24 digits after the prefix.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    LogCapture::forbid(out);
    return out;
}

std::string pkceChallengeOf(const std::string& verifier) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(verifier.data(), verifier.size(), digest, &length, EVP_sha256(), nullptr);
    unsigned char encoded[64] = {0};
    // SHA-256's 32 bytes become 44 characters and a NUL, which fit in 64; dropping the single '='
    // below leaves 43.
    const int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    std::string out(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n));
    for (char& c : out)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    return out;
}

std::string rfc3986Encode(const std::string& text) {
    std::string out;
    char buffer[4];
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The percent sign, two digits and the NUL fill all four bytes.
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

} // namespace vantle::test
