#pragma once
// Each personalization test runs in its own process as the containing app:
// a fresh home folder, a bundle holding the app's model, badge table and a
// settings file the test writes (pointing at its own fake services), the
// app's one word-list manager, recording analytics and a virtual clock —
// all set up before any shared service is first used.

#include "../badges/BadgesTestSupport.h"

#include <PersonalizationManager.h>
#include <PersonalizationSettings.h>

#include <AccessPolicy.h>
#include <Analytics.h>
#include <BackgroundTasks.h>
#include <Clock.h>
#include <CoreDataStack.h>
#include <EventManager.h>
#include <Paths.h>
#include <PropertyList.h>
#include <VNDictionaryManager.h>
#include <VantleFileManager.h>
#include <VantleProcess.h>

#include <HttpPeer.h>
#include <LogCapture.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace vantle::test {

// What a completion was called with, and how often.
template <class... Args> class Recorder {
public:
    auto callback() {
        return [this](const Args&... args) {
            std::lock_guard lock(mutex_);
            last_.emplace(args...);
            ++calls_;
            changed_.notify_all();
        };
    }
    // Waits for the first call (a hang guard only: nothing waits for it to pass).
    bool wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return calls_ > 0; });
    }
    int calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::tuple<Args...> last() const {
        std::lock_guard lock(mutex_);
        return *last_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::tuple<Args...>> last_;
    int calls_ = 0;
};

using FetchRecorder = Recorder<std::optional<Dictionary>, MaybeError>;
using Texts = KeywordsDataSource::Texts;
using TextsRecorder = Recorder<std::optional<Texts>, MaybeError>;

// Starts the source's fetch and waits for its one end; an error it ends
// with holds no forbidden text.
inline std::pair<std::optional<Texts>, MaybeError> fetchTexts(KeywordsDataSource& source,
                                                              TextsRecorder& done) {
    auto record = done.callback();
    source.fetchSourceWithSuccess([record](Texts texts) { record(texts, std::nullopt); },
                                  [record](const Error& error) { record(std::nullopt, error); });
    EXPECT_TRUE(done.wait());
    auto [texts, error] = done.last();
    if (error) {
        EXPECT_TRUE(LogCapture::leaksIn(*error).empty());
    }
    return {texts, error};
}
inline std::pair<std::optional<Texts>, MaybeError> fetchTexts(KeywordsDataSource& source) {
    TextsRecorder done;
    auto outcome = fetchTexts(source, done);
    EXPECT_EQ(done.calls(), 1);
    return outcome;
}

// The badges tests' app process (home, bundle with the model and badge
// table, analytics, a virtual clock, the local store), with the app-group
// container made and the keychain kept to files.
class PersonalizationTest : public BadgesTest {
protected:
    void SetUp() override {
        BadgesTest::SetUp();
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
        paths::provisionProcessFolders();
    }

    // Writes the bundle's settings file: the repository's placeholders with
    // the test's own values over them.
    PersonalizationSettings writeSettings(const Dictionary& values) {
        std::optional<Value> base = plist::readFile(std::filesystem::path(VANTLE_APP_RESOURCES) /
                                                    kPersonalizationSettingsFile);
        Dictionary merged = base && base->dictionary() ? *base->dictionary() : Dictionary{};
        for (const auto& [key, value] : values)
            merged[key] = value;
        EXPECT_FALSE(plist::writeFile(Value(merged), bundle / kPersonalizationSettingsFile));
        std::optional<PersonalizationSettings> settings =
            PersonalizationSettings::load(bundle / kPersonalizationSettingsFile);
        EXPECT_TRUE(settings);
        return settings.value_or(PersonalizationSettings{});
    }

    std::shared_ptr<PersonalizationManager>
    makeManager(const PersonalizationSettings& settings,
                std::shared_ptr<net::AccountStore> store = nullptr) {
        auto manager = PersonalizationManager::create(settings, std::move(store));
        manager->setDictionaryManager(&dictionaryManager());
        return manager;
    }

    VNDictionaryManager& dictionaryManager() {
        if (!dictionaryManager_) dictionaryManager_ = std::make_unique<VNDictionaryManager>();
        return *dictionaryManager_;
    }

    // A source's word list as it is on disk; none when there is none.
    std::optional<Dictionary> wordList(const char* sourceName) {
        std::optional<Value> stored =
            plist::readFile(VantleFileManager::sharedInstance().directoryURL() /
                            VNDictionaryManager::filenameForSource(sourceName));
        if (!stored || !stored->dictionary()) return std::nullopt;
        return *stored->dictionary();
    }
    std::int64_t counter(const char* name) {
        return EventManager::sharedManager().countForEventIdentifier(name);
    }

    // Each word is forbidden in the log; the words of a mail or post.
    static std::string marker(const std::string& word) {
        LogCapture::forbid(word);
        return word;
    }

private:
    std::unique_ptr<VNDictionaryManager> dictionaryManager_;
};

// {word: count} from a list of pairs, for expectations.
inline Dictionary counts(std::initializer_list<std::pair<const char*, int>> entries) {
    Dictionary out;
    for (const auto& [word, n] : entries)
        out.emplace(word, Value(n));
    return out;
}

} // namespace vantle::test
