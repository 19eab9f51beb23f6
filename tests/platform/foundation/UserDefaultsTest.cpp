#include "FoundationTestSupport.h"

#include <FileSystem.h>
#include <PropertyList.h>
#include <Subprocess.h>
#include <UserDefaults.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

using UserDefaultsTest = test::FoundationTest;

TEST_F(UserDefaultsTest, StoresReadsAndRemovesKeys) {
    UserDefaults store(home / "prefs" / "store.plist");
    EXPECT_FALSE(store.objectForKey("missing"));
    EXPECT_FALSE(store.boolForKey("missing"));
    ASSERT_FALSE(store.setObject("flag", Value(true)));
    ASSERT_FALSE(store.setObject("count", Value(3)));
    ASSERT_FALSE(store.setObject("name", Value("x")));
    EXPECT_TRUE(store.boolForKey("flag"));
    EXPECT_EQ(store.integerForKey("count"), 3);
    EXPECT_EQ(store.stringForKey("name"), "x");
    EXPECT_FALSE(store.stringForKey("count"));
    ASSERT_FALSE(store.removeObject("flag"));
    EXPECT_FALSE(store.objectForKey("flag"));
    EXPECT_EQ(plist::readFile(store.file()), Value(Dictionary{{"count", 3}, {"name", "x"}}));
}

TEST_F(UserDefaultsTest, SeesWhatAnotherWriterOfTheSameFileChanged) {
    std::filesystem::path file = home / "shared.plist";
    UserDefaults mine(file), theirs(file);
    ASSERT_FALSE(mine.setObject("a", Value(1)));
    EXPECT_EQ(theirs.integerForKey("a"), 1);
    ASSERT_FALSE(theirs.setObject("b", Value(2)));
    ASSERT_FALSE(theirs.setObject("a", Value(5)));
    EXPECT_EQ(mine.integerForKey("a"), 5);
    ASSERT_FALSE(mine.setObject("c", Value(3)));
    EXPECT_EQ(theirs.dictionaryRepresentation(), (Dictionary{{"a", 5}, {"b", 2}, {"c", 3}}));
}

TEST_F(UserDefaultsTest, TwoProcessesWritingDistinctKeysLoseNothing) {
    std::filesystem::path file = UserDefaults::suiteFile("group.test.suite");
    test::Subprocess first(VANTLE_FOUNDATION_PEER, {"defaults", file.string(), "first.", "100"});
    test::Subprocess second(VANTLE_FOUNDATION_PEER, {"defaults", file.string(), "second.", "100"});
    first.closeInput();
    second.closeInput();
    ASSERT_EQ(first.wait(), 0);
    ASSERT_EQ(second.wait(), 0);
    Dictionary all = UserDefaults::suite("group.test.suite")->dictionaryRepresentation();
    EXPECT_EQ(all.size(), 200u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(all.count("first." + std::to_string(i)), 1u) << i;
        EXPECT_EQ(all.count("second." + std::to_string(i)), 1u) << i;
    }
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideNotOverwritten) {
    std::filesystem::path file = home.write("damaged.plist", "<plist><dict><key>lost");
    UserDefaults store(file);
    EXPECT_FALSE(store.objectForKey("x"));
    ASSERT_FALSE(store.setObject("x", Value(1)));
    EXPECT_EQ(test::readFile(home / "damaged.plist.damaged"), "<plist><dict><key>lost");
    EXPECT_EQ(store.integerForKey("x"), 1);
}

TEST_F(UserDefaultsTest, StandardStoreFallsBackToTheSystemsGlobalSettingsForReads) {
    ASSERT_FALSE(fs::createDirectory(paths::systemDirectory(), true));
    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"Global", "yes"}, {"Mine", "global"}}),
                                  UserDefaults::globalDomainFile()));
    UserDefaults& standard = UserDefaults::standard();
    EXPECT_EQ(standard.file(), paths::preferencesDirectory() / "com.example.tests.plist");
    ASSERT_FALSE(standard.setObject("Mine", Value("own")));
    EXPECT_EQ(standard.stringForKey("Mine"), "own");
    EXPECT_EQ(standard.stringForKey("Global"), "yes");
    EXPECT_EQ(standard.dictionaryRepresentation().count("Global"), 0u);
}

TEST_F(UserDefaultsTest, SuitesAreUnreachableWithoutSharedAccess) {
    std::shared_ptr<UserDefaults> suite = UserDefaults::suite("group.test.denied");
    ASSERT_FALSE(suite->setObject("k", Value(1)));
    AccessPolicy::setLevel(AccessLevel::NoSharedContainer);
    suite->synchronize();
    EXPECT_FALSE(suite->objectForKey("k"));
    MaybeError error = suite->setObject("k", Value(2));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EACCES);
}

} // namespace
} // namespace vantle
