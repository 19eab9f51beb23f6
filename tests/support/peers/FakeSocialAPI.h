#pragma once
// The social network's API on 127.0.0.1: "/me/statuses" for one account's
// bearer token. A request without the bearer header, with another token or
// with the token in its URL is refused; the answer to a good one is
// whatever the test set (status and body).

#include "HttpPeer.h"

#include <mutex>
#include <string>
#include <vector>

namespace vantle::test {

class FakeSocialAPI : public HttpPeer {
public:
    struct Seen {
        bool authorized = false;
        bool tokenInURL = false;
        std::string fields;
        std::string limit;
    };

    explicit FakeSocialAPI(std::string acceptedToken);
    ~FakeSocialAPI() override;

    void setAnswer(int status, std::string body);
    std::vector<Seen> requests() const;

private:
    std::string acceptedToken_;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = R"({"data": []})";
    std::vector<Seen> seen_;
};

} // namespace vantle::test
