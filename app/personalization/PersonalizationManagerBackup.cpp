#include "PersonalizationManager.h"

#include <Keychain.h>
#include <OAuth2.h>

namespace vantle {

namespace {

constexpr std::int64_t kIncompleteSignInCode = 500;

} // namespace

void PersonalizationManager::reauthenticateDataSource(std::shared_ptr<VNBaseDataSource> source,
                                                      SourceCompletion completion) {
    auto done = [completion](const std::shared_ptr<VNBaseDataSource>& source,
                             const MaybeError& error) {
        if (completion) completion(source, error);
    };
    if (auto social = std::dynamic_pointer_cast<SocialDataSource>(source)) {
        social->requestAccessToAccountsWithCompletion(
            [social, done](bool granted, const MaybeError& error) {
                if (granted && social->account()) return done(social, std::nullopt);
                done(nullptr, error ? error
                                    : Error{kDataSourceNotAvailableDomain,
                                            kDataSourceNotAvailableCode,
                                            "Access to the account was not granted",
                                            {}});
            });
        return;
    }
    if (auto gmail = std::dynamic_pointer_cast<GmailDataSource>(source)) {
        // The tokens alone refill the source; nothing is renewed here, so the
        // earlier client's id and secret are not needed.
        Error error;
        std::optional<net::OAuth2Authorization> stored =
            net::OAuth2TokenStore(net::Keychain::shared(), kEarlierMailSignInItem).load(&error);
        if (stored) {
            gmail->setUserIdentifier(stored->userID);
            gmail->setUsername(stored->userEmail);
            gmail->setAuthToken(stored->accessToken);
        }
        if (stored && !stored->userID.empty() && !stored->userEmail.empty() &&
            !stored->accessToken.empty())
            return done(gmail, std::nullopt);
        return done(nullptr, Error{kPersonalizationErrorDomain,
                                   kIncompleteSignInCode,
                                   "The stored mail sign-in is missing or incomplete",
                                   {}});
    }
    done(source, std::nullopt);
}

void PersonalizationManager::readFrom(std::shared_ptr<VNBaseDataSource> source,
                                      ContentsCompletion completion) {
    cloudManager_->fetchCloudContentsForDataSource(std::move(source), std::move(completion));
}

void PersonalizationManager::mergeData(const Dictionary& contents) {
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : contents) {
        const Dictionary* dictionary = value.dictionary();
        if (!dictionary) continue;
        if (name == "achievements.json")
            personalizationTracker_.mergeAchievementsDictionary(*dictionary);
        else if (name == "user_dictionary.json")
            personalizationTracker_.mergeUserDictionary(*dictionary);
        else if (name == "auto_dictionary.json")
            personalizationTracker_.mergeAutoDictionary(*dictionary);
    }
}

void PersonalizationManager::writeTo(std::shared_ptr<VNBaseDataSource> source,
                                     DoneCompletion completion) {
    Dictionary contents;
    {
        std::lock_guard lock(mutex_);
        PersonalizationTracker& tracker = personalizationTracker_;
        // The personalization dictionary is never made: an empty one is sent.
        contents = {{"achievements.json", Value(tracker.achievements())},
                    {"user_dictionary.json", Value(tracker.userDictionaryWords())},
                    {"auto_dictionary.json", Value(tracker.autoDictionaryWords())},
                    {"personalization.json",
                     Value(tracker.personalizationDictionary().value_or(Dictionary{}))}};
    }
    cloudManager_->saveCloudContents(std::move(contents), std::move(source), std::move(completion));
}

void PersonalizationManager::deleteFrom(std::shared_ptr<VNBaseDataSource> source,
                                        DoneCompletion completion) {
    cloudManager_->deleteCloudContentsForDataSource(std::move(source), std::move(completion));
}

} // namespace vantle
