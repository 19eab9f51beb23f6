// Where the catalogue finds its store: the app bundle's settings, or a file
// of the same keys named by $VANTLE_PACK_STORE.

#include "LanguagesTestSupport.h"

namespace vantle::test {
namespace {

class PackStoreTest : public LanguagesTest {};

TEST_F(PackStoreTest, TheBundlesSettingsOrTheNamedFileGiveTheStoreWithCredentialsUnscrambled) {
    const VantlePackStore bundled{"https://packs.example.com", "bundled-bucket", "eu-west-1",
                                  "AKIDBUNDLED", "bundled secret/+=", 0};
    writeStoreSettings(bundle / "Info.plist", bundled);
    Error error;
    VantlePackStore loaded = VantlePackStore::load(&error);
    EXPECT_TRUE(error.description.empty());
    EXPECT_EQ(loaded.endpoint, bundled.endpoint);
    EXPECT_EQ(loaded.bucket, bundled.bucket);
    EXPECT_EQ(loaded.region, bundled.region);
    EXPECT_EQ(loaded.accessKeyId, bundled.accessKeyId);
    EXPECT_EQ(loaded.secretAccessKey, bundled.secretAccessKey);
    // Only the scrambled forms are on disk.
    const std::string onDisk = readFile(bundle / "Info.plist");
    EXPECT_EQ(onDisk.find(bundled.secretAccessKey), std::string::npos);
    EXPECT_EQ(onDisk.find(bundled.accessKeyId), std::string::npos);

    const VantlePackStore named{"http://127.0.0.1:9", "named-bucket", "", "AKIDNAMED", "named", 0};
    writeStoreSettings(home / "store.plist", named);
    ::setenv(VANTLE_PACK_STORE_ENVIRONMENT, (home / "store.plist").c_str(), 1);
    loaded = VantlePackStore::load();
    EXPECT_EQ(loaded.bucket, "named-bucket");
    EXPECT_EQ(loaded.accessKeyId, "AKIDNAMED");
    // No region: requests are signed for the default one.
    EXPECT_EQ(loaded.storageConfiguration().region, "us-east-1");

    // A credential written in the clear is no scrambled form and is not used.
    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{VANTLE_PACK_STORE_SECRET_KEY, "plain-secret"}}),
                                  home / "store.plist"));
    EXPECT_EQ(VantlePackStore::load().secretAccessKey, "");
    ::setenv(VANTLE_PACK_STORE_ENVIRONMENT, (home / "missing.plist").c_str(), 1);
    loaded = VantlePackStore::load(&error);
    EXPECT_FALSE(error.description.empty());
    EXPECT_TRUE(loaded.endpoint.empty());
}

TEST_F(PackStoreTest, TheBuildWritesTheKeysIntoTheAppsInfoPlistScrambledTheServicesWay) {
    EXPECT_EQ(decode(VANTLE_SCRAMBLED_S3RVER), "S3RVER");
    std::optional<Value> info = plist::readFile(VANTLE_CONFIGURED_APP_INFO_PLIST);
    ASSERT_TRUE(info);
    for (const char* key : {VANTLE_PACK_STORE_ENDPOINT_KEY, VANTLE_PACK_STORE_BUCKET_KEY,
                            VANTLE_PACK_STORE_REGION_KEY, VANTLE_PACK_STORE_ACCESS_KEY_ID_KEY,
                            VANTLE_PACK_STORE_SECRET_KEY}) {
        ASSERT_TRUE(info->find(key)) << key;
        EXPECT_TRUE(info->find(key)->isString()) << key;
    }
    // Whatever the build was given, the credentials are scrambled forms.
    for (const char* key : {VANTLE_PACK_STORE_ACCESS_KEY_ID_KEY, VANTLE_PACK_STORE_SECRET_KEY}) {
        const std::string stored = info->find(key)->stringValue();
        EXPECT_EQ(encode(decode(stored)), stored) << key;
    }
}

} // namespace
} // namespace vantle::test
