#pragma once
// The security token service on 127.0.0.1: AssumeRoleWithWebIdentity as a
// form POST, answered with temporary credentials (the test's object-store
// key pair and a fresh session token) when the role is one it knows, the
// provider is the role's own and the web-identity token is one that the
// test's sign-in service issued; refused with 403 AccessDenied otherwise.

#include "HttpPeer.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vantle::test {

class FakeWebIdentity : public HttpPeer {
public:
    struct Role {
        std::string arn;
        std::string providerId; // empty: an OpenID Connect provider, no ProviderId sent
    };
    using TokenCheck = std::function<bool(const std::string& token)>;

    FakeWebIdentity(std::vector<Role> roles, TokenCheck issued, std::string accessKeyId,
                    std::string secretAccessKey);
    ~FakeWebIdentity() override;

    std::vector<std::string> sessionTokens() const;
    // Why requests were refused ("role", "provider", "token", …).
    std::vector<std::string> refusals() const;

private:
    std::vector<Role> roles_;
    TokenCheck issued_;
    std::string accessKeyId_;
    std::string secretAccessKey_;
    mutable std::mutex mutex_;
    std::vector<std::string> sessionTokens_;
    std::vector<std::string> refusals_;
};

} // namespace vantle::test
