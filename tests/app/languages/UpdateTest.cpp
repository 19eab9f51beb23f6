// Which installed packs have an update, what a finished download records,
// and the stored lists the catalogue reads.

#include "LanguagesTestSupport.h"

#include <clocale>

namespace vantle::test {
namespace {

class UpdateTest : public LanguagesTest {
protected:
    // A catalogue that keeps what is stored: its store cannot be reached.
    std::shared_ptr<VantleCloudManager> offlineCatalogue() {
        return listedCatalogue(VantlePackStore{});
    }
    static void storeLists(const std::map<std::string, std::string>& downloaded,
                           const std::map<std::string, std::string>& listed) {
        Dictionary versions;
        for (const auto& [code, folder] : downloaded) versions.emplace(code, folder);
        VantleCloudManager::savePlist(Value(versions), VANTLE_DOWNLOADED_VERSION_DICTIONARY);
        VantleCloudManager::savePlist(VNResourceDictionary{listed, {"3013.1/"}}.toValue(),
                                      VANTLE_RESOURCE_DICTIONARY);
    }
    std::map<std::string, std::string> storedVersions() const {
        std::optional<Value> stored =
            VantleCloudManager::readPlistFromFile(VANTLE_DOWNLOADED_VERSION_DICTIONARY);
        std::map<std::string, std::string> out;
        if (stored && stored->dictionary())
            for (const auto& [code, folder] : *stored->dictionary()) out[code] = folder.stringValue();
        return out;
    }
    RecordingDownloadDelegate::Finish download(VantleCloudManager& catalogue, const std::string& code) {
        const std::size_t before = reports.finishes().size();
        catalogue.downloadLanguagePack(code, Value());
        EXPECT_TRUE(waitForFinishes(before + 1));
        return reports.finishes().back();
    }
};

TEST_F(UpdateTest, AnUpdateIsAListedFolderNewerThanTheOneDownloaded) {
    struct Case {
        const char* code;
        std::map<std::string, std::string> downloaded, listed;
        bool update;
    };
    for (const Case& c : {
             Case{"en-US", {}, {{"en-US", "3013.1"}}, true},
             Case{"en-US", {}, {{"de-DE", "3013.2"}}, false},
             Case{"en-US", {{"en-US", "3013.2"}}, {{"en-US", "3013.1"}}, false},
             Case{"de-DE", {{"de-DE", "3013.2"}}, {{"de-DE", "3013.2"}}, false},
             Case{"de-DE", {{"de-DE", "3013.2"}}, {{"de-DE", "3013.3"}}, true},
             Case{"de-DE", {{"de-DE", "3013.10"}}, {{"de-DE", "3013.1"}}, false},
             Case{"fr-FR", {{"de-DE", "3013.2"}}, {{"fr-FR", "3013.1"}}, true},
             Case{"it-IT", {}, {{"fr-FR", "3013.1"}}, false},
         }) {
        SCOPED_TRACE(c.code);
        storeLists(c.downloaded, c.listed);
        EXPECT_EQ(offlineCatalogue()->isUpdateAvaiable(c.code), c.update);
    }
}

TEST_F(UpdateTest, FolderVersionsReadTheSameInEveryLocale) {
    // A locale whose decimal separator is a comma, where there is one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case {
        const char* folder;
        float version;
    };
    for (const Case& c : {Case{"3013.2", 3013.2f}, Case{"3013.10", 3013.1f}, Case{"3013.", 3013.0f},
                          Case{"3013.9", 3013.9f}, Case{"3013.2x", 3013.2f}, Case{"x3013", 0.0f},
                          Case{"", 0.0f}}) {
        EXPECT_EQ(folderVersion(c.folder), c.version) << c.folder;
    }
    std::setlocale(LC_ALL, "C");
}

TEST_F(UpdateTest, ADownloadRecordsItsFolderForLaterCatalogues) {
    FakeObjectStore store;
    putPack(store, "3013.2", "de-DE", newGermanPack());
    putPack(store, "3013.1", "fr-FR", newGermanPack());
    auto first = listedCatalogue(storeFor(store));
    EXPECT_TRUE(first->isUpdateAvaiable("de-DE"));
    EXPECT_EQ(download(*first, "de-DE").status, VNDownloadStatusSuccess);
    EXPECT_FALSE(first->isUpdateAvaiable("de-DE"));
    EXPECT_EQ(storedVersions(), (std::map<std::string, std::string>{{"de-DE", "3013.2"}}));

    // The screen comes again (a new catalogue reads what was stored) and
    // downloads another code.
    first.reset();
    auto again = listedCatalogue(storeFor(store));
    EXPECT_EQ(again->downloadedVersion(), (std::map<std::string, std::string>{{"de-DE", "3013.2"}}));
    EXPECT_FALSE(again->isUpdateAvaiable("de-DE"));
    EXPECT_EQ(download(*again, "fr-FR").status, VNDownloadStatusSuccess);
    EXPECT_EQ(storedVersions(),
              (std::map<std::string, std::string>{{"de-DE", "3013.2"}, {"fr-FR", "3013.1"}}));
}

TEST_F(UpdateTest, TwoCataloguesKeepEachOthersRecords) {
    FakeObjectStore store;
    putPack(store, "3013.2", "de-DE", newGermanPack());
    putPack(store, "3013.2", "fr-FR", newGermanPack());
    auto one = listedCatalogue(storeFor(store));
    auto other = listedCatalogue(storeFor(store));
    EXPECT_EQ(download(*one, "de-DE").status, VNDownloadStatusSuccess);
    EXPECT_EQ(download(*other, "fr-FR").status, VNDownloadStatusSuccess);
    EXPECT_EQ(storedVersions(),
              (std::map<std::string, std::string>{{"de-DE", "3013.2"}, {"fr-FR", "3013.2"}}));
    EXPECT_FALSE(other->isUpdateAvaiable("de-DE"));
}

TEST_F(UpdateTest, AListingDuringADownloadDoesNotHideTheNewerFolder) {
    FakeObjectStore store;
    putPack(store, "3013.2", "de-DE", newGermanPack());
    store.holdAfter(kBucket, "3013.2/resourceArchive-de-DE.jet", 100);
    auto catalogue = listedCatalogue(storeFor(store));
    catalogue->downloadLanguagePack("de-DE", Value());
    store.waitUntilHeld();
    putPack(store, "3013.3", "de-DE", oldGermanPack());
    ASSERT_EQ(catalogue->getResourceDictionary()->files.at("de-DE"), "3013.3");
    store.resume();
    ASSERT_TRUE(waitForFinishes(1));
    EXPECT_EQ(reports.finishes()[0].status, VNDownloadStatusSuccess);
    // What was fetched is 3013.2, so 3013.3 is still an update.
    EXPECT_EQ(storedVersions(), (std::map<std::string, std::string>{{"de-DE", "3013.2"}}));
    EXPECT_TRUE(catalogue->isUpdateAvaiable("de-DE"));
}

TEST_F(UpdateTest, TheSupportedSetHoldsEnglishOnceAndOnlyNamedCodes) {
    FakeObjectStore store;
    for (const char* code : {"en-US", "de-DE", "xq-ZZ", "es-LA"}) putPack(store, "3013.2", code, "pack");
    auto catalogue = listedCatalogue(storeFor(store));
    auto supported = VantleCloudManager::supportedLanguages();
    ASSERT_TRUE(supported);
    EXPECT_EQ(*supported, (LanguageSet{{"English (US)", "en-US", "English (US)"},
                                       {"German (Germany)", "de-DE", "German (Germany)"},
                                       {"Spanish (Latin America)", "es-LA", "Spanish (Latin America)"}}));
    EXPECT_EQ(catalogue->fetchSupportedLanguages(), *supported);
    EXPECT_TRUE(catalogue->isUpdateAvaiable("en-US"));

    // A stored list that holds a code twice is read with it once.
    Array twice{LanguageEntry{"English (US)", "en-US", "English (US)"}.toValue(),
                LanguageEntry{"English (United States)", "en-US", "English (United States)"}.toValue()};
    VantleCloudManager::savePlist(Value(twice), VANTLE_SUPPORTED_LANGUAGES);
    EXPECT_EQ(VantleCloudManager::readSupportedLanguages()->size(), 1u);
}

TEST_F(UpdateTest, StoredListsOfTheWrongTypeReadAsMissing) {
    std::filesystem::create_directories(resources());
    for (const char* name :
         {VANTLE_DOWNLOADED_VERSION_DICTIONARY, VANTLE_RESOURCE_DICTIONARY, VANTLE_SUPPORTED_LANGUAGES})
        VantleCloudManager::savePlist(Value(std::string("a text, not a list")), name);
    auto catalogue = offlineCatalogue();
    EXPECT_TRUE(catalogue->downloadedVersion().empty());
    EXPECT_FALSE(catalogue->resourceDictionary());
    EXPECT_FALSE(VantleCloudManager::supportedLanguages());

    // Inside lists of the right type, entries of the wrong type are left out.
    VantleCloudManager::savePlist(
        Value(Dictionary{{"de-DE", "3013.2"}, {"fr-FR", 3013}, {"../x", "3013.2"}}),
        VANTLE_DOWNLOADED_VERSION_DICTIONARY);
    VantleCloudManager::savePlist(
        Value(Dictionary{{VN_AWS_FILE_DICTIONARY_KEY, Value(Dictionary{{"de-DE", "3013.3"}})},
                         {VN_AWS_FOLDER_LIST_KEY, Value(Array{Value("3013.3/"), Value(7)})}}),
        VANTLE_RESOURCE_DICTIONARY);
    VantleCloudManager::savePlist(
        Value(Array{LanguageEntry{"German", "de-DE", "German"}.toValue(), Value("x"),
                    Value(Dictionary{{"name", "Odd"}, {"code", 5}, {"display", "Odd"}})}),
        VANTLE_SUPPORTED_LANGUAGES);
    EXPECT_EQ(VantleCloudManager::readSupportedLanguages(), (LanguageSet{{"German", "de-DE", "German"}}));
    catalogue = offlineCatalogue();
    EXPECT_EQ(catalogue->downloadedVersion(), (std::map<std::string, std::string>{{"de-DE", "3013.2"}}));
    ASSERT_TRUE(catalogue->resourceDictionary());
    EXPECT_EQ(catalogue->resourceDictionary()->folders, std::vector<std::string>{"3013.3/"});
    EXPECT_TRUE(catalogue->isUpdateAvaiable("de-DE"));
}

TEST_F(UpdateTest, DeletingRemovesThePackOnlyWhereTheAppMayWrite) {
    std::filesystem::create_directories(resources());
    std::ofstream(packPath("de-DE")) << "pack";
    storeLists({{"de-DE", "3013.2"}}, {{"de-DE", "3013.2"}});
    auto catalogue = offlineCatalogue();
    EXPECT_TRUE(catalogue->deleteLanguagePack("de-DE"));
    EXPECT_FALSE(std::filesystem::exists(packPath("de-DE")));
    EXPECT_FALSE(catalogue->deleteLanguagePack("de-DE"));
    EXPECT_FALSE(catalogue->deleteLanguagePack("../Resources/resourceArchive-de-DE"));
    EXPECT_EQ(catalogue->downloadedVersion().at("de-DE"), "3013.2");
}

TEST_F(LanguagesTest, DeletingWithoutWriteAccessAnswersNoAndLeavesTheFile) {
    std::ofstream(bundle / "resourceArchive-fr-FR.jet") << "pack";
    AccessPolicy::setLevel(AccessLevel::ReadOnly);
    ASSERT_FALSE(VantleFileManager::sharedInstance().canwriteToResource());
    auto catalogue = VantleCloudManager::initWithDelegate(&reports, VantlePackStore{});
    EXPECT_FALSE(catalogue->deleteLanguagePack("fr-FR"));
    EXPECT_TRUE(std::filesystem::exists(bundle / "resourceArchive-fr-FR.jet"));
    catalogue->getResourceDictionary();
}

} // namespace
} // namespace vantle::test
