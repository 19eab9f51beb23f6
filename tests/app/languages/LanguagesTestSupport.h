#pragma once
// Each test runs in its own process with a fresh home folder, the
// containing app's identity with full access, recording analytics and a
// recorded log, all set up before any process-wide service exists. Downloads
// run on real threads against real servers on 127.0.0.1, so the tests pump
// the main run loop until the reports they wait for have arrived.

#include <FakeObjectStore.h>
#include <S3rver.h>
#include <Subprocess.h>
#include <TempDir.h>
#include <TinyPack.h>

#include <AccessPolicy.h>
#include <Analytics.h>
#include <CrashReporter.h>
#include <Log.h>
#include <Paths.h>
#include <PropertyList.h>
#include <RunLoop.h>
#include <VantleCloudManager.h>
#include <VantleFileManager.h>
#include <VantleProcess.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantle::test {

inline constexpr const char* kBucket = "vantle-packs";

// A small German pack. The old and the new one each hold one of "rat" and
// "tat", so a tap between r and t followed by "at" tells them apart.
inline std::string germanPack(std::vector<std::pair<std::string, std::uint64_t>> words) {
    pack::TinyPack tiny;
    tiny.languageTag = "de-DE";
    tiny.words = std::move(words);
    return pack::buildTinyPack(tiny);
}
inline std::string oldGermanPack() { return germanPack({{"rat", 500}, {"haus", 90}, {"hund", 80}}); }
inline std::string newGermanPack() { return germanPack({{"tat", 500}, {"baum", 90}, {"katze", 80}}); }
inline constexpr const char* kTellingTaps = "[rt]at";
inline constexpr const char* kOldPackTypes = "de-DE Rat ";
inline constexpr const char* kNewPackTypes = "de-DE Tat ";

// The store's settings as the app's bundle holds them, credentials scrambled.
inline void writeStoreSettings(const std::filesystem::path& file, const VantlePackStore& store) {
    ASSERT_FALSE(plist::writeFile(
        Value(Dictionary{{VANTLE_PACK_STORE_ENDPOINT_KEY, store.endpoint},
                         {VANTLE_PACK_STORE_BUCKET_KEY, store.bucket},
                         {VANTLE_PACK_STORE_REGION_KEY, store.region},
                         {VANTLE_PACK_STORE_ACCESS_KEY_ID_KEY, encode(store.accessKeyId)},
                         {VANTLE_PACK_STORE_SECRET_KEY, encode(store.secretAccessKey)}}),
        file));
}

// What the keyboard, as a process of its own, types with the code's pack.
inline std::string keyboardTypes(const std::string& code, const std::string& word) {
    Subprocess keyboard(VANTLE_LANGUAGES_KEYBOARD_PEER, {code, word});
    keyboard.closeInput();
    std::string line = keyboard.readLine().value_or("(nothing)");
    keyboard.wait();
    return line;
}

class RecordingDownloadDelegate : public VNDownloadOperationDelegate {
public:
    struct Progress {
        float value;
        std::string code;
        Value context;
        std::thread::id thread;
    };
    struct Finish {
        std::string code;
        int status;
        Value context;
        std::thread::id thread;
    };

    void setProgress(float progress, const std::string& code, const Value& context) override {
        std::lock_guard lock(mutex);
        progress_.push_back({progress, code, context, std::this_thread::get_id()});
    }
    void didFinishDownloadForLanguagePack(const std::string& code, int status,
                                          const Value& context) override {
        std::lock_guard lock(mutex);
        finishes_.push_back({code, status, context, std::this_thread::get_id()});
        if (onFinish) onFinish(code, status);
    }
    std::vector<Progress> progress() const {
        std::lock_guard lock(mutex);
        return progress_;
    }
    std::vector<Finish> finishes() const {
        std::lock_guard lock(mutex);
        return finishes_;
    }

    std::function<void(const std::string&, int)> onFinish;

private:
    mutable std::mutex mutex;
    std::vector<Progress> progress_;
    std::vector<Finish> finishes_;
};

class LanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        ::unsetenv(VANTLE_PACK_STORE_ENVIRONMENT);
        std::filesystem::create_directories(bundle);
        paths::setBundleResourcesDirectory(bundle);
        Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
        AccessPolicy::setLevel(AccessLevel::Full);
        AnalyticsSink::setShared(analytics);
        CrashReporter::setShared(std::make_shared<RecordingCrashReporter>());
        setLogSink([this](LogLevel, std::string_view category, std::string_view message) {
            std::lock_guard lock(logMutex);
            logLines.push_back(std::string(category) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        setLogSink({});
        if (HasFailure())
            for (const std::string& line : logged()) std::cerr << "log: " << line << "\n";
    }

    static VantlePackStore storeFor(const std::string& endpoint, const StoreCredentials& credentials) {
        VantlePackStore store;
        store.endpoint = endpoint;
        store.bucket = kBucket;
        store.region = credentials.region;
        store.accessKeyId = credentials.accessKeyId;
        store.secretAccessKey = credentials.secretAccessKey;
        return store;
    }
    static VantlePackStore storeFor(const FakeObjectStore& fake) {
        return storeFor(fake.endpoint(), fake.credentials());
    }
    static VantlePackStore storeFor(const S3rver& s3rver) {
        return storeFor(s3rver.endpoint(),
                        StoreCredentials{S3rver::kAccessKeyId, S3rver::kSecretAccessKey, "us-east-1"});
    }

    // s3rver holding an old German pack in 3013.1 and the given one in
    // 3013.2, each folder with its marker; the app reads the store from a
    // settings file, as deployed.
    void storeGermanFolders(const S3rver& s3rver, const std::string& newest) {
        const VantlePackStore store = storeFor(s3rver);
        net::ObjectStorageClient uploader(store.storageConfiguration());
        ASSERT_TRUE(uploader.putObject(kBucket, "3013.1/", ""));
        ASSERT_TRUE(uploader.putObject(kBucket, "3013.1/resourceArchive-de-DE.jet", oldGermanPack()));
        ASSERT_TRUE(uploader.putObject(kBucket, "3013.2/", ""));
        ASSERT_TRUE(uploader.putObject(kBucket, "3013.2/resourceArchive-de-DE.jet", newest));
        writeStoreSettings(home / "store.plist", store);
        ::setenv(VANTLE_PACK_STORE_ENVIRONMENT, (home / "store.plist").c_str(), 1);
    }

    // A catalogue whose first listing has ended.
    std::shared_ptr<VantleCloudManager> listedCatalogue(const VantlePackStore& store) {
        auto catalogue = VantleCloudManager::initWithDelegate(&reports, store);
        catalogue->getResourceDictionary();
        return catalogue;
    }

    static void putPack(FakeObjectStore& fake, const std::string& folder, const std::string& code,
                        const std::string& bytes) {
        fake.put(kBucket, folder + "/", "");
        fake.put(kBucket, folder + "/resourceArchive-" + code + ".jet", bytes);
    }

    // Runs the main loop until done() holds; false after the limit.
    static bool pumpUntil(const std::function<bool()>& done,
                          std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            RunLoop::main().runFor(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool waitForFinishes(std::size_t count) {
        return pumpUntil([&] { return reports.finishes().size() >= count; });
    }

    std::filesystem::path resources() const {
        return VantleFileManager::sharedInstance().directoryURL();
    }
    std::filesystem::path packPath(const std::string& code) const {
        return resources() / ("resourceArchive-" + code + ".jet");
    }
    // The part and backup files an installation of the code left behind.
    std::vector<std::string> leftovers(const std::string& code) const {
        std::vector<std::string> found;
        for (const char* suffix : {".part", ".bak"}) {
            std::filesystem::path path = packPath(code);
            path += suffix;
            if (std::filesystem::exists(path)) found.push_back(path.filename().string());
        }
        return found;
    }

    std::vector<AnalyticsRecord> events(const std::string& action) const {
        std::vector<AnalyticsRecord> out;
        for (const AnalyticsRecord& record : analytics->records())
            if (record.kind == AnalyticsRecord::Kind::Event && record.action == action)
                out.push_back(record);
        return out;
    }
    std::vector<std::string> logged() {
        std::lock_guard lock(logMutex);
        return logLines;
    }

    TempDir home;
    std::filesystem::path bundle = home / "bundle";
    std::shared_ptr<RecordingAnalyticsSink> analytics = std::make_shared<RecordingAnalyticsSink>();
    RecordingDownloadDelegate reports;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

} // namespace vantle::test
