#include "PersonalizationManager.h"

#include <EventManager.h>
#include <VNDictionaryManager.h>

#include <DispatchGroup.h>
#include <Log.h>

#include <algorithm>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "personalization";

} // namespace

struct PersonalizationManager::Fetch {
    std::shared_ptr<VNBaseDataSource> source;
    Completion completion;
    BackgroundTaskIdentifier task = kInvalidBackgroundTask;
    bool ended = false; // under the manager's lock

    // Ends the background task, then calls the completion: the caller may
    // look at the open tasks from it.
    // What the fetch holds goes with it: a source that keeps the fetch's
    // callbacks must not keep itself alive through them.
    void finish(const std::optional<Dictionary>& words, const MaybeError& error) {
        BackgroundTasks::shared().end(task);
        Completion done = std::move(completion);
        completion = nullptr;
        source.reset();
        if (done) done(words, error);
    }
};

PersonalizationManager& PersonalizationManager::sharedManager() {
    static std::shared_ptr<PersonalizationManager> shared =
        create(PersonalizationSettings::fromBundle());
    return *shared;
}

std::shared_ptr<PersonalizationManager>
PersonalizationManager::create(PersonalizationSettings settings,
                               std::shared_ptr<net::AccountStore> store) {
    return std::shared_ptr<PersonalizationManager>(
        new PersonalizationManager(std::move(settings), std::move(store)));
}

PersonalizationManager::PersonalizationManager(PersonalizationSettings settings,
                                               std::shared_ptr<net::AccountStore> accountStore)
    : settings_(std::move(settings)) {
    if (!accountStore) accountStore = std::make_shared<net::AccountStore>();
    facebookDataSource_ = std::make_shared<FacebookDataSource>(settings_, accountStore);
    facebookDataSource_->setSourceName(VANTLE_DATA_SOURCE_FACEBOOK);
    facebookDataSource_->setEventIdentifier(VANTLE_EVENT_PERSONALIZED_FACEBOOK);
    twitterDataSource_ = std::make_shared<TwitterDataSource>(settings_, accountStore);
    twitterDataSource_->setSourceName(VANTLE_DATA_SOURCE_TWITTER);
    twitterDataSource_->setEventIdentifier(VANTLE_EVENT_PERSONALIZED_TWITTER);
    gmailDataSource_ = std::make_shared<GmailDataSource>(settings_);
    gmailDataSource_->setSourceName(VANTLE_DATA_SOURCE_GMAIL);
    gmailDataSource_->setEventIdentifier(VANTLE_EVENT_PERSONALIZED_GOOGLE);
    cloudManager_ = std::make_shared<CloudManager>(settings_);
}

void PersonalizationManager::setDictionaryManager(VNDictionaryManager* manager) {
    std::lock_guard lock(mutex_);
    dictionaryManager_ = manager;
}

VNDictionaryManager* PersonalizationManager::dictionaryManager() const {
    std::lock_guard lock(mutex_);
    return dictionaryManager_;
}

Dictionary PersonalizationManager::dataSources() const {
    std::lock_guard lock(mutex_);
    return dataSources_;
}

void PersonalizationManager::withTracker(const std::function<void(PersonalizationTracker&)>& body) {
    std::lock_guard lock(mutex_);
    body(personalizationTracker_);
}

std::size_t PersonalizationManager::runningFetchCount() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}

BackgroundTaskIdentifier
PersonalizationManager::performFetchForDataSource(std::shared_ptr<VNBaseDataSource> source,
                                                  Completion completion) {
    auto fetch = std::make_shared<Fetch>();
    fetch->source = std::move(source);
    fetch->completion = std::move(completion);
    fetch->task = BackgroundTasks::shared().begin("personalization fetch");
    if (!fetch->source) {
        fetch->finish(std::nullopt, personalizationError(PersonalizationErrorCode::SourceFailed,
                                                         "There is no source"));
        return fetch->task;
    }
    {
        std::lock_guard lock(mutex_);
        running_.push_back(fetch);
    }
    std::weak_ptr<PersonalizationManager> weak = weak_from_this();
    // The source is handed over now: a discard may have let go of it by the time this runs.
    globalQueue().addOperation([weak, fetch, source = fetch->source] {
        auto succeed = [weak, fetch](KeywordsDataSource::Texts texts) {
            if (std::shared_ptr<PersonalizationManager> self = weak.lock())
                self->fetchSucceeded(fetch, texts);
        };
        auto fail = [weak, fetch](const Error& error) {
            if (std::shared_ptr<PersonalizationManager> self = weak.lock())
                self->fetchFailed(fetch, error);
        };
        try {
            source->fetchSourceWithSuccess(succeed, fail);
        } catch (const NamedException& exception) {
            // A source that cannot start would otherwise leave its fetch open for ever.
            fail(personalizationError(PersonalizationErrorCode::SourceFailed, exception.reason()));
        } catch (const std::exception&) {
            fail(personalizationError(PersonalizationErrorCode::SourceFailed,
                                      "The source could not fetch"));
        }
    });
    return fetch->task;
}

bool PersonalizationManager::takeLocked(const std::shared_ptr<Fetch>& fetch) {
    if (fetch->ended) return false;
    fetch->ended = true;
    std::erase(running_, fetch);
    return true;
}

void PersonalizationManager::fetchSucceeded(const std::shared_ptr<Fetch>& fetch,
                                            const KeywordsDataSource::Texts& texts) {
    Dictionary words;
    bool imported = false;
    std::size_t distinct = 0;
    {
        std::lock_guard lock(mutex_);
        if (!takeLocked(fetch)) return;
        personalizationTracker_.reset();
        for (const std::string& text : texts)
            personalizationTracker_.tokenizeContent(text);
        imported = importLocked(fetch->source->sourceName());
        words = personalizationTracker_.keywordsDictionary();
        distinct = words.size();
    }
    if (!imported) {
        fetch->finish(std::nullopt, personalizationError(PersonalizationErrorCode::ImportFailed,
                                                         kFailedImportingWordsText));
        return;
    }
    log(LogLevel::Info, kLogCategory,
        "Counted " + std::to_string(distinct) + " distinct words in " +
            std::to_string(texts.size()) + " texts");
    EventManager::trackEvent(fetch->source->eventIdentifier());
    fetch->finish(words, std::nullopt);
}

void PersonalizationManager::fetchFailed(const std::shared_ptr<Fetch>& fetch, const Error& error) {
    {
        std::lock_guard lock(mutex_);
        if (!takeLocked(fetch)) return;
    }
    log(LogLevel::Error, kLogCategory, "Error: " + describeForLog(error));
    fetch->finish(std::nullopt, error);
}

bool PersonalizationManager::importLocked(std::string_view sourceName) {
    const bool imported =
        dictionaryManager_ && dictionaryManager_->importingWordDictionary(
                                  personalizationTracker_.keywordsDictionary(), sourceName);
    log(imported ? LogLevel::Info : LogLevel::Error, kLogCategory,
        imported ? "Successfully imported words" : kFailedImportingWordsText);
    return imported;
}

bool PersonalizationManager::sendKeywordsToVantleMonitorFromDataSource(
    std::string_view sourceName) {
    std::lock_guard lock(mutex_);
    return importLocked(sourceName);
}

void PersonalizationManager::discardRunningFetches() {
    std::vector<std::shared_ptr<Fetch>> discarded;
    {
        // A fetch in the middle of its import holds this lock: it finishes
        // its step before anything is discarded.
        std::lock_guard lock(mutex_);
        for (const std::shared_ptr<Fetch>& fetch : running_)
            fetch->ended = true;
        discarded.swap(running_);
    }
    for (const std::shared_ptr<Fetch>& fetch : discarded) {
        fetch->source->cancelFetch();
        fetch->finish(std::nullopt, personalizationError(PersonalizationErrorCode::Cancelled,
                                                         "The fetch was discarded"));
    }
}

} // namespace vantle
