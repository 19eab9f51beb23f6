// A tiny German pack in the store's newest folder, listed, downloaded,
// verified and installed by the app, then loaded and typed with by the
// keyboard in a process of its own.

#include "LanguagesTestSupport.h"

namespace vantle::test {
namespace {

class EndToEndTest : public LanguagesTest {};

TEST_F(EndToEndTest, TheKeyboardTypesWithAPackTheAppDownloaded) {
    S3rver s3rver(home / "s3rver", kBucket);
    ASSERT_NO_FATAL_FAILURE(storeGermanFolders(s3rver, newGermanPack()));

    // Without the pack the keyboard stays with US English.
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps).substr(0, 6), "en-US ");

    auto catalogue = VantleCloudManager::initWithDelegate(&reports);
    std::shared_ptr<const VNResourceDictionary> listed = catalogue->getResourceDictionary();
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->files, (std::map<std::string, std::string>{{"de-DE", "3013.2"}}));
    ASSERT_TRUE(VantleCloudManager::supportedLanguages());
    EXPECT_TRUE(VantleCloudManager::supportedLanguages()->count(
        LanguageEntry{"German (Germany)", "de-DE", "German (Germany)"}));

    catalogue->downloadLanguagePack("de-DE", Value("German (Germany)"));
    EXPECT_TRUE(catalogue->isDownloading("de-DE"));
    ASSERT_TRUE(waitForFinishes(1));
    EXPECT_EQ(reports.finishes()[0].status, VNDownloadStatusSuccess);
    EXPECT_EQ(readFile(packPath("de-DE")), newGermanPack());
    EXPECT_FALSE(catalogue->isUpdateAvaiable("de-DE"));
    EXPECT_EQ(keyboardTypes("de-DE", kTellingTaps), kNewPackTypes);
    EXPECT_EQ(keyboardTypes("de-DE", "katze"), "de-DE Katze ");
}

} // namespace
} // namespace vantle::test
