// Installing packs: what the store reports, what lands in the shared
// container, and what the keyboard (a process of its own) finds meanwhile.

#include "LanguagesTestSupport.h"

#include <FileMD5Hash.h>
#include <VNDownloadOperation.h>

#include <signal.h>

namespace vantle::test {
namespace {

class InstallTest : public LanguagesTest {
protected:
    void SetUp() override {
        LanguagesTest::SetUp();
        putPack(store, "3013.2", "de-DE", newGermanPack());
    }
    void installOldPack() {
        std::filesystem::create_directories(resources());
        std::ofstream(packPath("de-DE"), std::ios::binary) << oldGermanPack();
    }
    std::string installedPack() const { return readFile(packPath("de-DE")); }
    // Requests the download and waits for its report.
    RecordingDownloadDelegate::Finish download(const std::string& code = "de-DE") {
        if (!catalogue) catalogue = listedCatalogue(storeFor(store));
        const std::size_t before = reports.finishes().size();
        catalogue->downloadLanguagePack(code, Value("German (Germany)"));
        EXPECT_TRUE(waitForFinishes(before + 1));
        return reports.finishes().back();
    }
    std::string objectKey(const std::string& code = "de-DE") const {
        return "3013.2/resourceArchive-" + code + ".jet";
    }
    // Each code's download starts, then waits in the store until let go.
    void requestHeldDownloads(const std::vector<std::string>& codes) {
        for (const std::string& code : codes) {
            putPack(store, "3013.2", code, newGermanPack());
            store.holdAfter(kBucket, objectKey(code), 100);
        }
        catalogue = listedCatalogue(storeFor(store));
        for (const std::string& code : codes) catalogue->downloadLanguagePack(code, Value(code));
    }

    FakeObjectStore store;
    std::shared_ptr<VantleCloudManager> catalogue;
};

TEST_F(InstallTest, AQuotedDigestInstallsAndReportsOnTheMainThread) {
    installOldPack();
    std::string big = newGermanPack();
    big.resize(2 * 1024 * 1024, '\0'); // room for many progress steps
    store.put(kBucket, objectKey(), big);
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kOldPackTypes);

    RecordingDownloadDelegate::Finish finish = download();
    EXPECT_EQ(finish.status, VNDownloadStatusSuccess);
    EXPECT_EQ(finish.code, "de-DE");
    EXPECT_EQ(finish.thread, std::this_thread::get_id());
    EXPECT_EQ(installedPack(), big);
    EXPECT_TRUE(leftovers("de-DE").empty());

    std::vector<RecordingDownloadDelegate::Progress> progress = reports.progress();
    ASSERT_GT(progress.size(), 2u);
    float last = 0;
    for (const auto& step : progress) {
        EXPECT_EQ(step.thread, std::this_thread::get_id());
        EXPECT_EQ(step.code, "de-DE");
        EXPECT_EQ(step.context, Value("German (Germany)"));
        EXPECT_GE(step.value, last);
        EXPECT_LE(step.value, 1.0f);
        last = step.value;
    }
    EXPECT_EQ(last, 1.0f);

    auto recorded = events("Language Download");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].category, "Finished");
    EXPECT_EQ(recorded[0].label, "de-DE");
    EXPECT_FALSE(recorded[0].value);
    EXPECT_EQ(catalogue->completedDownloads(), std::vector<std::string>{"de-DE"});
    EXPECT_TRUE(catalogue->currentDownloads().empty());
}

TEST_F(InstallTest, ATagThatIsNoPlainDigestKeepsTheOldPackByteForByte) {
    installOldPack();
    const std::string old = installedPack();
    const std::string digest = storeMd5Hex(newGermanPack());
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* what;
        std::optional<std::string> eTag;
    };
    for (const Case& c : {Case{"multi-part", "\"" + digest + "-2\""}, Case{"upper case", "\"" + upper + "\""},
                          Case{"missing", std::nullopt}, Case{"another digest", "\"" + storeMd5Hex("x") + "\""}}) {
        SCOPED_TRACE(c.what);
        store.setETag(kBucket, objectKey(), c.eTag);
        EXPECT_EQ(download().status, VNDownloadStatusFailure);
        EXPECT_EQ(installedPack(), old);
        EXPECT_TRUE(leftovers("de-DE").empty());
    }
    auto recorded = events("Language Download");
    ASSERT_EQ(recorded.size(), 4u);
    for (const AnalyticsRecord& record : recorded) EXPECT_EQ(record.category, "Failed");
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kOldPackTypes);
    // The checksum is what failed, and the log says so.
    auto lines = logged();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(VANTLE_CHECKSUM_MISMATCH) != std::string::npos;
    }));
}

TEST_F(InstallTest, AFailedFirstDownloadLeavesNothing) {
    store.setETag(kBucket, objectKey(), "\"0123\"");
    EXPECT_EQ(download().status, VNDownloadStatusFailure);
    EXPECT_FALSE(std::filesystem::exists(packPath("de-DE")));
    EXPECT_TRUE(leftovers("de-DE").empty());
    EXPECT_EQ(catalogue->failedDownloads(), std::vector<std::string>{"de-DE"});
    EXPECT_TRUE(catalogue->downloadedVersion().empty());
}

TEST_F(InstallTest, AnEmptyObjectHasTheDigestOfNothingAndNoLengthMeansNoProgress) {
    putPack(store, "3013.2", "fr-FR", "");
    EXPECT_EQ(store.object(kBucket, objectKey("fr-FR")), "");
    RecordingDownloadDelegate::Finish finish = download("fr-FR");
    EXPECT_EQ(finish.status, VNDownloadStatusSuccess);
    EXPECT_EQ(FileMD5HashCreateWithPath(packPath("fr-FR").string(), 0),
              "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(reports.progress().empty());

    // Without a length from the store there is nothing to divide by.
    store.omitLength(kBucket, objectKey());
    EXPECT_EQ(download().status, VNDownloadStatusSuccess);
    EXPECT_EQ(installedPack(), newGermanPack());
    EXPECT_TRUE(reports.progress().empty());
}

TEST_F(InstallTest, ACodeTheCatalogueDoesNotListFailsAtOnceAndSendsNothing) {
    catalogue = listedCatalogue(storeFor(store));
    const std::size_t requests = store.requests().size();
    for (const char* code : {"it-IT", "../../etc", "de-DE/../x", ""}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(download(code).status, VNDownloadStatusFailure);
    }
    EXPECT_EQ(store.requests().size(), requests);
    EXPECT_TRUE(catalogue->currentDownloads().empty());
    EXPECT_EQ(catalogue->failedDownloads().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(home / "etc"));
    EXPECT_TRUE(catalogue->downloadedVersion().empty());
}

TEST_F(InstallTest, DuringASlowTransferTheKeyboardLoadsTheOldPack) {
    installOldPack();
    store.holdAfter(kBucket, objectKey(), newGermanPack().size() / 2);
    catalogue = listedCatalogue(storeFor(store));
    catalogue->downloadLanguagePack("de-DE", Value());
    store.waitUntilHeld();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kOldPackTypes);
    store.resume();
    ASSERT_TRUE(waitForFinishes(1));
    EXPECT_EQ(reports.finishes()[0].status, VNDownloadStatusSuccess);
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kNewPackTypes);
}

TEST_F(InstallTest, ADroppedConnectionKeepsTheOldPackAndTheNextDownloadSucceeds) {
    installOldPack();
    store.holdAfter(kBucket, objectKey(), 100);
    catalogue = listedCatalogue(storeFor(store));
    catalogue->downloadLanguagePack("de-DE", Value());
    store.waitUntilHeld();
    store.drop();
    ASSERT_TRUE(waitForFinishes(1));
    EXPECT_EQ(reports.finishes()[0].status, VNDownloadStatusFailure);
    EXPECT_EQ(installedPack(), oldGermanPack());
    EXPECT_TRUE(leftovers("de-DE").empty());
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kOldPackTypes);

    EXPECT_EQ(download().status, VNDownloadStatusSuccess);
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kNewPackTypes);
}

TEST_F(InstallTest, AKilledAppLeavesTheOldPackAndTheNextDownloadSucceeds) {
    installOldPack();
    // The app as a process of its own, with the same store settings.
    const std::filesystem::path settings = home / "store.plist";
    writeStoreSettings(settings, storeFor(store));
    ::setenv(VANTLE_PACK_STORE_ENVIRONMENT, settings.c_str(), 1);
    store.holdAfter(kBucket, objectKey(), newGermanPack().size() / 2);
    {
        Subprocess app(VANTLE_LANGUAGES_APP_PEER, {"download", "de-DE"});
        EXPECT_EQ(app.readLine(), "listed");
        store.waitUntilHeld();
        ::kill(app.pid(), SIGKILL);
        app.wait();
    }
    ::unsetenv(VANTLE_PACK_STORE_ENVIRONMENT);
    store.drop();
    EXPECT_EQ(installedPack(), oldGermanPack());
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kOldPackTypes);

    EXPECT_EQ(download().status, VNDownloadStatusSuccess);
    EXPECT_TRUE(leftovers("de-DE").empty());
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kNewPackTypes);
}

TEST_F(InstallTest, OnePackDownloadsAtATimeAcrossCatalogues) {
    installOldPack();
    store.holdAfter(kBucket, objectKey(), 100);
    catalogue = listedCatalogue(storeFor(store));
    auto second = listedCatalogue(storeFor(store));
    catalogue->downloadLanguagePack("de-DE", Value());
    store.waitUntilHeld();
    second->downloadLanguagePack("de-DE", Value());
    // The second waits its turn: the store sees one transfer of the pack.
    auto gets = [&] {
        std::size_t n = 0;
        for (const StoreRequest& request : store.requests())
            n += request.method == "GET" && request.target.find(".jet") != std::string::npos;
        return n;
    };
    RunLoop::main().runFor(std::chrono::milliseconds(200));
    EXPECT_EQ(gets(), 1u);
    store.resume();
    ASSERT_TRUE(waitForFinishes(2));
    EXPECT_EQ(reports.finishes()[0].status, VNDownloadStatusSuccess);
    EXPECT_EQ(reports.finishes()[1].status, VNDownloadStatusSuccess);
    EXPECT_EQ(gets(), 2u);
    EXPECT_EQ(installedPack(), newGermanPack());
    EXPECT_TRUE(leftovers("de-DE").empty());
}

TEST_F(InstallTest, CancellingOneOfThreeEndsAllThree) {
    const std::vector<std::string> codes = {"de-DE", "fr-FR", "it-IT"};
    requestHeldDownloads(codes);
    store.waitUntilHeld(3);
    std::vector<std::shared_ptr<Operation>> running = catalogue->queue()->operations();
    ASSERT_EQ(running.size(), 3u);
    running[1]->cancel();
    ASSERT_TRUE(waitForFinishes(3));
    for (const auto& finish : reports.finishes()) EXPECT_EQ(finish.status, VNDownloadStatusFailure);
    EXPECT_FALSE(running[1]->isCancelled());
    for (const std::string& code : codes) {
        EXPECT_FALSE(std::filesystem::exists(packPath(code)));
        EXPECT_TRUE(leftovers(code).empty());
    }
}

TEST_F(InstallTest, AfterAMemoryWarningAllSixRequestedReport) {
    requestHeldDownloads({"de-DE", "fr-FR", "it-IT", "es-ES", "nl-NL", "pt-PT"});
    store.waitUntilHeld(4);
    EXPECT_EQ(catalogue->queue()->operationCount(), 6u);
    NotificationCenter::defaultCenter().post(UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_FALSE(catalogue->queue());
    // The four that ran were cancelled; the two that waited run now.
    ASSERT_TRUE(waitForFinishes(4));
    store.waitUntilHeld(6);
    store.resume();
    ASSERT_TRUE(waitForFinishes(6));
    int failed = 0, installed = 0;
    for (const auto& finish : reports.finishes())
        (finish.status == VNDownloadStatusSuccess ? installed : failed)++;
    EXPECT_EQ(failed, 4);
    EXPECT_EQ(installed, 2);
    EXPECT_TRUE(catalogue->currentDownloads().empty());
    // The next download makes a queue again.
    EXPECT_EQ(download("de-DE").status, VNDownloadStatusSuccess);
}

TEST(FileMD5HashTest, DigestsAFileInChunksOfAnySize) {
    TempDir dir;
    std::string bytes(10000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    const std::filesystem::path file = dir.write("file", bytes);
    for (std::size_t chunk : {0u, 1u, 7u, 4096u, 10000u, 65536u})
        EXPECT_EQ(FileMD5HashCreateWithPath(file.string(), chunk), storeMd5Hex(bytes)) << chunk;
    EXPECT_EQ(FileMD5HashCreateWithPath(dir.write("empty", "").string(), 0),
              "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_FALSE(FileMD5HashCreateWithPath((dir / "missing").string(), 0));
    EXPECT_FALSE(FileMD5HashCreateWithPath(dir.path().string(), 0)); // a folder reads no bytes
}

} // namespace
} // namespace vantle::test
