#pragma once
// The micro-blog's API on 127.0.0.1, checking OAuth 1.0a the way the real
// one does: it recomputes every request's HMAC-SHA1 signature from the
// request as it arrived (method, URL, query, form body and protocol
// parameters) with the consumer secret and the token's secret, and refuses
// a nonce it has seen before. It serves a user's timeline and the three
// steps of a browser sign-in (request token, authorize as the consenting
// user, access token).

#include "HttpPeer.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vantle::test {

class FakeMicroBlogAPI : public HttpPeer {
public:
    struct Account {
        std::string screenName;
        std::string userID;
        std::string token;
        std::string tokenSecret;
    };
    struct Seen {
        std::string path;
        bool accepted = false;
        std::string refusal; // why it was refused: "signature", "nonce reused", …
        std::string screenName;
        std::string count;
        std::string trimUser;
        std::string excludeReplies;
    };

    FakeMicroBlogAPI(std::string consumerKey, std::string consumerSecret);
    ~FakeMicroBlogAPI() override;

    // An account that has signed in already, with its token pair.
    Account addAccount(const std::string& screenName, const std::string& userID);
    // Who the authorize step signs in as.
    void setConsentingUser(const std::string& screenName, const std::string& userID);
    void setTimeline(const std::string& screenName, int status, std::string body);

    std::vector<Seen> requests() const;

private:
    struct Check;
    Check verify(const httplib::Request& request, bool needsToken,
                 const std::map<std::string, std::string>& secrets);
    void timeline(const httplib::Request& request, httplib::Response& response);
    void requestToken(const httplib::Request& request, httplib::Response& response);
    void authorize(const httplib::Request& request, httplib::Response& response);
    void accessToken(const httplib::Request& request, httplib::Response& response);

    std::string consumerKey_;
    std::string consumerSecret_;
    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;          // by access token
    std::map<std::string, std::string> requestTokens_; // request token → its secret
    std::map<std::string, std::string> verifiers_;     // request token → verifier
    std::map<std::string, std::pair<int, std::string>> timelines_;
    std::set<std::string> nonces_;
    std::string consentingName_ = "consenting_writer";
    std::string consentingID_ = "4242";
    std::vector<Seen> seen_;
};

} // namespace vantle::test
