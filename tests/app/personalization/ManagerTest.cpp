#include "PersonalizationTestSupport.h"

#include <atomic>
#include <future>
#include <thread>

namespace vantle::test {
namespace {

// A source whose fetch does what the test says: report texts (from a
// thread of its own), fail, throw, or hold its answer until released.
class FakeSource : public VNBaseDataSource {
public:
    enum class Kind { Texts, Failure, Throws, Held };

    FakeSource(const char* name, std::string event, Kind kind, Texts texts = {})
        : kind_(kind), texts_(std::move(texts)) {
        setSourceName(name);
        setEventIdentifier(std::move(event));
    }
    ~FakeSource() override {
        for (std::thread& t : threads_)
            t.join();
    }

    bool isDataSourceAvailable() override { return true; }
    void fetchSourceWithSuccess(Success success, Failure failure) override {
        switch (kind_) {
        case Kind::Texts:
            threads_.emplace_back([success, texts = texts_] { success(texts); });
            break;
        case Kind::Failure:
            failure(Error{"test.source", 42, "The source failed", {}});
            break;
        case Kind::Throws:
            throw NamedException(kInternalInconsistencyException,
                                 "Username must be set before fetching source");
        case Kind::Held: {
            std::lock_guard lock(mutex_);
            held_ = success;
            started_.set_value();
            break;
        }
        }
    }
    void cancelFetch() override { ++cancelled; }

    void waitUntilStarted() { started_.get_future().wait(); }
    // Reports the texts now, on the calling thread.
    void release() {
        Success success;
        {
            std::lock_guard lock(mutex_);
            success = held_;
        }
        success(texts_);
    }

    std::atomic<int> cancelled{0};

private:
    Kind kind_;
    Texts texts_;
    std::mutex mutex_;
    Success held_;
    std::promise<void> started_;
    std::vector<std::thread> threads_;
};

class ManagerTest : public PersonalizationTest {
protected:
    void SetUp() override {
        PersonalizationTest::SetUp();
        manager = makeManager(writeSettings({}));
    }
    std::filesystem::path facebookList() {
        return VantleFileManager::sharedInstance().directoryURL() / VANTLE_EXTERNAL_FACEBOOK_FILE;
    }

    std::shared_ptr<PersonalizationManager> manager;
};

TEST_F(ManagerTest, EachOutcomeEndsOnceWithTheRightFileCounterAndTask) {
    using Kind = FakeSource::Kind;
    const Dictionary earlier = counts({{"earlier", 1}});
    struct Case {
        const char* name;
        Kind kind;
        KeywordsDataSource::Texts texts;
        bool readOnly = false;
        bool resetMidFetch = false;
        std::optional<Dictionary> list; // the word list afterwards
        std::int64_t counted = 0;
        std::optional<std::int64_t> errorCode; // none: success
    };
    const std::string marked = marker("zanzibarquill");
    const Case cases[] = {
        {"texts",
         Kind::Texts,
         {"the cat", "the " + marked},
         false,
         false,
         counts({{"the", 2}, {"cat", 1}, {marked.c_str(), 1}}),
         1,
         std::nullopt},
        {"no texts", Kind::Texts, {}, false, false, Dictionary{}, 1, std::nullopt},
        {"a failing source", Kind::Failure, {}, false, false, earlier, 0, 42},
        {"a source that cannot start",
         Kind::Throws,
         {},
         false,
         false,
         earlier,
         0,
         static_cast<std::int64_t>(PersonalizationErrorCode::SourceFailed)},
        {"an unwritable container",
         Kind::Texts,
         {"words " + marked},
         true,
         false,
         earlier,
         0,
         static_cast<std::int64_t>(PersonalizationErrorCode::ImportFailed)},
        {"a reset during the fetch",
         Kind::Held,
         {"late " + marked},
         false,
         true,
         earlier,
         0,
         static_cast<std::int64_t>(PersonalizationErrorCode::Cancelled)},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(plist::writeFile(Value(earlier), facebookList()));
        const std::string event = "com.vantle.event.test" + std::to_string(row++);
        auto source =
            std::make_shared<FakeSource>(VANTLE_DATA_SOURCE_FACEBOOK, event, c.kind, c.texts);
        if (c.readOnly) AccessPolicy::setLevel(AccessLevel::ReadOnly);
        FetchRecorder done;
        const BackgroundTaskIdentifier task =
            manager->performFetchForDataSource(source, done.callback());
        EXPECT_TRUE(BackgroundTasks::shared().isOpen(task) || done.calls() == 1);
        if (c.resetMidFetch) {
            source->waitUntilStarted();
            manager->discardRunningFetches();
            EXPECT_EQ(source->cancelled.load(), 1);
            source->release(); // the source answers after all: nothing may come of it
        }
        ASSERT_TRUE(done.wait());
        AccessPolicy::setLevel(AccessLevel::Full);

        const auto [words, error] = done.last();
        EXPECT_EQ(done.calls(), 1);
        EXPECT_FALSE(BackgroundTasks::shared().isOpen(task));
        EXPECT_EQ(manager->runningFetchCount(), 0u);
        EXPECT_EQ(wordList(VANTLE_DATA_SOURCE_FACEBOOK), c.list);
        EXPECT_EQ(counter(event.c_str()), c.counted);
        if (c.errorCode) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, *c.errorCode);
            EXPECT_FALSE(words);
            EXPECT_TRUE(LogCapture::leaksIn(*error).empty());
        } else {
            EXPECT_FALSE(error);
            EXPECT_EQ(words, c.list);
        }
    }
    const std::vector<std::string> lines = LogCapture::lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("Successfully imported words") != std::string::npos;
                           }),
              lines.end())
        << "the log capture sees the manager's lines";
}

TEST_F(ManagerTest, TwoFetchesAtOnceKeepTheirWordsApart) {
    using Kind = FakeSource::Kind;
    auto texts = [](const std::string& prefix) {
        KeywordsDataSource::Texts out;
        for (int i = 0; i < 400; ++i)
            out.push_back(prefix + std::to_string(i) + " " + prefix + "shared");
        return out;
    };
    auto facebook = std::make_shared<FakeSource>(
        VANTLE_DATA_SOURCE_FACEBOOK, VANTLE_EVENT_PERSONALIZED_FACEBOOK, Kind::Held, texts("face"));
    auto twitter = std::make_shared<FakeSource>(
        VANTLE_DATA_SOURCE_TWITTER, VANTLE_EVENT_PERSONALIZED_TWITTER, Kind::Held, texts("bird"));
    FetchRecorder facebookDone, twitterDone;
    manager->performFetchForDataSource(facebook, facebookDone.callback());
    manager->performFetchForDataSource(twitter, twitterDone.callback());
    facebook->waitUntilStarted();
    twitter->waitUntilStarted();
    std::thread a([&] { facebook->release(); });
    std::thread b([&] { twitter->release(); });
    a.join();
    b.join();
    ASSERT_TRUE(facebookDone.wait() && twitterDone.wait());

    for (auto [recorder, name, prefix] :
         {std::tuple{&facebookDone, VANTLE_DATA_SOURCE_FACEBOOK, "face"},
          std::tuple{&twitterDone, VANTLE_DATA_SOURCE_TWITTER, "bird"}}) {
        SCOPED_TRACE(prefix);
        std::optional<Dictionary> list = wordList(name);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), 401u);
        for (const auto& [word, count] : *list)
            EXPECT_EQ(word.rfind(prefix, 0), 0u) << word;
        EXPECT_EQ(list->at(std::string(prefix) + "shared"), Value(400));
        EXPECT_EQ(std::get<0>(recorder->last()), list);
    }
    EXPECT_EQ(counter(VANTLE_EVENT_PERSONALIZED_FACEBOOK), 1);
    EXPECT_EQ(counter(VANTLE_EVENT_PERSONALIZED_TWITTER), 1);
}

TEST_F(ManagerTest, TheSharedManagerNamesItsThreeSources) {
    writeSettings({});
    PersonalizationManager& shared = PersonalizationManager::sharedManager();
    struct Expected {
        std::shared_ptr<VNBaseDataSource> source;
        const char* name;
        const char* event;
    };
    for (const Expected& e : {Expected{shared.facebookDataSource(), VANTLE_DATA_SOURCE_FACEBOOK,
                                       "com.vantle.event.personalizedFacebook"},
                              Expected{shared.twitterDataSource(), VANTLE_DATA_SOURCE_TWITTER,
                                       "com.vantle.event.personalizedTwitter"},
                              Expected{shared.gmailDataSource(), VANTLE_DATA_SOURCE_GMAIL,
                                       "com.vantle.event.personalizedGoogle"}}) {
        EXPECT_EQ(e.source->sourceName(), e.name);
        EXPECT_EQ(e.source->eventIdentifier(), e.event);
    }
    EXPECT_TRUE(shared.dataSources().empty());
    EXPECT_EQ(&shared, &PersonalizationManager::sharedManager());
}

} // namespace
} // namespace vantle::test
