// The keyboard's height table, size strings, keyboard ids by field and the
// key font: pure rules of the main controller, read against the settings.

#include "KeyboardUITestSupport.h"

#include <Error.h>

namespace vantle::test {
namespace {

struct HeightCase {
    UIUserInterfaceIdiom idiom;
    double width;
    const char* size; // stored "com.vantle.setting.keyboardSize"
    double height;
};

class HeightTableTest : public KeyboardUITest,
                        public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTableTest, HeightForWidthBySizeAndDevice) {
    const HeightCase& c = GetParam();
    UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
    settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(c.size));
    EXPECT_EQ(VantleViewController::getKeyboardHeightForWidth(c.width), c.height);
}

constexpr auto Phone = UIUserInterfaceIdiom::Phone;
constexpr auto Pad = UIUserInterfaceIdiom::Pad;
constexpr auto Other = UIUserInterfaceIdiom::Unspecified;
constexpr const char* L = "VNKeyboardSize_LARGE";
constexpr const char* S = "VNKeyboardSize_SMALL";
constexpr const char* O = "VNKeyboardSize_ORIGINAL";

INSTANTIATE_TEST_SUITE_P(
    Table, HeightTableTest,
    ::testing::Values(HeightCase{Pad, 1024, O, 352}, HeightCase{Pad, 1024, L, 440},
                      HeightCase{Pad, 769, S, 264}, HeightCase{Pad, 768, L, 330},
                      HeightCase{Pad, 768, O, 264}, HeightCase{Pad, 768, S, 198},
                      HeightCase{Phone, 736, L, 185}, HeightCase{Phone, 736, S, 140},
                      HeightCase{Phone, 667, L, 180}, HeightCase{Phone, 667, O, 162},
                      HeightCase{Phone, 568, L, 216}, HeightCase{Phone, 480, L, 196},
                      HeightCase{Phone, 414, L, 286}, HeightCase{Phone, 414, S, 200},
                      HeightCase{Phone, 414, O, 226}, HeightCase{Phone, 375, L, 260},
                      HeightCase{Phone, 375, S, 180}, HeightCase{Phone, 375, O, 216},
                      HeightCase{Phone, 374, S, 162}, HeightCase{Phone, 320, L, 270},
                      HeightCase{Phone, 320, O, 216}, HeightCase{Other, 1024, L, 216},
                      // A size this keyboard does not know counts as the original.
                      HeightCase{Phone, 375, "VNKeyboardSize_HUGE", 216},
                      HeightCase{Phone, 414, "", 226}));

using KeyboardRulesTest = KeyboardUITest;

TEST_F(KeyboardRulesTest, AWidthOfZeroIsReportedAndStillLooksTheTableUp) {
    settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(VANTLE_KEYBOARD_SIZE_LARGE));
    EXPECT_EQ(VantleViewController::getKeyboardHeightForWidth(0), 270);
    EXPECT_EQ(reporter->customKeys().at("WidthForKeyboardHeight"), "0");
    ASSERT_FALSE(reporter->breadcrumbs().empty());
    EXPECT_NE(reporter->breadcrumbs().back().find(" width for keyboard is 0: ("),
              std::string::npos);
}

TEST_F(KeyboardRulesTest, SizeStringsAndAnUnknownStoredSize) {
    EXPECT_EQ(VantleViewController::getVNKeyboardSizeFromSettingString("VNKeyboardSize_SMALL"), 2);
    EXPECT_EQ(VantleViewController::getVNKeyboardSizeFromSettingString("VNKeyboardSize_LARGE"), 0);
    EXPECT_EQ(VantleViewController::getVNKeyboardSizeFromSettingString("VNKeyboardSize_ORIGINAL"), 1);
    try {
        VantleViewController::getVNKeyboardSizeFromSettingString("small");
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "InvalidKeyboardHeightString");
        EXPECT_EQ(e.reason(), "<small>");
    }

    // The keyboard still starts on a size it does not know, at the original size.
    settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value("VNKeyboardSize_HUGE"));
    VantleViewController& keyboard = start();
    EXPECT_EQ(keyboard.keyboardSizeVN(), 1);
    EXPECT_EQ(keyboard.obtainKeyboardFrame(), CGRectMake(0, 0, 375, 216));
}

TEST_F(KeyboardRulesTest, KeyboardIdsByTheFieldsKeyboardType) {
    // Types −1 to 11; a host may pass any number.
    const std::vector<int> expected = {1, 1, 1, 2, 4, 6, 6, 1, 4, 6, 4, 1, 1};
    for (int type = -1; type <= 11; ++type)
        EXPECT_EQ(VantleViewController::keyboardIDForKeyboardType(type, 0),
                  expected[static_cast<std::size_t>(type + 1)])
            << "type " << type;
    EXPECT_EQ(VantleViewController::keyboardIDForKeyboardType(-7, 0), 1);
    EXPECT_EQ(VantleViewController::keyboardIDForKeyboardType(1 << 20, 0), 1);
    // No auto-correction: the address and e-mail letters, whatever the type.
    EXPECT_EQ(VantleViewController::keyboardIDForKeyboardType(2, 1), 4);
    EXPECT_EQ(VantleViewController::keyboardIDForKeyboardType(0, 2), 1);
}

TEST_F(KeyboardRulesTest, TheKeyFontFollowsDeviceSizeAndOrientation) {
    struct Case {
        UIUserInterfaceIdiom idiom;
        const char* size;
        bool landscape;
        double points;
    };
    const Case cases[] = {
        {Phone, O, false, 24},   {Phone, L, false, 28.8},       {Phone, S, false, 20.4},
        {Phone, O, true, 21.6},  {Phone, S, true, 20.4 * 0.9}, {Pad, O, false, 36},
        {Pad, S, false, 36},     {Pad, L, true, 43.2},
    };
    for (const Case& c : cases) {
        UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
        settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(c.size));
        client->landscape = c.landscape;
        VantleViewController& keyboard = start();
        EXPECT_NEAR(keyboard.getKeypadFont().pointSize(), c.points, 1e-9)
            << c.size << (c.landscape ? " landscape" : "") << (c.idiom == Pad ? " pad" : "");
        keyboard.teardown();
    }
}

} // namespace
} // namespace vantle::test
