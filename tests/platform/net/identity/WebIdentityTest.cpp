/*
 * Trades a web identity token for temporary credentials at a fake STS and uses them on a fake
 * object store. The STS hands out the store's own key pair plus a session token, so a signed
 * upload shows whether all three values travelled through the client intact. The other test covers
 * the refusals of the STS and feeds unusable answers straight to the parser.
 */
#include <ObjectStorageClient.h>
#include <WebIdentityCredentials.h>

#include <FakeObjectStore.h>
#include <FakeWebIdentity.h>
#include <HttpPeer.h>
#include <LogCapture.h>

#include <gtest/gtest.h>

namespace vantle::net {
namespace {

class WebIdentityTest : public ::testing::Test {
protected:
    // Every field but the token is valid for the first role below, so a test changes just the one
    // thing it wants refused.
    WebIdentityRequest request(std::string token) const {
        WebIdentityRequest r;
        r.endpoint = sts.url("/");
        r.roleArn = "arn:aws:iam::000000000000:role/social";
        r.roleSessionName = "vantle";
        r.webIdentityToken = std::move(token);
        r.providerId = "graph.social.example.test";
        return r;
    }

    test::FakeObjectStore store;
    const std::string issued = test::issueSecret("id-");
    // Must be declared after store and issued: its initialiser reads the store's credentials, and
    // its token check compares with issued.
    test::FakeWebIdentity sts{
        {{"arn:aws:iam::000000000000:role/social", "graph.social.example.test"},
         {"arn:aws:iam::000000000000:role/mail", ""}},
        [this](const std::string& token) { return token == issued; },
        store.credentials().accessKeyId,
        store.credentials().secretAccessKey};
    HttpClient http;
};

// The session token is sent, and signed, with every request made on the
// credentials; the store recomputes the signature over it.
TEST_F(WebIdentityTest, TheCredentialsSignStorageRequestsWithTheirSessionToken) {
    NetResult<TemporaryCredentials> credentials = assumeRoleWithWebIdentity(http, request(issued));
    ASSERT_TRUE(credentials) << credentials.error->description;
    ASSERT_EQ(sts.sessionTokens().size(), 1u);
    EXPECT_EQ(credentials.value->sessionToken, sts.sessionTokens()[0]);
    EXPECT_EQ(credentials.value->accessKeyId, store.credentials().accessKeyId);
    ASSERT_TRUE(credentials.value->expiration);
    // 2099-01-01 00:00:00 UTC: 47117 days of 86400 seconds.
    EXPECT_EQ(credentials.value->expiration->secondsSince1970, 4070908800.0);

    ObjectStorageConfiguration configuration;
    configuration.endpoint = store.endpoint();
    configuration.accessKeyId = credentials.value->accessKeyId;
    configuration.secretAccessKey = credentials.value->secretAccessKey;
    configuration.sessionToken = credentials.value->sessionToken;
    ObjectStorageClient client(configuration);
    ASSERT_TRUE(client.putObject("backup", "myvantle/x.json", "{}"));
    ASSERT_EQ(store.requests().size(), 1u);
    EXPECT_TRUE(store.requests()[0].authorized) << store.requests()[0].refusal;
    // The Authorization header lists the names of the signed headers, so finding the name here
    // shows the token is covered by the signature, not merely sent.
    EXPECT_NE(store.requests()[0].authorization.find("x-amz-security-token"), std::string::npos);
}

TEST_F(WebIdentityTest, RefusalsAndUnreadableAnswersAreErrors) {
    struct Case {
        const char* name;
        WebIdentityRequest request;
        const char* refusal;
    };
    // The token is genuine; only the pairing of role and provider is wrong.
    WebIdentityRequest otherRole = request(issued);
    otherRole.roleArn = "arn:aws:iam::000000000000:role/mail";
    Case cases[] = {
        {"a token nobody issued", request("id-forged"), "token"},
        {"the role of another provider", otherRole, "provider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetResult<TemporaryCredentials> result = assumeRoleWithWebIdentity(http, c.request);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error->code, 403);
        EXPECT_EQ(result.error->failureReason, "AccessDenied");
        // Both cases look alike to the client, 403 AccessDenied. Only the server's record tells
        // whether the token or the provider was at fault, and its last entry belongs to this case.
        EXPECT_EQ(sts.refusals().back(), c.refusal);
        EXPECT_TRUE(test::LogCapture::leaksIn(*result.error).empty());
    }
    // The last answer names all three credential fields, but its key ID exists only through an
    // external entity. It must fail as a whole, not yield the contents of a local file.
    for (const char* answer : {"", "not xml", "<AssumeRoleWithWebIdentityResponse/>",
                               "<!DOCTYPE x [<!ENTITY e SYSTEM "
                               "\"file:///etc/passwd\">]><AssumeRoleWithWebIdentityResponse>"
                               "<AccessKeyId>&e;</AccessKeyId><SecretAccessKey>s</"
                               "SecretAccessKey><SessionToken>t</SessionToken>"
                               "</AssumeRoleWithWebIdentityResponse>"}) {
        SCOPED_TRACE(answer);
        EXPECT_FALSE(parseWebIdentityAnswer(answer));
    }
}

} // namespace
} // namespace vantle::net
