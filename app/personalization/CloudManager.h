#pragma once
// A cloud backup of four JSON files per signed-in identity in object
// storage: <bucket>/myvantle/<provider>/phone/<user id>/<file name>. Each
// operation first buys temporary credentials with the identity's sign-in
// token (web identity, the provider's role); its requests carry the
// session token. The social network's identity is its account's "uid" and
// token, the mail's the mail source's user identifier and token; other
// sources, and fetching the mail's backup, end at once with an error.
//
// The work runs on a queue of its own; every completion is posted to the
// run loop once.

#include "PersonalizationSettings.h"
#include "VNBaseDataSource.h"

#include <ObjectStorageClient.h>
#include <WebIdentityCredentials.h>

#include <Error.h>
#include <RunLoop.h>
#include <SerialQueue.h>
#include <Value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class CloudManager {
public:
    using FetchCompletion =
        std::function<void(const std::optional<Dictionary>& contents, const MaybeError& error)>;
    using DoneCompletion = std::function<void(bool succeeded, const MaybeError& error)>;

    static CloudManager& sharedManager();
    explicit CloudManager(PersonalizationSettings settings, RunLoop& loop = RunLoop::main());

    // "achievements.json", "user_dictionary.json", "auto_dictionary.json",
    // "personalization.json", in this order.
    static const std::vector<std::string>& filenames();

    // {file name: decoded dictionary} of the files there are; a missing one
    // is left out. An error only when every download failed.
    void fetchCloudContentsForDataSource(std::shared_ptr<VNBaseDataSource> source,
                                         FetchCompletion completion);
    // Uploads {file name: dictionary} as JSON; the first failure reaches the completion.
    void saveCloudContents(Dictionary contents, std::shared_ptr<VNBaseDataSource> source,
                           DoneCompletion completion);
    // Deletes the four files in one request.
    void deleteCloudContentsForDataSource(std::shared_ptr<VNBaseDataSource> source,
                                          DoneCompletion completion);

    // The object key of a file of an identity.
    static std::string objectKey(const std::string& provider, const std::string& userIdentifier,
                                 const std::string& filename);

private:
    struct Identity {
        std::string provider;
        std::string userIdentifier;
        std::string token;
        std::string roleArn;
        std::string providerId;
    };
    // An identity with a client on its fresh credentials.
    struct Session {
        Identity identity;
        net::ObjectStorageClient client;
        std::string key(const std::string& filename) const {
            return objectKey(identity.provider, identity.userIdentifier, filename);
        }
    };
    // What the queued work needs; it outlives the manager when it must.
    struct Context {
        PersonalizationSettings settings;
        RunLoop* loop;
        std::optional<Identity> identityFor(const std::shared_ptr<VNBaseDataSource>& source,
                                            bool forFetch, Error& error) const;
        std::optional<Session> open(const std::shared_ptr<VNBaseDataSource>& source, bool forFetch,
                                    Error& error) const;
        void finish(std::function<void()> completion) const { loop->post(std::move(completion)); }
    };
    using Work = std::function<MaybeError(const Context& context, Session& session)>;
    // Opens a session on the queue, runs the work and posts its end.
    void runWithSession(std::shared_ptr<VNBaseDataSource> source, DoneCompletion completion,
                        Work work);

    std::shared_ptr<const Context> context_;
    std::shared_ptr<SerialQueue> queue_;
};

} // namespace vantle
