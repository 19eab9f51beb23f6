/*
 * Checks where the file manager finds, writes and deletes files when a name may exist in the
 * shared folder, the bundle or the documents folder. Lookups go through the three in that order,
 * while writes go to the shared folder, to the documents folder when there is no shared access, or
 * nowhere when writing is not allowed. The tests plant files directly on disk and then ask the
 * manager, so a wrong choice shows in the path or the content it returns. Two peer processes also
 * change one file at the same time to show that no update gets lost.
 */
#include "ServicesTestSupport.h"

#include <FileSystem.h>
#include <PropertyList.h>
#include <Subprocess.h>
#include <VantleFileManager.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

class FileManagerTest : public test::ServicesTest {
protected:
    // Built from the path helpers and not asked of the manager, so that expectations do not depend
    // on the code under test.
    std::filesystem::path shared() const {
        return paths::appGroupContainer(VANTLE_APP_GROUP) / "Resources";
    }
    std::filesystem::path documents() const { return paths::documentsDirectory(); }
    // Writes past the manager, creating the folder if needed. A failed ASSERT in here returns from
    // put alone; the calling test is marked as failed but runs on.
    void put(const std::filesystem::path& folder, const std::string& name,
             const std::string& bytes) {
        std::filesystem::create_directories(folder);
        ASSERT_FALSE(fs::writeFile(folder / name, bytes, false));
    }
};

TEST_F(FileManagerTest, CreatesTheSharedFolderAndWritesThere) {
    VantleFileManager& files = VantleFileManager::sharedInstance();
    EXPECT_EQ(files.directoryURL(), shared());
    // Nothing in the test creates this folder, so it must come from the manager.
    EXPECT_TRUE(fs::isDirectory(shared()));
    EXPECT_TRUE(files.canwriteToResource());
    EXPECT_EQ(files.getWritableDirectory(), shared());
    // The writability probe leaves nothing behind.
    EXPECT_TRUE(fs::listDirectory(shared()).empty());
    // No language pack has been planted, so this path is composed and not the result of a search.
    EXPECT_EQ(files.getDefaultLanguagePackResourcePath(), shared() / "resourceArchive-en-US.jet");
}

TEST_F(FileManagerTest, SearchOrderIsSharedThenBundleThenDocuments) {
    struct Case {
        bool inShared, inBundle, inDocuments;
        // The planted content doubles as the name of its folder, so reading the found file tells
        // which one won. nullptr stands for a file found nowhere.
        const char* winner;
    };
    const Case cases[] = {
        {true, true, true, "shared"},      {false, true, true, "bundle"},
        {false, false, true, "documents"}, {true, false, true, "shared"},
        {false, false, false, nullptr},
    };
    VantleFileManager& files = VantleFileManager::sharedInstance();
    int n = 0;
    for (const Case& c : cases) {
        // A new name per case, file0.plist to file4.plist, keeps files planted for earlier cases
        // from winning later ones.
        std::string name = "file" + std::to_string(n++) + ".plist";
        if (c.inShared) put(shared(), name, "shared");
        if (c.inBundle) put(bundle, name, "bundle");
        if (c.inDocuments) put(documents(), name, "documents");
        std::optional<std::filesystem::path> found = files.pathForFilename(name);
        if (!c.winner) {
            EXPECT_FALSE(found) << name;
            continue;
        }
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(test::readFile(*found), c.winner) << name;
        // A leading slash changes nothing: "/file0.plist" is looked up like "file0.plist" and not
        // as an absolute path.
        EXPECT_EQ(files.pathForFilename("/" + name), found);
    }
    // A folder of that name is no file.
    std::filesystem::create_directories(shared() / "folder.plist");
    EXPECT_FALSE(files.pathForFilename("folder.plist"));
}

TEST_F(FileManagerTest, AFileWrittenByNameIsFoundBeforeTheBundlesCopy) {
    // The bundle's copy is planted first, so the lookup below can return the shared path only if
    // the written file takes precedence.
    put(bundle, "VNInternalDictionary.plist", "bundle");
    VantleFileManager& files = VantleFileManager::sharedInstance();
    ASSERT_FALSE(files.writeDictionary(Dictionary{{"hello", "hello\t10000.0"}},
                                       "VNInternalDictionary.plist"));
    EXPECT_EQ(files.pathForFilename("VNInternalDictionary.plist"),
              shared() / "VNInternalDictionary.plist");
    EXPECT_EQ(plist::readFile(shared() / "VNInternalDictionary.plist"),
              Value(Dictionary{{"hello", "hello\t10000.0"}}));
    // A missing dictionary is an error, unlike an empty one. The whole Error is compared, so
    // domain, code and message are all part of the contract.
    EXPECT_EQ(
        *files.executePlistWrite("x.plist", std::nullopt),
        (Error{"com.vantle.error.filemanager", 0, "dictionary passed in for write is nil", {}}));
}

TEST_F(FileManagerTest, LanguageCodesReachAPathOnlyWhenWellFormed) {
    put(shared(), "resourceArchive-de-DE.jet", "pack");
    put(bundle, "resourceArchive-en-US.jet", "pack");
    VantleFileManager& files = VantleFileManager::sharedInstance();
    EXPECT_EQ(files.pathForLanguage("de-DE"), shared() / "resourceArchive-de-DE.jet");
    EXPECT_EQ(files.pathForLanguage("en-US"), bundle / "resourceArchive-en-US.jet");
    // A well-formed code is not enough; without a pack on disk there is no path.
    EXPECT_FALSE(files.pathForLanguage("fr-FR"));
    // Accepted are two or three letters, alone or followed by further parts after a dash or an
    // underscore. The refused codes below include a single letter, a long word, an empty or
    // one-letter part after the dash, digits alone, a space and path characters.
    for (const char* code : {"zh_Hant_TW", "pt-BR", "yue", "sr-Latn-RS"})
        EXPECT_TRUE(VantleFileManager::isValidLanguageCode(code)) << code;
    for (const char* code :
         {"", "e", "english", "en-", "en-US/../x", "../escape", "en US", "/etc", "en-U", "12"})
        EXPECT_FALSE(VantleFileManager::isValidLanguageCode(code)) << code;
    EXPECT_FALSE(files.pathForLanguage("../../etc/passwd"));
    EXPECT_FALSE(
        files.pathForFilename("../group.com.morravine.Vantle/Resources/resourceArchive-de-DE.jet"));
}

TEST_F(FileManagerTest, ReadsHandTheBlockThePathOrNone) {
    VantleFileManager& files = VantleFileManager::sharedInstance();
    put(shared(), "shared.plist", "s");
    put(bundle, "bundled.plist", "b");
    for (const char* name : {"shared.plist", "bundled.plist", "missing.plist"}) {
        // The outer optional tells whether the block ran, the inner one whether it was given a
        // path. For missing.plist the block must still run and receive none, and the call itself
        // reports no error.
        std::optional<std::optional<std::filesystem::path>> seen;
        EXPECT_FALSE(files.readFilename(
            name, [&](const std::optional<std::filesystem::path>& p) { seen = p; }));
        ASSERT_TRUE(seen) << name;
        EXPECT_EQ(*seen, files.pathForFilename(name)) << name;
    }
    // Neither path exists on disk, so the answer depends on the location alone.
    EXPECT_TRUE(files.isSharedPath(shared() / "x"));
    EXPECT_FALSE(files.isSharedPath(bundle / "x"));
}

TEST_F(FileManagerTest, DeletingReportsWhatWentWrong) {
    VantleFileManager& files = VantleFileManager::sharedInstance();
    // These calls return an error or nothing, so EXPECT_FALSE means success. Having no path, or a
    // path where nothing exists, counts as already deleted.
    EXPECT_FALSE(files.deleteFilePath(std::nullopt));
    EXPECT_FALSE(files.deleteFilePath(shared() / "never-existed"));
    put(shared(), "VANTLE_DELETED_WORDS", "x");
    EXPECT_FALSE(files.deleteFilePath(shared() / "VANTLE_DELETED_WORDS"));
    EXPECT_FALSE(fs::exists(shared() / "VANTLE_DELETED_WORDS"));
    // Makes "busy" a folder with a file in it. Deleting does not descend into folders, so the
    // system's ENOTEMPTY comes back as the error code.
    put(shared() / "busy", "inside", "x");
    MaybeError error = files.deleteFilePath(shared() / "busy");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ENOTEMPTY);
}

TEST_F(FileManagerTest, ReadAndModifyOfANewNameCreatesAnEmptyFileAndHandsItOutTwice) {
    VantleFileManager& files = VantleFileManager::sharedInstance();
    std::optional<VantleFileManager::ReadWritePaths> seen;
    EXPECT_FALSE(files.readAndModifyFile(
        "VNInternalEvents.plist", [&](const VantleFileManager::ReadWritePaths& p) { seen = p; }));
    ASSERT_TRUE(seen);
    // A new name has no older copy to start from, so both paths are the same. The block must
    // therefore cope with an empty file, which is not a valid property list.
    EXPECT_EQ(seen->readPath, shared() / "VNInternalEvents.plist");
    EXPECT_EQ(seen->writePath, seen->readPath);
    EXPECT_EQ(test::readFile(seen->readPath), "");
}

TEST_F(FileManagerTest, ReadAndModifyNeverWritesIntoTheBundle) {
    put(bundle, "seed.plist", "bundled");
    VantleFileManager& files = VantleFileManager::sharedInstance();
    std::optional<VantleFileManager::ReadWritePaths> seen;
    EXPECT_FALSE(
        files.readAndModifyFile("seed.plist", [&](const VantleFileManager::ReadWritePaths& p) {
            // Stored before the ASSERT, which on failure would leave the lambda at once.
            seen = p;
            ASSERT_FALSE(fs::writeFile(p.writePath, test::readFile(p.readPath) + "+changed", true));
        }));
    ASSERT_TRUE(seen);
    // Reading and writing are split here: the block reads "bundled" from the bundle and writes
    // "bundled+changed" to the shared folder. Code that wrote back to readPath would alter the
    // bundle.
    EXPECT_EQ(seen->readPath, bundle / "seed.plist");
    EXPECT_EQ(seen->writePath, shared() / "seed.plist");
    EXPECT_EQ(test::readFile(bundle / "seed.plist"), "bundled");
    // The next change starts from the written copy.
    EXPECT_FALSE(files.readAndModifyFile(
        "seed.plist", [&](const VantleFileManager::ReadWritePaths& p) { seen = p; }));
    EXPECT_EQ(seen->readPath, shared() / "seed.plist");
}

TEST_F(FileManagerTest, TwoProcessesIncrementing200TimesEachEndAt400) {
    // Sets up the manager, and with it the shared folder, before either peer starts.
    VantleFileManager::sharedInstance();
    // Both peers are started before either is waited for, so that their changes can overlap. If
    // both read 57 and both wrote 58, one increment would vanish and the total would be 399; 400
    // requires each read and its write to happen as one step across processes.
    test::Subprocess a(VANTLE_SERVICES_PEER, {"container", "increment", "counter.plist", "200"});
    test::Subprocess b(VANTLE_SERVICES_PEER, {"container", "increment", "counter.plist", "200"});
    a.closeInput();
    b.closeInput();
    ASSERT_EQ(a.wait(), 0);
    ASSERT_EQ(b.wait(), 0);
    EXPECT_EQ(plist::readFile(shared() / "counter.plist"), Value(Dictionary{{"count", 400}}));
}

TEST_F(FileManagerTest, WithoutSharedAccessTheDocumentsFolderIsWritten) {
    become(VANTLE_EXTENSION_BUNDLE_ID, AccessLevel::NoSharedContainer);
    VantleFileManager& files = VantleFileManager::sharedInstance();
    // Losing shared access does not mean losing write access: the manager falls back to the
    // documents folder, and lookups by name find the file there.
    EXPECT_TRUE(files.canwriteToResource());
    EXPECT_EQ(files.getWritableDirectory(), documents());
    ASSERT_FALSE(files.writeDictionary(Dictionary{{"a", 1}}, "list.plist"));
    EXPECT_EQ(files.pathForFilename("list.plist"), documents() / "list.plist");
}

TEST_F(FileManagerTest, WithNoWriteAccessWritesAreRefusedAndBlocksNeverRun) {
    become(VANTLE_EXTENSION_BUNDLE_ID, AccessLevel::ReadOnly);
    VantleFileManager& files = VantleFileManager::sharedInstance();
    EXPECT_FALSE(files.canwriteToResource());
    EXPECT_FALSE(files.getWritableDirectory());
    const Error noAccess{
        "com.vantle.error", 0, "No write access currently available due to no shared access", {}};
    // Both kinds of block set this one flag, so the single check at the end covers each refused
    // call.
    bool called = false;
    auto block = [&](const std::optional<std::filesystem::path>&) { called = true; };
    EXPECT_EQ(files.writeToFilename("a.plist", block), noAccess);
    // The file does not exist, which would be no error with write access. Getting the access error
    // shows that access is checked before existence.
    EXPECT_EQ(files.deleteFilePath(documents() / "a.plist"), noAccess);
    EXPECT_EQ(files.writeDictionary(Dictionary{}, "a.plist"), noAccess);
    EXPECT_EQ(files.readAndModifyFile(
                  "a.plist", [&](const VantleFileManager::ReadWritePaths&) { called = true; }),
              noAccess);
    // Access is still missing here, yet the missing path is what gets reported, so that check
    // comes first.
    EXPECT_EQ(*files.writeToFilepath(std::nullopt, block),
              (Error{"com.vantle.error", 0, "File path is nil", {}}));
    EXPECT_FALSE(called);
}

TEST_F(FileManagerTest, CopiesBundleResourcesThatAreMissing) {
    put(bundle, "a.txt", "bundle a");
    put(bundle / "folder", "b.txt", "bundle b");
    // An a.txt already in place must survive the copy, since it may hold the user's own changes.
    // b.txt is missing along with its folder, so the copy has to create both.
    put(documents(), "a.txt", "mine");
    VantleFileManager::sharedInstance()._copyAllResourcesIfNeeded(documents());
    EXPECT_EQ(test::readFile(documents() / "a.txt"), "mine");
    EXPECT_EQ(test::readFile(documents() / "folder" / "b.txt"), "bundle b");
    EXPECT_EQ(VantleFileManager::pathForFileInBundle("a.txt"), bundle / "a.txt");
    // The path leads out of the bundle and back to the a.txt that was just found, so it is refused
    // for its ".." and not because the file is absent.
    EXPECT_FALSE(VantleFileManager::pathForFileInBundle("../bundle/a.txt"));
}

} // namespace
} // namespace vantle
