// The engine facade over small real packs: what loading reads from a pack,
// which layout it chooses, how it fails, point conversion, and where the
// gestures go.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <json/reader.h>

#include "ExceptionMessage.h"
#include "FacadeTestSupport.h"
#include "SystemsIntegrator.h"
#include "VNDAWGBuilder.h"
#include "VNException.h"
#include "VNTypingController.h"
#include "VantleAPIpImpl.h"

namespace vantle::test {
namespace {

// Member names inside a pack. A named layout is looked up as keyboard-Android- followed by its
// name, with spaces turned into underscores. The common layout goes with the named ones, and the
// ASCII one is the legacy fallback.
constexpr const char* kCommon = "keyboards/keyboard-Android-common.txt.xxx";
constexpr const char* kList = "keyboards/keyboard_list.txt.xxx";
constexpr const char* kQwerty = "keyboards/keyboard-Android-QWERTY.txt.xxx";
constexpr const char* kLegacy = "keyboards/keyboard-ASCII.txt.xxx";

// The QWERTY letters in the legacy layout format, on a keyboard of 640 x 432
// so that a legacy load shows in the internal size.
std::string legacyLayout() {
    // The first line is the keyboard size, twice the 320 x 216 of the default pack, so the width
    // alone tells which layout was loaded.
    std::string text = "640 432\n";
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Writes a line per letter and id: the character, x, y and the id. Keys are 64 apart, rows 108
    // apart, and a row is shifted by 32 from the one above. q is at 32, 72; a at 64, 180; z at 96,
    // 288. The 26 letters under three ids give 78 lines.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            for (int id : {0, 1, 4})
                text += std::string(1, rows[r][i]) + " " + std::to_string(32 + 64 * i + 32 * r) +
                        " " + std::to_string(72 + 108 * r) + " " + std::to_string(id) + "\n";
    return text;
}

VantleAPIpImpl& impl(FacadeFixture& f) {
    return f.api.implementation();
}

// A test name from a case's description.
std::string caseName(std::string what) {
    // GoogleTest takes only letters, digits and underscores in case names and wants them unique,
    // so descriptions must differ in more than punctuation: "a flag" and "a-flag" would both
    // become a_flag. The cast is needed because isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& ch : what)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return what;
}

TEST(VantleAPI, LoadsATinyPack) {
    TempDir dir;
    FacadePack pack;
    pack.members["engine/settings.json.xxx"] =
        R"({"punctuations": [".", "!"], "fullStops": ["!"], "usesCaps": "false"})";
    FacadeFixture f;
    f.load(writeFacadePack(dir, pack));

    VantleAPIpImpl& i = impl(f);
    EXPECT_TRUE(i.isLoaded());
    EXPECT_EQ(i.getLanguageData().languageIndex, 13); // en-US
    EXPECT_EQ(i.getKeyboardNames(), std::vector<VNUnicodeString>{"QWERTY"});
    EXPECT_EQ(i.getDefaultKeyboardName(), VNUnicodeString("QWERTY"));
    EXPECT_EQ(i.getLayoutMemberName(), kQwerty);
    EXPECT_EQ(i.getInternalKeyboardSize(), (CGSize{320, 216}));
    EXPECT_EQ(i.getLanguageData().punctuations, (std::vector<VNUnicodeString>{".", "!"}));
    EXPECT_EQ(i.getLanguageData().fullStops, std::vector<VNUnicodeString>{"!"});
    EXPECT_FALSE(i.getLanguageData().usesCaps);
    EXPECT_TRUE(f.api.knowsWord("hello"));
    // The capital is looked past: hello is a known word, so Hello is accepted too, while the
    // misspelt hullo is not.
    EXPECT_TRUE(f.api.knowsWord("Hello"));
    EXPECT_FALSE(f.api.knowsWord("hullo"));
    EXPECT_EQ(f.api.getLanguagePackVersion(), VNUnicodeString("3.0"));
    EXPECT_FALSE(f.api.getRightToLeft());
    EXPECT_TRUE(f.api.lockJetContents());
    EXPECT_TRUE(f.api.unlockJetContents());

    // A second load does nothing: the search built by the first stays.
    auto search = i.getIntegrator().getTapsToWords();
    // If this call loaded again, it would build another search and the comparison below would
    // fail.
    f.api.loadResources();
    EXPECT_EQ(i.getIntegrator().getTapsToWords(), search);

    // And the engine types.
    f.typeWord("hellp");
    // The last letter of hellp was corrected and a space added. Lower-casing first keeps capitals
    // out of the check.
    EXPECT_EQ(VNUnicodeString(f.text()).lowerCaseString(), VNUnicodeString("hello "));
    EXPECT_TRUE(f.consistent());
}

// The API and integrator numbers are spelled out here and must be changed along with them. The
// text in the brackets is left open, and the controller's part is compared with what the
// controller itself reports.
TEST(VantleAPI, GetVersionNamesTheBuildAndThePieces) {
    RecordingListener listener;
    VantleAPI api(listener);
    std::string version = api.getVersion().utf8String();
    EXPECT_TRUE(version.starts_with("API v1.11 \n(")) << version;
    EXPECT_NE(version.find(")\nSystemsIntegrator v2.53\n"), std::string::npos) << version;
    EXPECT_TRUE(version.ends_with(
        api.implementation().getTypingController().getVersionNumber().utf8String()));
}

// --- Choosing the layout -------------------------------------------------------

struct LayoutCase {
    const char* what;
    // A text replaces or adds the member, nullopt takes it out of the pack, and members not named
    // here keep their default bytes.
    std::map<std::string, std::optional<std::string>> members; // over the defaults
    const char* requested;
    const char* chosen; // null: the load fails
};

class LayoutChoice : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutChoice, ChoosesTheLayoutMember) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    FacadePack pack;
    for (const auto& [name, bytes] : c.members)
        pack.members[name] = bytes;
    std::string path = writeFacadePack(dir, pack);
    RecordingListener listener;
    VantleAPI api(listener);
    // The choice is made in setResourceFile, so a pack without a usable layout already fails
    // there. For the same reason the chosen member name can be read below before loadResources has
    // run.
    if (!c.chosen) {
        EXPECT_EQ(exceptionMessage<Vantle::PlainException>(
                      [&] { api.setResourceFile(path.c_str(), c.requested); }),
                  "Unable to load any keyboard file.");
        // The engine stays unusable rather than loading over a half-set pack.
        EXPECT_THROW(api.loadResources(), Vantle::PlainException);
        return;
    }
    api.setResourceFile(path.c_str(), c.requested);
    EXPECT_EQ(api.implementation().getLayoutMemberName(), c.chosen);
    api.loadResources();
    EXPECT_TRUE(api.implementation().isLoaded());
    CGSize size = api.implementation().getInternalKeyboardSize();
    // The loaded size confirms the name: 640 comes from the first line of legacyLayout, 320 from
    // the other layouts. The std::string makes == compare characters instead of pointers.
    EXPECT_EQ(size.width, std::string(c.chosen) == kLegacy ? 640 : 320);
}

// The order of preference is the requested name, then the default from the list, then the legacy
// layout. In the list a leading * marks the default, so QWERTY followed by *My Keys picks
// keyboard-Android-My_Keys. Named layouts count only together with the common one: without it even
// an existing QWERTY is passed over, and with no legacy layout to fall back on the load fails.
INSTANTIATE_TEST_SUITE_P(
    VantleAPI, LayoutChoice,
    ::testing::Values(
        LayoutCase{"the default when nothing is asked", {}, "", kQwerty},
        LayoutCase{"the one asked for, spaces as underscores",
                   {{"keyboards/keyboard-Android-Two_Rows.txt.xxx", kFacadeQwertyLayout}},
                   "Two Rows",
                   "keyboards/keyboard-Android-Two_Rows.txt.xxx"},
        LayoutCase{"the default when the one asked for is missing", {}, "Dvorak", kQwerty},
        LayoutCase{"a default name with a space",
                   {{kList, "QWERTY\n*My Keys\n"},
                    {"keyboards/keyboard-Android-My_Keys.txt.xxx", kFacadeQwertyLayout}},
                   "",
                   "keyboards/keyboard-Android-My_Keys.txt.xxx"},
        LayoutCase{"without a common layout: the legacy one, named ones ignored",
                   {{kCommon, std::nullopt}, {kLegacy, legacyLayout()}},
                   "QWERTY",
                   kLegacy},
        LayoutCase{"no named layout found: the legacy one",
                   {{kQwerty, std::nullopt}, {kLegacy, legacyLayout()}},
                   "",
                   kLegacy},
        LayoutCase{"without a list the default DEFAULT is never looked for",
                   {{kList, std::nullopt},
                    {"keyboards/keyboard-Android-DEFAULT.txt.xxx", kFacadeQwertyLayout},
                    {kLegacy, legacyLayout()}},
                   "",
                   kLegacy},
        LayoutCase{"no named and no legacy layout", {{kQwerty, std::nullopt}}, "", nullptr},
        LayoutCase{"no common and no legacy layout", {{kCommon, std::nullopt}}, "QWERTY", nullptr}),
    [](const auto& info) { return caseName(info.param.what); });

// --- Failures -------------------------------------------------------------------

TEST(VantleAPI, RefusesASecondResourceFile) {
    TempDir dir;
    std::string path = writeFacadePack(dir, FacadePack{});
    RecordingListener listener;
    VantleAPI api(listener);
    api.setResourceFile(path.c_str(), "");
    EXPECT_EQ(
        exceptionMessage<Vantle::PlainException>([&] { api.setResourceFile(path.c_str(), ""); }),
        "resourceArchive already set. Reloading is not yet supported");
    // The refusal leaves the first file in place, so loading goes on with it.
    api.loadResources();
    EXPECT_TRUE(api.implementation().isLoaded());
}

TEST(VantleAPI, LoadingBeforeAResourceFileRaises) {
    RecordingListener listener;
    VantleAPI api(listener);
    EXPECT_THROW(api.loadResources(), Vantle::PlainException);
    EXPECT_FALSE(api.implementation().isLoaded());
}

TEST(VantleAPI, AFailedLoadIsNotRunAgain) {
    TempDir dir;
    FacadePack pack;
    // A pack without a word graph still passes setResourceFile, because the graph is first needed
    // by the load; this places the failure in loadResources.
    pack.wordGraph = false;
    std::string path = writeFacadePack(dir, pack);
    RecordingListener listener;
    VantleAPI api(listener);
    api.setResourceFile(path.c_str(), "");
    EXPECT_THROW(api.loadResources(), Vantle::PlainException);
    EXPECT_TRUE(api.implementation().hasFailed());
    // The first failure is remembered, so the second call raises with a message about it instead
    // of starting over.
    EXPECT_NE(exceptionMessage<Vantle::PlainException>([&] {
                  api.loadResources();
              }).find("failed to load"),
              std::string::npos);
    EXPECT_FALSE(api.implementation().isLoaded());
}

TEST(VantleAPI, AMissingOrBrokenPackFileRaisesAndLeavesTheEngineFree) {
    TempDir dir;
    std::string good = writeFacadePack(dir, FacadePack{});
    std::string broken = dir.write("broken.jet", "VNsa not really a pack").string();
    RecordingListener listener;
    VantleAPI api(listener);
    // Three ways to fail: no such file, a file whose content is not a pack, and a null path. They
    // raise before the resource file counts as set; otherwise the good path afterwards would meet
    // the "already set" error.
    EXPECT_THROW(api.setResourceFile((dir / "missing.jet").c_str(), ""), Vantle::Exception);
    EXPECT_THROW(api.setResourceFile(broken.c_str(), ""), Vantle::Exception);
    EXPECT_THROW(api.setResourceFile(nullptr, ""), Vantle::Exception);
    // Nothing was taken over by the failed attempts.
    api.setResourceFile(good.c_str(), "");
    api.loadResources();
    EXPECT_TRUE(api.implementation().isLoaded());
}

// --- Settings into the language data -------------------------------------------

struct SettingsCase {
    const char* what;
    const char* json;
    std::vector<VNUnicodeString> punctuations; // empty: the defaults
    std::vector<VNUnicodeString> fullStops;    // empty: the defaults
    bool usesCaps, rightToLeft, tallCandies;
};

class LanguageDataSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(LanguageDataSettings, ReadsWhatItCan) {
    const SettingsCase& c = GetParam();
    Json::Value settings;
    std::istringstream in(c.json);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &settings, nullptr));
    RecordingListener listener;
    VantleAPI api(listener);
    VantleAPIpImpl& i = api.implementation();
    // The expected lists come from a fresh object when a case leaves them empty, so the defaults
    // need no copy here. It also means that a case cannot ask for an empty list.
    const VNLanguageData defaults;
    i.loadLanguageData(settings);
    const VNLanguageData& data = i.getLanguageData();
    EXPECT_EQ(data.punctuations, c.punctuations.empty() ? defaults.punctuations : c.punctuations);
    EXPECT_EQ(data.fullStops, c.fullStops.empty() ? defaults.fullStops : c.fullStops);
    EXPECT_EQ(data.usesCaps, c.usesCaps);
    EXPECT_EQ(data.rightToLeft, c.rightToLeft);
    EXPECT_EQ(data.tallCandies, c.tallCandies);
}

// Values are read in a fixed order, punctuations, full stops, then the flags, and reading ends
// without raising at the first one that cannot be used. What came before stays, what comes after
// keeps its default. With an object inside fullStops, the "!" read earlier is kept and usesCaps
// remains true although the JSON says false. A flag may be a JSON boolean or a text, and "yes"
// counts as true.
INSTANTIATE_TEST_SUITE_P(
    VantleAPI, LanguageDataSettings,
    ::testing::Values(
        SettingsCase{"nothing", "{}", {}, {}, true, false, false},
        SettingsCase{"everything",
                     R"({"punctuations": ["。", "、"], "fullStops": ["。"], "usesCaps": "false",
                         "rightToLeft": "true", "tallCandies": "yes"})",
                     {"。", "、"},
                     {"。"},
                     false,
                     true,
                     true},
        SettingsCase{"flags as JSON booleans",
                     R"({"usesCaps": false, "rightToLeft": true})",
                     {},
                     {},
                     false,
                     true,
                     false},
        SettingsCase{"a list that is not a list stops the reading",
                     R"({"punctuations": ".", "usesCaps": "false"})",
                     {},
                     {},
                     true,
                     false,
                     false},
        SettingsCase{"a bad element keeps what came before",
                     R"({"punctuations": ["!"], "fullStops": [{}], "usesCaps": "false"})",
                     {"!"},
                     {},
                     true,
                     false,
                     false},
        SettingsCase{"a flag without a text form stops there",
                     R"({"usesCaps": [1], "rightToLeft": "true"})",
                     {},
                     {},
                     true,
                     false,
                     false}),
    [](const auto& info) { return caseName(info.param.what); });

// --- Damaged members ---------------------------------------------------------------

// Each would load and quietly leave the keyboard without correction, grammar
// or keys; each is a load error that names the member instead.
struct DamageCase {
    const char* what;
    const char* member;
    std::function<std::string(const std::string& good)> damage; // the good bytes in
    const char* reason;                                         // in the message
};

class DamagedMember : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedMember, FailsTheLoadNamingTheMember) {
    const DamageCase& c = GetParam();
    // Built here so that the damage starts from known good bytes. The result is asserted because
    // it is dereferenced right after.
    auto graph = VNDAWGBuilder::encode({"the", "hello", "help", "world", "held", "word"});
    ASSERT_TRUE(graph.has_value());
    const std::string goodGraph(graph->begin(), graph->end());
    const bool isGraph = std::string(c.member) == "wordlists/wordlist-master-ASCII.dawg";
    FacadePack pack;
    // Leaves out the pack's own graph when the test supplies one, so that the damaged bytes are
    // the ones under that name.
    pack.wordGraph = !isGraph;
    // Gives the settings cases bytes to damage. It also serves the second load: capitals are on by
    // default, so false there proves that the settings were read.
    pack.members["engine/settings.json.xxx"] = R"({"usesCaps": "false"})";
    // Has to be taken before the next line overwrites the entry, because the same bytes go back in
    // for the second load.
    std::string good = isGraph ? goodGraph : *pack.members[c.member];
    pack.members[c.member] = c.damage(good);
    TempDir dir;
    {
        RecordingListener listener;
        VantleAPI api(listener);
        // Both calls sit in one lambda, so the test does not depend on which of them finds the
        // damage.
        std::string message = exceptionMessage<Vantle::PlainException>([&] {
            api.setResourceFile(writeFacadePack(dir, pack).c_str(), "");
            api.loadResources();
        });
        EXPECT_NE(message.find(c.member), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_FALSE(api.implementation().isLoaded());
    }

    // The same pack with the good member loads.
    pack.members[c.member] = good;
    FacadeFixture f;
    f.load(writeFacadePack(dir, pack, "good.jet"));
    EXPECT_FALSE(impl(f).getLanguageData().usesCaps);
    EXPECT_TRUE(f.api.knowsWord("hello"));
}

std::string randomNodes(const std::string& good) {
    // A count that fits the length, then nodes that point anywhere.
    std::mt19937 rng(3);
    std::string bytes = good.substr(0, 4);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast
    // keeps the low 8 bits of each number.
    for (size_t i = 4; i < good.size(); ++i)
        bytes.push_back(static_cast<char>(rng()));
    return bytes;
}

// The word list cases aim at different checks. Dividing by 8 and multiplying by 4 halves the list
// but keeps its length a multiple of 4, 100 bytes giving 48, so it is the node count that no
// longer fits. One byte more breaks the multiple of 4 itself. In a zeroed list the count reads as
// 0, which the message repeats. The settings cut short lose their closing brace, and a layout of
// bare id lines can be read but holds no keys.
INSTANTIATE_TEST_SUITE_P(
    VantleAPI, DamagedMember,
    ::testing::Values(
        DamageCase{"empty word list", "wordlists/wordlist-master-ASCII.dawg",
                   [](const std::string&) { return std::string(); }, "is below 16"},
        DamageCase{"halved word list", "wordlists/wordlist-master-ASCII.dawg",
                   [](const std::string& g) { return g.substr(0, g.size() / 8 * 4); },
                   "does not hold the"},
        DamageCase{"word list of odd length", "wordlists/wordlist-master-ASCII.dawg",
                   [](const std::string& g) { return g + "x"; }, "not a multiple of 4"},
        DamageCase{"zeroed word list", "wordlists/wordlist-master-ASCII.dawg",
                   [](const std::string& g) { return std::string(g.size(), '\0'); },
                   "does not hold the 0 nodes"},
        DamageCase{"random word list", "wordlists/wordlist-master-ASCII.dawg", randomNodes,
                   "is damaged"},
        DamageCase{"settings cut short", "engine/settings.json.xxx",
                   [](const std::string& g) { return g.substr(0, g.size() - 1); },
                   "cannot be read: Line 1"},
        DamageCase{"settings nested too deep", "engine/settings.json.xxx",
                   [](const std::string&) { return "{\"grammar\": " + std::string(2000, '['); },
                   "nested deeper than 64 levels"},
        DamageCase{"empty settings", "engine/settings.json.xxx",
                   [](const std::string&) { return std::string(); }, "cannot be read"},
        DamageCase{"empty layout", "keyboards/keyboard-Android-QWERTY.txt.xxx",
                   [](const std::string&) { return std::string(); }, "cannot be read: No data"},
        DamageCase{"layout without keys", "keyboards/keyboard-Android-QWERTY.txt.xxx",
                   [](const std::string&) { return std::string("#id=0\n#id=1\n#id=4\n"); },
                   "yields no keys"}),
    [](const auto& info) { return caseName(info.param.what); });

// --- Points ----------------------------------------------------------------------

TEST(VantleAPI, ConvertsPointsBetweenThePlatformAndTheEngine) {
    TempDir dir;
    RecordingListener listener;
    VantleAPI api(listener);
    api.setResourceFile(writeFacadePack(dir, FacadePack{}).c_str(), "");
    api.loadResources();
    VantleAPIpImpl& i = api.implementation();
    // Taken before a platform size is set, so these points are in the engine's units and serve as
    // the reference later on. It also comes before the capture, which keeps any output of this
    // call out of the text compared below.
    std::map<VNUnicodeString, CGPoint> internal =
        api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);

    // Without a platform size points pass unchanged, with a warning each time.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(i.platformToInternal({100, 50}), (CGPoint{100, 50}));
    EXPECT_EQ(i.internalToPlatform({100, 50}), (CGPoint{100, 50}));
    std::string out = ::testing::internal::GetCapturedStdout();
    const std::string warning = "WARNING: no keyboard size set. You need to call "
                                "VantleAPI::setPlatformKeyboardSize(float width, float height)\n";
    EXPECT_EQ(out, warning + warning);

    // Against the internal 320 x 216 this keyboard is twice as wide and half as high. On the way
    // in x is halved and y doubled, so 100, 50 becomes 50, 100, and the way back restores it.
    api.setPlatformKeyboardSize(640, 108);
    EXPECT_EQ(i.platformToInternal({100, 50}), (CGPoint{50, 100}));
    EXPECT_EQ(i.internalToPlatform({50, 100}), (CGPoint{100, 50}));
    std::map<VNUnicodeString, CGPoint> platform =
        api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
    ASSERT_EQ(platform.size(), internal.size());
    for (const auto& [character, point] : internal) {
        EXPECT_NE(point, (CGPoint{-99, -99}));
        // Doubling and halving are exact in binary floating point, so the points can be compared
        // without a tolerance.
        EXPECT_EQ(platform.at(character), (CGPoint{point.x * 2, point.y / 2}))
            << character.utf8String();
    }
    auto keys = api.getPointToCharVectorMapForKeyboard(kVNKeyboardIDQWERTY);
    CGPoint w = platform.at("w");
    ASSERT_TRUE(keys.contains(w));
    EXPECT_EQ(keys.at(w).front(), VNUnicodeString("w"));
    // An offset of 10 and 4 on the platform is 5 and 8 inside the engine, and w is still the
    // nearest key.
    EXPECT_EQ(api.getNearestChar({w.x + 10, w.y + 4}, kVNKeyboardIDQWERTY, 0),
              VNUnicodeString("w"));
}

TEST(VantleAPI, TapsBeforeAPlatformSizeArriveUnconvertedWithAWarning) {
    TempDir dir;
    FacadeFixture f;
    f.api.setResourceFile(writeFacadePack(dir, FacadePack{}).c_str(), "");
    f.api.loadResources();
    f.host.reset("", 0);
    f.event([&] { f.api.startTypingSession(false); });
    // With no size set these are engine points, so sending them back unconverted still hits h and
    // i. The call comes before the capture, so that just the taps are counted.
    std::map<VNUnicodeString, CGPoint> keys =
        f.api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
    ::testing::internal::CaptureStdout();
    for (const char* c : {"h", "i"})
        f.event([&] { f.api.sendTap(keys.at(c).x, keys.at(c).y, 0, 0, ""); });
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(f.text(), "Hi");
    size_t warnings = 0;
    // Searching on from at + 1 moves past the hit just counted; from at itself it would be found
    // again without end.
    for (size_t at = out.find("WARNING: no keyboard size set."); at != std::string::npos;
         at = out.find("WARNING: no keyboard size set.", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 2u);
}

// --- Where the gestures go -------------------------------------------------------

TEST(VantleAPI, BackspaceWithoutVelocityDeletesOneLetterWithVelocityTheWord) {
    TempDir dir;
    std::string path = writeFacadePack(dir, FacadePack{});
    for (float velocity : {0.0f, 1.0f}) {
        // A new fixture per velocity, so both deletions start from the same typed Hel; the pack
        // file is written once and read by both.
        FacadeFixture f;
        f.load(path);
        f.tapLetters("hel");
        f.event([&] { f.api.backspace(velocity); });
        // Fast delete takes the whole word on a swipe; the back-and-forth
        // swipe (no velocity) one letter.
        EXPECT_EQ(f.text(), velocity == 0 ? "He" : "") << velocity;
        EXPECT_TRUE(f.consistent());
    }
}

TEST(VantleAPI, VerticalSwipesFollowTheInvertedSetting) {
    TempDir dir;
    std::string path = writeFacadePack(dir, FacadePack{});
    // The text after a corrected word and one vertical gesture.
    auto after = [&](bool inverted, bool next) {
        // A new engine per call, so the four results differ by the setting and the gesture alone.
        FacadeFixture f;
        f.load(path);
        f.api.implementation().getTypingController().setInvertedVerticalSwipe(inverted);
        f.typeWord("hellp");
        f.event([&] { next ? f.api.nextSuggestion(0) : f.api.previousSuggestion(0); });
        EXPECT_TRUE(f.consistent());
        return f.text();
    };
    const std::string down = after(false, true);
    const std::string up = after(false, false);
    // Without this check the two below could pass even if the gestures did nothing, as all four
    // texts would be equal.
    EXPECT_NE(down, up);
    // Inverting swaps the gestures: next then acts as previous does normally, and the other way
    // round.
    EXPECT_EQ(after(true, true), up);
    EXPECT_EQ(after(true, false), down);
}

} // namespace
} // namespace vantle::test
