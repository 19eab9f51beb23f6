/*
 * Answers one route with the status and body a test has set, provided the bearer token comes in
 * the header. The handler and the accessors share a mutex, since requests arrive on the server's
 * threads, and a request is recorded before it is answered or refused.
 */
#include "FakeSocialAPI.h"

#include "LogCapture.h"

#include <httplib.h>

namespace vantle::test {

FakeSocialAPI::FakeSocialAPI(std::string acceptedToken) : acceptedToken_(std::move(acceptedToken)) {
    LogCapture::forbid(acceptedToken_);
    server().Get("/me/statuses", [this](const httplib::Request& request,
                                        httplib::Response& response) {
        std::lock_guard lock(mutex_);
        Seen seen;
        // The raw target is searched too, which finds the token under a parameter name other than
        // access_token.
        seen.tokenInURL = request.has_param("access_token") ||
                          request.target.find(acceptedToken_) != std::string::npos;
        // A token in the URL outweighs a correct header: that request gets 400, while a wrong or
        // missing header gets 401.
        seen.authorized = !seen.tokenInURL &&
                          request.get_header_value("Authorization") == "Bearer " + acceptedToken_;
        seen.fields = request.has_param("fields") ? request.get_param_value("fields") : "";
        seen.limit = request.has_param("limit") ? request.get_param_value("limit") : "";
        seen_.push_back(seen);
        if (!seen.authorized) {
            response.status = seen.tokenInURL ? 400 : 401;
            response.set_content(R"({"error": {"message": "Invalid OAuth access token."}})",
                                 "application/json");
            return;
        }
        response.status = status_;
        response.set_content(body_, "application/json");
    });
    start();
}

FakeSocialAPI::~FakeSocialAPI() {
    stop();
}

void FakeSocialAPI::setAnswer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
}

std::vector<FakeSocialAPI::Seen> FakeSocialAPI::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

} // namespace vantle::test
