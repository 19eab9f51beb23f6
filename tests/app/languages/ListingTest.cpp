// The catalogue's listing of the store: which folder holds each code's
// newest pack, what is saved, and what a failed listing leaves.

#include "LanguagesTestSupport.h"

#include <ObjectStorageClient.h>

namespace vantle::test {
namespace {

class ListingTest : public LanguagesTest {
protected:
    std::filesystem::path storedCatalogue() const {
        return resources() / (std::string(VANTLE_RESOURCE_DICTIONARY) + ".plist");
    }
    void forgetCatalogue() {
        std::filesystem::remove(storedCatalogue());
        std::filesystem::remove(resources() / (std::string(VANTLE_SUPPORTED_LANGUAGES) + ".plist"));
        VantleCloudManager::setSupportedLanguages(nullptr);
    }
    static std::string pack(const std::string& folder, const std::string& code) {
        return folder + "/resourceArchive-" + code + ".jet";
    }
    // A stored catalogue a failed listing must leave as it is.
    std::string storeCatalogue() {
        VNResourceDictionary stored{{{"de-DE", "3013.1"}}, {"3013.1/"}};
        VantleCloudManager::savePlist(stored.toValue(), VANTLE_RESOURCE_DICTIONARY);
        return readFile(storedCatalogue());
    }
};

TEST_F(ListingTest, TheLastFolderInKeyOrderHoldsACodesPack) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        int pageSize;
        std::optional<std::map<std::string, std::string>> files; // none: nothing saved
    };
    const std::vector<Case> cases = {
        {"a newer folder", {"3013.1/", pack("3013.1", "de-DE"), "3013.2/", pack("3013.2", "de-DE")}, 0,
         std::map<std::string, std::string>{{"de-DE", "3013.2"}}},
        // "3013.10/" sorts before "3013.9/", and reads as 3013.1 anyway.
        {"key order, not number order",
         {"3013.10/", pack("3013.10", "de-DE"), "3013.9/", pack("3013.9", "de-DE")}, 0,
         std::map<std::string, std::string>{{"de-DE", "3013.9"}}},
        {"packs without markers", {pack("3013.2", "de-DE")}, 0, std::nullopt},
        {"markers without packs", {"3013.1/", "3013.2/"}, 0, std::nullopt},
        {"odd prefixes skipped",
         {"3013.2/", pack("3013.2", "de-DE"), "3013.2/sub/resourceArchive-fr-FR.jet",
          pack("3013.x", "it-IT"), "3013.3/other-es-ES.jet", pack("3013.4", "e"),
          "3013.4/resourceArchive-nl_NL_nine12345.jet", "other/" + pack("3013.5", "pt-PT")},
         0, std::map<std::string, std::string>{{"de-DE", "3013.2"}}},
        {"pages of two",
         {"3013.1/", pack("3013.1", "de-DE"), pack("3013.1", "fr-FR"), "3013.2/",
          pack("3013.2", "de-DE"), pack("3013.2", "it-IT")},
         2,
         std::map<std::string, std::string>{
             {"de-DE", "3013.2"}, {"fr-FR", "3013.1"}, {"it-IT", "3013.2"}}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetCatalogue();
        S3rver s3rver(home / ("s3rver-" + std::to_string(run++)), kBucket);
        VantlePackStore store = storeFor(s3rver);
        net::ObjectStorageClient uploader(store.storageConfiguration());
        for (const std::string& key : c.keys)
            ASSERT_TRUE(uploader.putObject(kBucket, key, key.back() == '/' ? "" : "pack"));
        store.listPageSize = c.pageSize;

        auto catalogue = listedCatalogue(store);
        std::shared_ptr<const VNResourceDictionary> listed = catalogue->resourceDictionary();
        std::optional<Value> saved = VantleCloudManager::readPlistFromFile(VANTLE_RESOURCE_DICTIONARY);
        if (!c.files) {
            EXPECT_FALSE(listed);
            EXPECT_FALSE(saved);
            EXPECT_FALSE(VantleCloudManager::supportedLanguages());
            continue;
        }
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->files, *c.files);
        ASSERT_TRUE(saved);
        EXPECT_EQ(VNResourceDictionary::fromValue(*saved), *listed);
        // The markers are the objects right under the prefix.
        for (const std::string& folder : listed->folders) EXPECT_EQ(folder.back(), '/');

        // The supported set: the bundled language always, and each listed
        // code with a name; saved as well.
        auto supported = VantleCloudManager::supportedLanguages();
        ASSERT_TRUE(supported);
        EXPECT_EQ(supported->size(), c.files->size() + 1);
        EXPECT_TRUE(supported->count(LanguageEntry{"English (US)", "en-US", "English (US)"}));
        EXPECT_TRUE(supported->count(LanguageEntry{"German (Germany)", "de-DE", "German (Germany)"}));
        EXPECT_EQ(VantleCloudManager::readSupportedLanguages(), *supported);
    }
}

TEST_F(ListingTest, OddPrefixesNeverBecomeCodes) {
    FakeObjectStore store;
    putPack(store, "3013.2", "de-DE", "pack");
    for (const char* key : {"3013.2/resourceArchive-de/../../../etc/x.jet",
                            "3013.2/resourceArchive-a b.jet", "3013.2/resourceArchive-.jet",
                            "3013.2/resourceArchive-%2e%2e.jet", "3013.2/resourceArchive-de-DE",
                            "3013.2/resourceArchive-fr-FR..jet"})
        store.put(kBucket, key, "odd");
    auto catalogue = listedCatalogue(storeFor(store));
    ASSERT_TRUE(catalogue->resourceDictionary());
    EXPECT_EQ(catalogue->resourceDictionary()->files,
              (std::map<std::string, std::string>{{"de-DE", "3013.2"}, {"fr-FR", "3013.2"}}));
}

TEST_F(ListingTest, AnUnreadableListingIsReportedOncePerListingAndKeepsTheStoredCopy) {
    const std::string stored = storeCatalogue();
    FakeObjectStore store;
    store.setListingText("<ListBucketResult><Contents><Key>3013.2/</Key>");
    auto catalogue = listedCatalogue(storeFor(store));
    // The construction's listing and the one waited for.
    auto exceptions = events("AWS List Objects");
    ASSERT_EQ(exceptions.size(), 2u);
    for (const AnalyticsRecord& record : exceptions) {
        EXPECT_EQ(record.category, "Exception");
        EXPECT_EQ(record.label, "ListObjectsV2 failed: the listing is no ListBucketResult document");
        EXPECT_FALSE(record.value);
    }
    EXPECT_EQ(readFile(storedCatalogue()), stored);
    ASSERT_TRUE(catalogue->resourceDictionary());
    EXPECT_EQ(catalogue->resourceDictionary()->files.at("de-DE"), "3013.1");
}

TEST_F(ListingTest, ARefusedSignatureKeepsTheStoredCopyAndNamesNoCredential) {
    const std::string stored = storeCatalogue();
    FakeObjectStore store;
    putPack(store, "3013.2", "de-DE", "pack");
    VantlePackStore wrong = storeFor(store);
    wrong.secretAccessKey = "wrong-secret-Zq81";
    auto catalogue = listedCatalogue(wrong);
    EXPECT_EQ(readFile(storedCatalogue()), stored);
    EXPECT_EQ(catalogue->resourceDictionary()->files.at("de-DE"), "3013.1");
    EXPECT_TRUE(events("AWS List Objects").empty());
    auto requests = store.requests();
    ASSERT_FALSE(requests.empty());
    for (const StoreRequest& request : requests) EXPECT_EQ(request.refusal, "SignatureDoesNotMatch");

    // Nothing the app records holds a credential or a signature.
    std::vector<std::string> recorded = logged();
    for (const AnalyticsRecord& record : analytics->records())
        recorded.insert(recorded.end(), {record.action, record.category, record.label,
                                         record.description});
    const std::string& authorization = requests[0].authorization;
    const std::string signature = authorization.substr(authorization.find("Signature=") + 10);
    ASSERT_EQ(signature.size(), 64u);
    for (const std::string& text : recorded)
        for (const std::string& secret :
             {wrong.secretAccessKey, store.credentials().secretAccessKey, signature,
              std::string("Signature="), std::string("Credential="), std::string("Authorization")})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
    auto lines = logged();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("HTTP 403 SignatureDoesNotMatch") != std::string::npos;
    }));
}

} // namespace
} // namespace vantle::test
