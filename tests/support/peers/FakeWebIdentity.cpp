/*
 * Trades a web identity token for temporary credentials, answering in the XML of the AWS security
 * token service. One POST handler goes through the checks in order, stops at the first that fails
 * and records its reason. A request that passes gets a new session token beside the fixed key pair
 * given to the constructor. The accessors copy the two lists under the handler's mutex.
 */
#include "FakeWebIdentity.h"

#include <httplib.h>

namespace vantle::test {

namespace {

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

} // namespace

FakeWebIdentity::FakeWebIdentity(std::vector<Role> roles, TokenCheck issued,
                                 std::string accessKeyId, std::string secretAccessKey)
    : roles_(std::move(roles)), issued_(std::move(issued)), accessKeyId_(std::move(accessKeyId)),
      secretAccessKey_(std::move(secretAccessKey)) {
    server().Post("/", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // Takes no lock, because the handler already holds it. The client gets the same 403 for
        // each cause; only refusals_ tells them apart.
        auto refuse = [&](const std::string& why) {
            refusals_.push_back(why);
            response.status = 403;
            response.set_content(
                "<ErrorResponse><Error><Type>Sender</Type><Code>AccessDenied</Code>"
                "<Message>Not authorized to perform sts:AssumeRoleWithWebIdentity</Message>"
                "</Error></ErrorResponse>",
                "text/xml");
        };
        // A prefix test, so a charset after the media type is accepted.
        if (request.get_header_value("Content-Type")
                .rfind("application/x-www-form-urlencoded", 0) != 0)
            return refuse("content type");
        if (param(request, "Action") != "AssumeRoleWithWebIdentity" ||
            param(request, "Version") != "2011-06-15")
            return refuse("action");
        const Role* role = nullptr;
        // The loop runs to the end, so of two roles with the same ARN the later one counts.
        for (const Role& candidate : roles_)
            if (candidate.arn == param(request, "RoleArn")) role = &candidate;
        if (!role) return refuse("role");
        // Compared with the role found above, so another role's provider is refused.
        if (param(request, "ProviderId") != role->providerId) return refuse("provider");
        if (param(request, "RoleSessionName").empty()) return refuse("session name");
        // If no check was given, every token is refused. The check runs while mutex_ is held.
        if (!issued_ || !issued_(param(request, "WebIdentityToken"))) return refuse("token");
        const std::string session = issueSecret("st-");
        // Reached only on success, so a request to this route ends up in exactly one of the two
        // lists.
        sessionTokens_.push_back(session);
        response.set_content(
            "<AssumeRoleWithWebIdentityResponse "
            "xmlns=\"https://sts.amazonaws.com/doc/2011-06-15/\">"
            "<AssumeRoleWithWebIdentityResult><Credentials><SessionToken>" +
                session + "</SessionToken><SecretAccessKey>" + secretAccessKey_ +
                "</SecretAccessKey><Expiration>2099-01-01T00:00:00Z</Expiration><AccessKeyId>" +
                accessKeyId_ +
                "</AccessKeyId></Credentials></AssumeRoleWithWebIdentityResult>"
                "</AssumeRoleWithWebIdentityResponse>",
            "text/xml");
    });
    start();
}

FakeWebIdentity::~FakeWebIdentity() {
    // Called while the lists and the mutex used by the handler still exist.
    stop();
}

std::vector<std::string> FakeWebIdentity::sessionTokens() const {
    std::lock_guard lock(mutex_);
    return sessionTokens_;
}

std::vector<std::string> FakeWebIdentity::refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

} // namespace vantle::test
