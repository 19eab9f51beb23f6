#pragma once
// The OAuth 2 token introspection a mail server asks before it lets an
// XOAUTH2 sign-in through: on 127.0.0.1 at a free port, active for the one
// token the test chose (with the account's e-mail), inactive for any other.

#include <memory>
#include <string>

namespace vantle::test {

class IntrospectionEndpoint {
public:
    IntrospectionEndpoint(std::string token, std::string email);
    ~IntrospectionEndpoint();
    IntrospectionEndpoint(const IntrospectionEndpoint&) = delete;
    IntrospectionEndpoint& operator=(const IntrospectionEndpoint&) = delete;

    std::string url() const;
    // How many introspection requests came in.
    int requestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vantle::test
