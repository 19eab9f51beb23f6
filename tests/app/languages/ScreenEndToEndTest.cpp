// The app as it runs: vantle-app, headless, opens the language screen and
// taps German, whose pack (built by vantle-pack from the test's German
// source) sits in the store's newest folder; the pack is listed, fetched,
// verified and installed, joins the installed languages, and the keyboard,
// a process of its own, loads it and types one of its words.

#include "ScreensTestSupport.h"

#include <Json.h>

namespace vantle::test {
namespace {

class ScreenEndToEndTest : public LanguagesTest {};

TEST_F(ScreenEndToEndTest, TappingGermanInstallsItsPackForTheKeyboard) {
    const auto built = home / "built";
    std::filesystem::create_directories(built);
    Subprocess pack(VANTLE_PACK_TOOL,
                    {"--quiet", "--language", "de-DE", std::string(VANTLE_TEST_FIXTURES) + "/de-DE", built.string()});
    pack.closeInput();
    ASSERT_EQ(pack.wait(), 0);
    const std::string bytes = readFile(built / "resourceArchive-de-DE.jet");
    ASSERT_FALSE(bytes.empty());

    S3rver s3rver(home / "s3rver", kBucket);
    ASSERT_NO_FATAL_FAILURE(storeGermanFolders(s3rver, bytes));

    AppRun run = runApp(home, "system add-keyboard\n"
                              "system input-mode com.morravine.Vantle.extension\n"
                              "launch\n"
                              "show LanguageViewController\n"
                              "tap \"German (Germany)\"\n"
                              "wait-downloads 60\n"
                              "png installed\n"
                              "state\n");
    ASSERT_EQ(run.status, 0) << (run.lines.empty() ? std::string() : run.lines.back());
    ASSERT_EQ(run.states.size(), 1u);
    std::optional<Value> state = json::parse(run.states[0]);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state->find("languageInstalledOrder"), Value(Array{Value("en-US"), Value("de-DE")}));
    EXPECT_EQ(*state->find("languagePack"), Value("en-US"));
    EXPECT_EQ(readFile(packPath("de-DE")), bytes);
    EXPECT_TRUE(leftovers("de-DE").empty());
    EXPECT_TRUE(std::filesystem::exists(home / "pictures" / "installed.png"));

    EXPECT_EQ(keyboardTypes("de-DE", "kaffee"), "de-DE Kaffee ");
}

} // namespace
} // namespace vantle::test
