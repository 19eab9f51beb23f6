#pragma once
// Runs one source's fetch in the background, counts the words of the texts
// it brings, writes them as that source's word list in the shared
// container, counts a usage event and hands the counted words back. The
// personalization screen is its caller; the keyboard picks the word lists
// up on its own.
//
// One tracker serves every source, so a fetch's reset, counting, import and
// the copy of its result run as one step under the manager's lock: two
// fetches may run at once and still never mix their words. Every fetch ends
// exactly once, on a background thread: with the counted words, or with an
// error and no words (then nothing is counted as an event). A failed import
// is such an error ("Failed importing words"). discardRunningFetches()
// ends every fetch under way at once with a cancellation: a discarded fetch
// imports nothing, whatever its source says later.

#include "CloudManager.h"
#include "FacebookDataSource.h"
#include "GmailDataSource.h"
#include "PersonalizationErrors.h"
#include "PersonalizationSettings.h"
#include "PersonalizationTracker.h"
#include "TwitterDataSource.h"
#include "VNBaseDataSource.h"

#include <BackgroundTasks.h>

#include <Error.h>
#include <Value.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class VNDictionaryManager;

class PersonalizationManager : public std::enable_shared_from_this<PersonalizationManager> {
public:
    using Completion =
        std::function<void(const std::optional<Dictionary>& words, const MaybeError& error)>;
    using SourceCompletion = std::function<void(const std::shared_ptr<VNBaseDataSource>& source,
                                                const MaybeError& error)>;
    using ContentsCompletion =
        std::function<void(const std::optional<Dictionary>& contents, const MaybeError& error)>;
    using DoneCompletion = std::function<void(bool succeeded, const MaybeError& error)>;

    // The shared instance, made on first use from the bundle's settings and
    // the system's account store.
    static PersonalizationManager& sharedManager();
    // A manager of its own (tests, tools).
    static std::shared_ptr<PersonalizationManager>
    create(PersonalizationSettings settings,
           std::shared_ptr<net::AccountStore> accountStore = nullptr);

    // The word lists the imports go to: the app delegate's one manager
    // (not owned; set at launch). Without one every import fails.
    void setDictionaryManager(VNDictionaryManager* manager);
    VNDictionaryManager* dictionaryManager() const;

    std::shared_ptr<FacebookDataSource> facebookDataSource() const { return facebookDataSource_; }
    std::shared_ptr<TwitterDataSource> twitterDataSource() const { return twitterDataSource_; }
    std::shared_ptr<GmailDataSource> gmailDataSource() const { return gmailDataSource_; }
    // Made empty at start-up; nothing fills or reads it.
    Dictionary dataSources() const;
    const PersonalizationSettings& settings() const { return settings_; }

    // Runs `body` with the tracker under the manager's lock.
    void withTracker(const std::function<void(PersonalizationTracker&)>& body);

    // Main thread. Returns at once with the identifier of the background
    // task the fetch holds open until it ends.
    BackgroundTaskIdentifier performFetchForDataSource(std::shared_ptr<VNBaseDataSource> source,
                                                       Completion completion);
    // Writes the tracker's words as the source's word list.
    bool sendKeywordsToVantleMonitorFromDataSource(std::string_view sourceName);

    // Ends every fetch under way with a cancellation, asks their sources to
    // stop, and ends their background tasks. When it returns, no import of
    // theirs can still happen.
    void discardRunningFetches();
    std::size_t runningFetchCount() const;

    // --- The cloud backup --------------------------------------------------
    // The keychain item of the mail sign-ins of the app's first releases,
    // which the backup still reads.
    static constexpr const char* kEarlierMailSignInItem = "com.morravine.Vantle.Google.Oauth2";

    // Asks the social sources' access again; refills the mail source from
    // the earlier sign-in (an error of code 500 when it lacks the user
    // identifier, the user name or the token).
    void reauthenticateDataSource(std::shared_ptr<VNBaseDataSource> source,
                                  SourceCompletion completion);
    void readFrom(std::shared_ptr<VNBaseDataSource> source, ContentsCompletion completion);
    // Achievements are merged (the larger count wins); the word lists are read, not merged.
    void mergeData(const Dictionary& contents);
    void writeTo(std::shared_ptr<VNBaseDataSource> source, DoneCompletion completion);
    // `delete:` of the backup (a reserved word here).
    void deleteFrom(std::shared_ptr<VNBaseDataSource> source, DoneCompletion completion);

private:
    struct Fetch;
    PersonalizationManager(PersonalizationSettings settings,
                           std::shared_ptr<net::AccountStore> accountStore);
    void fetchSucceeded(const std::shared_ptr<Fetch>& fetch,
                        const KeywordsDataSource::Texts& texts);
    void fetchFailed(const std::shared_ptr<Fetch>& fetch, const Error& error);
    bool importLocked(std::string_view sourceName);
    // Takes the fetch off the running list; false when it had ended already.
    bool takeLocked(const std::shared_ptr<Fetch>& fetch);

    PersonalizationSettings settings_;
    mutable std::mutex mutex_;
    PersonalizationTracker personalizationTracker_;
    std::shared_ptr<FacebookDataSource> facebookDataSource_;
    std::shared_ptr<TwitterDataSource> twitterDataSource_;
    std::shared_ptr<GmailDataSource> gmailDataSource_;
    Dictionary dataSources_;
    VNDictionaryManager* dictionaryManager_ = nullptr;
    std::vector<std::shared_ptr<Fetch>> running_;
    std::shared_ptr<CloudManager> cloudManager_;
};

} // namespace vantle
