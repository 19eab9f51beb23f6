#include "CloudManager.h"

#include "FacebookDataSource.h"
#include "GmailDataSource.h"
#include "PersonalizationErrors.h"

#include <FileSystem.h>
#include <Json.h>
#include <Log.h>
#include <Paths.h>

#include <cstdlib>
#include <unistd.h>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "personalization.backup";
constexpr const char* kRoleSessionName = "vantle";

bool isMissing(const Error& error) {
    return error.domain == net::kStorageErrorDomain && error.code == 404;
}

// A folder only this process uses for the downloads, gone with the object.
class DownloadFolder {
public:
    DownloadFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantle-backup-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DownloadFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

CloudManager& CloudManager::sharedManager() {
    static CloudManager manager(PersonalizationSettings::fromBundle());
    return manager;
}

CloudManager::CloudManager(PersonalizationSettings settings, RunLoop& loop)
    : context_(std::make_shared<const Context>(Context{std::move(settings), &loop})),
      queue_(std::make_shared<SerialQueue>("com.vantle.sdk.CloudManager.backupQueue")) {}

const std::vector<std::string>& CloudManager::filenames() {
    static const std::vector<std::string> names = {"achievements.json", "user_dictionary.json",
                                                   "auto_dictionary.json", "personalization.json"};
    return names;
}

std::string CloudManager::objectKey(const std::string& provider, const std::string& userIdentifier,
                                    const std::string& filename) {
    return "myvantle/" + provider + "/phone/" + userIdentifier + "/" + filename;
}

std::optional<CloudManager::Identity>
CloudManager::Context::identityFor(const std::shared_ptr<VNBaseDataSource>& source, bool forFetch,
                                   Error& error) const {
    Identity identity;
    if (auto facebook = std::dynamic_pointer_cast<FacebookDataSource>(source)) {
        std::optional<net::Account> account = facebook->account();
        if (!account) {
            error = Error{kDataSourceNotAvailableDomain,
                          kDataSourceNotAvailableCode,
                          "The source has no account to back up for",
                          {}};
            return std::nullopt;
        }
        std::optional<net::AccountCredential> credential =
            facebook->accountStore()->credentialForAccount(*account, &error);
        if (!credential) return std::nullopt;
        identity = Identity{"facebook", account->uid(), credential->oauthToken,
                            settings.backupFacebookRoleARN, settings.backupFacebookProviderID};
    } else if (auto gmail = std::dynamic_pointer_cast<GmailDataSource>(source)) {
        if (forFetch) {
            error = personalizationError(PersonalizationErrorCode::Unsupported,
                                         "The mail backup is not read");
            return std::nullopt;
        }
        identity = Identity{"google", gmail->userIdentifier(), gmail->authToken(),
                            settings.backupGoogleRoleARN, settings.backupGoogleProviderID};
    } else {
        error =
            personalizationError(PersonalizationErrorCode::Unsupported, "The source has no backup");
        return std::nullopt;
    }
    // The identifier names a folder of the backup: it must stay one.
    if (!paths::isPlainName(identity.userIdentifier)) {
        error = personalizationError(PersonalizationErrorCode::BadIdentity,
                                     "The user identifier cannot name a backup");
        return std::nullopt;
    }
    return identity;
}

std::optional<CloudManager::Session>
CloudManager::Context::open(const std::shared_ptr<VNBaseDataSource>& source, bool forFetch,
                            Error& error) const {
    std::optional<Identity> identity = identityFor(source, forFetch, error);
    if (!identity) return std::nullopt;
    net::WebIdentityRequest request;
    request.endpoint = settings.backupTokenServiceURL;
    request.roleArn = identity->roleArn;
    request.roleSessionName = kRoleSessionName;
    request.webIdentityToken = identity->token;
    request.providerId = identity->providerId;
    request.timeout = settings.requestTimeout;
    request.caFile = settings.caFile;
    net::NetResult<net::TemporaryCredentials> credentials =
        net::assumeRoleWithWebIdentity(*net::HttpClient::shared(), request);
    if (!credentials) {
        error = *credentials.error;
        log(LogLevel::Error, kLogCategory, "Error: " + describeForLog(error));
        return std::nullopt;
    }
    net::ObjectStorageConfiguration configuration;
    configuration.endpoint = settings.backupStorageEndpoint;
    configuration.region = settings.backupStorageRegion;
    configuration.accessKeyId = credentials.value->accessKeyId;
    configuration.secretAccessKey = credentials.value->secretAccessKey;
    configuration.sessionToken = credentials.value->sessionToken;
    configuration.caFile = settings.caFile;
    configuration.requestTimeout = settings.requestTimeout;
    return Session{*identity, net::ObjectStorageClient(configuration)};
}

void CloudManager::runWithSession(std::shared_ptr<VNBaseDataSource> source,
                                  DoneCompletion completion, Work work) {
    queue_->async([context = context_, source, completion, work] {
        Error error;
        std::optional<Session> session = context->open(source, false, error);
        const MaybeError outcome = session ? work(*context, *session) : MaybeError(error);
        context->finish([completion, outcome] {
            if (completion) completion(!outcome, outcome);
        });
    });
}

void CloudManager::fetchCloudContentsForDataSource(std::shared_ptr<VNBaseDataSource> source,
                                                   FetchCompletion completion) {
    queue_->async([context = context_, source, completion] {
        auto done = [&](std::optional<Dictionary> contents, MaybeError error) {
            context->finish([completion, contents, error] {
                if (completion) completion(contents, error);
            });
        };
        Error error;
        std::optional<Session> session = context->open(source, true, error);
        if (!session) return done(std::nullopt, error);

        DownloadFolder folder;
        Dictionary merged;
        std::optional<Error> firstError;
        std::size_t failed = 0;
        for (const std::string& name : filenames()) {
            const std::filesystem::path file = folder.path() / name;
            net::StorageResult<net::ObjectHead> got =
                session->client.getObject(context->settings.backupBucket, session->key(name), file);
            std::optional<Value> decoded;
            if (got) {
                std::optional<std::string> bytes = fs::readFile(file);
                decoded = bytes ? json::parse(*bytes) : std::nullopt;
                if (!decoded || !decoded->isDictionary()) {
                    got.error = personalizationError(PersonalizationErrorCode::BadAnswer,
                                                     "The backup file " + name +
                                                         " is not a JSON dictionary");
                    decoded.reset();
                }
            } else if (got.error && isMissing(*got.error)) {
                continue; // never saved: absent, no failure
            }
            if (!decoded) {
                log(LogLevel::Error, kLogCategory, "Error downloading " + name);
                ++failed;
                if (!firstError) firstError = got.error;
                continue;
            }
            merged.emplace(name, std::move(*decoded));
        }
        if (failed == filenames().size()) return done(std::nullopt, firstError);
        done(std::move(merged), std::nullopt);
    });
}

void CloudManager::saveCloudContents(Dictionary contents, std::shared_ptr<VNBaseDataSource> source,
                                     DoneCompletion completion) {
    runWithSession(std::move(source), std::move(completion),
                   [contents = std::move(contents)](const Context& context, Session& session) {
                       MaybeError firstError;
                       for (const auto& [name, dictionary] : contents) {
                           if (!paths::isPlainName(name)) {
                               if (!firstError)
                                   firstError =
                                       personalizationError(PersonalizationErrorCode::BadIdentity,
                                                            "A backup file name is not plain");
                               continue;
                           }
                           net::StorageResult<net::ObjectHead> put = session.client.putObject(
                               context.settings.backupBucket, session.key(name),
                               json::serialize(dictionary), "application/json");
                           if (!put && !firstError) firstError = put.error;
                       }
                       return firstError;
                   });
}

void CloudManager::deleteCloudContentsForDataSource(std::shared_ptr<VNBaseDataSource> source,
                                                    DoneCompletion completion) {
    runWithSession(std::move(source), std::move(completion),
                   [](const Context& context, Session& session) -> MaybeError {
                       std::vector<std::string> keys;
                       for (const std::string& name : filenames())
                           keys.push_back(session.key(name));
                       net::StorageResult<std::vector<std::string>> deleted =
                           session.client.deleteObjects(context.settings.backupBucket, keys);
                       return deleted ? MaybeError{} : deleted.error;
                   });
}

} // namespace vantle
