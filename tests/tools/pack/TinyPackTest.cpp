// Tiny packs built in memory load through the engine's readers like real ones.

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>

#include "PackSource.h"
#include "TempDir.h"
#include "TinyPack.h"
#include "VNDawg.h"
#include "VNFile.h"
#include "VNKeys.h"
#include "VNNGramContextMap.h"
#include "VNNGramContextMapFascade.h"
#include "VNResourceArchive.h"

using namespace vantle::pack;
using vantle::test::TempDir;

namespace {

// Members are destroyed in reverse order, so the archive goes before the file it was built from.
struct Opened {
    std::shared_ptr<VNFile> file;
    std::unique_ptr<VNResourceArchive> archive;
};

// The caller's TempDir holds the pack on disk, so declare it before the Opened, as the tests do,
// and it outlives the readers.
Opened open(const TempDir& dir, const TinyPack& pack) {
    const auto path = dir / "resourceArchive-en-US.jet";
    writeTinyPack(pack, path);
    Opened o;
    o.file = std::make_shared<VNFile>(VNUnicodeString(path.string()));
    o.archive = std::make_unique<VNResourceArchive>(o.file);
    return o;
}

// Loads the member into a new map on each call and asks it for one phrase, its words separated by
// single spaces; a lone word is looked up in context/file1.idx.
uint64_t frequency(VNResourceArchive& archive, const char* member, const char* phrase) {
    auto map = std::make_shared<VNNGrams::VNNGramContextMap>();
    map->load(archive.VNFileForFileName(member));
    return VNNGramContextMapFascade(map).frequency(VNUnicodeString(phrase));
}

} // namespace

TEST(TinyPackTest, AHandfulOfWordsMakesAWorkingPack) {
    TempDir dir;
    TinyPack pack;
    pack.words = {{"the", 100}, {"cat", 5}, {"Monday", 3}};
    Opened o = open(dir, pack);
    EXPECT_EQ(o.archive->getLanguageCode(), "en-US");
    const VNDawg graph(o.archive->VNFileForFileName("wordlists/wordlist-master-ASCII.dawg"));
    EXPECT_EQ(graph.validate(), 0);
    for (const char* word : {"the", "cat", "Monday"})
        EXPECT_TRUE(graph.contains(word, false, nullptr));
    EXPECT_FALSE(graph.contains("dog", false, nullptr));
    // The count survives the round trip exactly: "cat" went in with 5.
    EXPECT_EQ(frequency(*o.archive, "context/file1.idx", "cat"), 5u);
    // Only what was given is there.
    for (const char* name : {"engine/settings.json.xxx", "context/file2.idx", "context/file3.idx",
                             "engine/wordlist-user-secondary.txt.xxx"})
        EXPECT_FALSE(o.archive->VNFileForFileName(name)) << name;
    // No layout was set, yet these three members exist, because a TinyPack comes with default
    // keyboard layouts.
    for (const char* name :
         {"keyboards/keyboard_list.txt.xxx", "keyboards/keyboard-Android-QWERTY.txt.xxx",
          "keyboards/keyboard-Android-common.txt.xxx"})
        EXPECT_TRUE(o.archive->VNFileForFileName(name)) << name;
}

TEST(TinyPackTest, CarriesNGramsSettingsAndSecondaryWords) {
    TempDir dir;
    TinyPack pack;
    pack.words = {{"the", 100}, {"cat", 5}, {"sat", 4}};
    // The counts differ, 3 against 2, so bigram and trigram tables swapped between file2.idx and
    // file3.idx could not pass.
    pack.bigrams = {{"the cat", 3}};
    pack.trigrams = {{"the cat sat", 2}};
    pack.settings = R"({"punctuations": [".", ","], "usesCaps": "false"})";
    // Left unset, as in the first test, this member is not written at all.
    pack.secondaryWords = std::vector<std::string>{"sat"};
    Opened o = open(dir, pack);
    EXPECT_EQ(frequency(*o.archive, "context/file2.idx", "the cat"), 3u);
    EXPECT_EQ(frequency(*o.archive, "context/file3.idx", "the cat sat"), 2u);
    Json::Value settings;
    ASSERT_TRUE(VNResourceArchive::parseJson(*o.archive, "engine/settings.json.xxx", settings));
    EXPECT_EQ(settings["punctuations"][1].asString(), ",");
    EXPECT_EQ(o.archive->VNFileForFileName("engine/wordlist-user-secondary.txt.xxx")
                  ->getLines(true, false, kVNPackMemberKey),
              std::vector<VNUnicodeString>{"sat"});
}

TEST(TinyPackTest, RefusesWhatAPackCannotHold) {
    TinyPack noWords;
    EXPECT_THROW(buildTinyPack(noWords), SourceError);
    TinyPack offKeys;
    offKeys.words = {{"naïve", 1}}; // no accents in the default common layout
    EXPECT_THROW(buildTinyPack(offKeys), SourceError);
    // The word "a" is on the default layout and has a count, which leaves the unfinished JSON as
    // the cause of the refusal.
    TinyPack badSettings;
    badSettings.words = {{"a", 1}};
    badSettings.settings = "{";
    EXPECT_THROW(buildTinyPack(badSettings), SourceError);
    TinyPack noLetterPage;
    noLetterPage.words = {{"a", 1}};
    noLetterPage.layout = "#id=1\nqwertyuiop 10 0\n";
    EXPECT_THROW(buildTinyPack(noLetterPage), SourceError);
}
