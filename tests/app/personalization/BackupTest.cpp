#include "PersonalizationTestSupport.h"

#include <CloudManager.h>

#include <FakeTokenServer.h>
#include <FakeWebIdentity.h>
#include <Json.h>
#include <Keychain.h>
#include <OAuth2.h>
#include <ObjectStorageClient.h>
#include <RunLoop.h>
#include <S3rver.h>

namespace vantle::test {
namespace {

constexpr const char* kBucket = "personal-backup";
constexpr const char* kSocialRole = "arn:aws:iam::000000000000:role/social-backup";
constexpr const char* kMailRole = "arn:aws:iam::000000000000:role/mail-backup";
constexpr const char* kSocialProvider = "graph.social.example.test";

// Runs the main loop until the completion came (it stops the loop itself).
template <class... Args> class LoopRecorder : public Recorder<Args...> {
public:
    auto callback() {
        return [record = Recorder<Args...>::callback()](const Args&... args) {
            record(args...);
            RunLoop::main().stop();
        };
    }
    std::tuple<Args...> run() {
        while (this->calls() == 0)
            RunLoop::main().run();
        return this->last();
    }
};
using ContentsRecorder = LoopRecorder<std::optional<Dictionary>, MaybeError>;
using DoneRecorder = LoopRecorder<bool, MaybeError>;

class BackupTest : public PersonalizationTest {
protected:
    void SetUp() override {
        PersonalizationTest::SetUp();
        // The completions come through the main loop, which waits for them in real time.
        Clock::setCurrent(Clock::system());
        settings = writeSettings({{"BackupStorageEndpoint", Value(s3.endpoint())},
                                  {"BackupBucket", Value(kBucket)},
                                  {"BackupTokenServiceURL", Value(sts.url("/"))},
                                  {"BackupFacebookRoleARN", Value(kSocialRole)},
                                  {"BackupGoogleRoleARN", Value(kMailRole)},
                                  {"BackupFacebookProviderID", Value(kSocialProvider)},
                                  {"BackupGoogleProviderID", Value("")}});
        net::Account account;
        account.accountType = net::kAccountTypeFacebook;
        account.username = "writer@example.test";
        account.properties["uid"] = Value(uid);
        ASSERT_FALSE(store->saveAccount(account, {socialToken, ""}));
        ASSERT_FALSE(store->setAccess(net::kAccountTypeFacebook, true));
        manager = makeManager(settings, store);
        Recorder<bool, MaybeError> access;
        manager->facebookDataSource()->requestAccessToAccountsWithCompletion(access.callback());
        ASSERT_TRUE(access.wait());

        gmail = manager->gmailDataSource();
        gmail->setUserIdentifier(tokens.options().userID);
        gmail->setUsername(tokens.options().userEmail);
        gmail->setAuthToken(mailGrant.accessToken);
    }

    std::tuple<std::optional<Dictionary>, MaybeError>
    read(std::shared_ptr<VNBaseDataSource> source) {
        ContentsRecorder done;
        manager->readFrom(std::move(source), done.callback());
        auto outcome = done.run();
        EXPECT_EQ(done.calls(), 1);
        if (const MaybeError& error = std::get<1>(outcome)) {
            EXPECT_TRUE(LogCapture::leaksIn(*error).empty());
        }
        return outcome;
    }
    MaybeError write(std::shared_ptr<VNBaseDataSource> source) {
        DoneRecorder done;
        manager->writeTo(std::move(source), done.callback());
        auto [succeeded, error] = done.run();
        EXPECT_EQ(succeeded, !error);
        return error;
    }
    MaybeError remove(std::shared_ptr<VNBaseDataSource> source) {
        DoneRecorder done;
        manager->deleteFrom(std::move(source), done.callback());
        auto [succeeded, error] = done.run();
        EXPECT_EQ(succeeded, !error);
        return error;
    }
    // The store as its owner sees it, with the store's own keys.
    net::ObjectStorageClient direct() const {
        net::ObjectStorageConfiguration configuration;
        configuration.endpoint = s3.endpoint();
        configuration.accessKeyId = S3rver::kAccessKeyId;
        configuration.secretAccessKey = S3rver::kSecretAccessKey;
        return net::ObjectStorageClient(configuration);
    }
    std::string socialKey(const std::string& name) const {
        return CloudManager::objectKey("facebook", uid, name);
    }
    // s3rver deletes the keys of one request side by side and removes a
    // folder once it is empty, tripping over its own removal when two keys
    // share the folder; a file that stays keeps the folder.
    void keepFolderOf(const std::string& key) {
        ASSERT_TRUE(direct().putObject(kBucket, key.substr(0, key.rfind('/') + 1) + "kept", "x"));
    }

    S3rver s3{home / "s3", kBucket};
    FakeTokenServer tokens;
    FakeTokenServer::Grant mailGrant = tokens.issueGrant();
    const std::string socialToken = issueSecret("fbtok-");
    const std::string uid = "100001";
    FakeWebIdentity sts{
        {{kSocialRole, kSocialProvider}, {kMailRole, ""}},
        [this](const std::string& token) { return token == socialToken || tokens.isActive(token); },
        S3rver::kAccessKeyId,
        S3rver::kSecretAccessKey};
    net::Keychain keychain{"system", home / "system" / "Keychain", net::Keychain::Backend::File};
    std::shared_ptr<net::AccountStore> store =
        std::make_shared<net::AccountStore>(home / "system" / "accounts.json", keychain);
    PersonalizationSettings settings;
    std::shared_ptr<PersonalizationManager> manager;
    std::shared_ptr<GmailDataSource> gmail;
};

TEST_F(BackupTest, WhatIsWrittenIsReadBackAndMerged) {
    manager->withTracker([](PersonalizationTracker& tracker) {
        tracker.achievements() = counts({{"com.vantle.event.sharedVantle", 3}});
        tracker.userDictionaryWords() = counts({{"ownword", 1}});
    });
    ASSERT_FALSE(write(manager->facebookDataSource()));
    auto [contents, error] = read(manager->facebookDataSource());
    ASSERT_FALSE(error) << describeForLog(*error);
    EXPECT_EQ(*contents, (Dictionary{{"achievements.json",
                                      Value(counts({{"com.vantle.event.sharedVantle", 3}}))},
                                     {"user_dictionary.json", Value(counts({{"ownword", 1}}))},
                                     {"auto_dictionary.json", Value(Dictionary{})},
                                     {"personalization.json", Value(Dictionary{})}}));
    EXPECT_TRUE(direct().headObject(kBucket, socialKey("personalization.json")));
    // Only the sts knows the session token the requests carried.
    EXPECT_EQ(sts.sessionTokens().size(), 2u);

    manager->mergeData({{"achievements.json", Value(counts({{"com.vantle.event.sharedVantle", 2},
                                                            {"com.vantle.event.earnedBadge", 4}}))},
                        {"user_dictionary.json", Value(counts({{"other", 1}}))}});
    manager->withTracker([](PersonalizationTracker& tracker) {
        EXPECT_EQ(tracker.achievements(), counts({{"com.vantle.event.sharedVantle", 3},
                                                  {"com.vantle.event.earnedBadge", 4}}));
        EXPECT_EQ(tracker.userDictionaryWords(), counts({{"ownword", 1}}))
            << "word lists are read, not merged";
    });
}

TEST_F(BackupTest, MissingFilesAreAbsentAndAnUndecodableOneIsLeftOut) {
    net::ObjectStorageClient owner = direct();
    ASSERT_TRUE(owner.putObject(kBucket, socialKey("achievements.json"), R"({"a": 1})"));
    ASSERT_TRUE(owner.putObject(kBucket, socialKey("user_dictionary.json"), "{not json"));
    ASSERT_TRUE(owner.putObject(kBucket, socialKey("auto_dictionary.json"), "[1, 2]"));
    auto [contents, error] = read(manager->facebookDataSource());
    ASSERT_FALSE(error);
    EXPECT_EQ(*contents, (Dictionary{{"achievements.json", Value(counts({{"a", 1}}))}}));
    const std::vector<std::string> lines = LogCapture::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "error personalization.backup: Error downloading user_dictionary.json"),
              lines.end());

    // Nothing readable at all: the error.
    ASSERT_TRUE(owner.putObject(kBucket, socialKey("achievements.json"), "garbage"));
    ASSERT_TRUE(owner.putObject(kBucket, socialKey("personalization.json"), "garbage"));
    auto [none, failure] = read(manager->facebookDataSource());
    EXPECT_FALSE(none);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, static_cast<std::int64_t>(PersonalizationErrorCode::BadAnswer));
}

TEST_F(BackupTest, DeletingRemovesTheFourFiles) {
    ASSERT_FALSE(write(manager->facebookDataSource()));
    keepFolderOf(socialKey("achievements.json"));
    ASSERT_FALSE(remove(manager->facebookDataSource()));
    for (const std::string& name : CloudManager::filenames())
        EXPECT_FALSE(direct().headObject(kBucket, socialKey(name))) << name;
    auto [contents, error] = read(manager->facebookDataSource());
    ASSERT_FALSE(error);
    EXPECT_TRUE(contents->empty());
}

TEST_F(BackupTest, TheMailIdentityIsWrittenAndDeletedButNotRead) {
    ASSERT_FALSE(write(gmail));
    const std::string key =
        CloudManager::objectKey("google", tokens.options().userID, "achievements.json");
    EXPECT_TRUE(direct().headObject(kBucket, key));
    auto [contents, error] = read(gmail);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<std::int64_t>(PersonalizationErrorCode::Unsupported));
    keepFolderOf(key);
    ASSERT_FALSE(remove(gmail));
    EXPECT_FALSE(direct().headObject(kBucket, key));
}

TEST_F(BackupTest, EveryFailureEndsOnceWithAnError) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::shared_ptr<VNBaseDataSource> source;
        std::int64_t code;
    };
    auto forged = [&] { gmail->setAuthToken("at-never-issued"); };
    auto escaping = [&] { gmail->setUserIdentifier("../../someone-else"); };
    auto unknownBucket = [&] {
        settings.backupBucket = "no-such-bucket";
        manager = makeManager(settings, store);
        gmail = manager->gmailDataSource();
        gmail->setUserIdentifier("42");
        gmail->setAuthToken(mailGrant.accessToken);
    };
    const Case cases[] = {
        {"a token the sign-in service never issued", forged, gmail, 403},
        {"a user identifier that leaves its folder", escaping, gmail,
         static_cast<std::int64_t>(PersonalizationErrorCode::BadIdentity)},
        {"a source without a backup", [] {}, manager->twitterDataSource(),
         static_cast<std::int64_t>(PersonalizationErrorCode::Unsupported)},
        {"a bucket that is not there", unknownBucket, nullptr, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        MaybeError error = write(c.source ? c.source : gmail);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code);
        EXPECT_TRUE(LogCapture::leaksIn(*error).empty());
    }
    EXPECT_FALSE(direct().headObject(kBucket, "myvantle/google/someone-else/achievements.json"));
}

TEST_F(BackupTest, ReauthenticationRefillsTheMailSourceOrSaysWhyNot) {
    net::OAuth2TokenStore earlier(net::Keychain::shared(),
                                  PersonalizationManager::kEarlierMailSignInItem);
    net::OAuth2Authorization stored;
    stored.accessToken = mailGrant.accessToken;
    stored.userID = "7";
    ASSERT_FALSE(earlier.save(stored));
    Recorder<std::shared_ptr<VNBaseDataSource>, MaybeError> incomplete;
    manager->reauthenticateDataSource(gmail, incomplete.callback());
    ASSERT_TRUE(incomplete.wait());
    EXPECT_FALSE(std::get<0>(incomplete.last()));
    EXPECT_EQ(std::get<1>(incomplete.last())->code, 500);

    stored.userEmail = "earlier@example.test";
    ASSERT_FALSE(earlier.save(stored));
    Recorder<std::shared_ptr<VNBaseDataSource>, MaybeError> complete;
    manager->reauthenticateDataSource(gmail, complete.callback());
    ASSERT_TRUE(complete.wait());
    EXPECT_EQ(std::get<0>(complete.last()), gmail);
    EXPECT_EQ(gmail->username(), "earlier@example.test");
    EXPECT_EQ(gmail->userIdentifier(), "7");

    ASSERT_FALSE(store->setAccess(net::kAccountTypeFacebook, false));
    Recorder<std::shared_ptr<VNBaseDataSource>, MaybeError> refused;
    manager->reauthenticateDataSource(manager->facebookDataSource(), refused.callback());
    ASSERT_TRUE(refused.wait());
    EXPECT_FALSE(std::get<0>(refused.last()));
    EXPECT_EQ(std::get<1>(refused.last())->code, 404);
    EXPECT_EQ(refused.calls(), 1);
}

} // namespace
} // namespace vantle::test
