#pragma once
// The keyboard's colours and key font, read from a theme string:
// "name,type,#AARRGGBB,#AARRGGBB" (type 0 dark, 1 light; the two colours
// are the background's top and bottom).

#include <UIColor.h>
#include <UIFont.h>
#include <UIImage.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

inline constexpr const char* VantleThemeDidChangeNotification = "VantleThemeDidChangeNotification";

enum VantleThemeType : int { VantleThemeType_DARK = 0, VantleThemeType_LIGHT = 1 };

// The key images a theme carries, in the theme's order. A light theme takes
// "<name>.png" from the bundle, a dark one "<name>_white.png". The done key
// has no image of its own: its title shows.
enum VantleThemeImage : std::size_t {
    VantleThemeImage_SHIFT_OFF = 0,
    VantleThemeImage_123,
    VantleThemeImage_PREVIOUS,
    VantleThemeImage_NEXT,
    VantleThemeImage_BACKSPACE,
    VantleThemeImage_ENTER,
    VantleThemeImage_EMOJI_SMILEY,
    VantleThemeImage_GO,
    VantleThemeImage_SEARCH,
    VantleThemeImage_123_GLOBE,
    VantleThemeImage_LETTERS,
    VantleThemeImage_SYMBOLS_KEYBOARD,
    VantleThemeImage_NUMPAD_PERIOD,
    VantleThemeImage_NUMPAD_SPACE,
    VantleThemeImage_SHIFT_ON,
    VantleThemeImage_RECENT,
    VantleThemeImage_PEOPLE,
    VantleThemeImage_NATURE,
    VantleThemeImage_OBJECTS,
    VantleThemeImage_PLACES,
    VantleThemeImage_SYMBOLS,
    VantleThemeImage_BACK_TO_LETTERS,
};

class VantleTheme {
public:
    // The key images a theme carries, by index.
    static constexpr std::size_t kImageCount = 22;

    // Never fails: a string of fewer than four fields gives the default theme.
    static std::shared_ptr<VantleTheme> themeWithString(std::string_view themeString);
    // The same, but the theme last built this way is kept and handed out
    // again for the same string: every view that follows a theme change
    // builds the theme from the notice's string, and they share one.
    // Main thread only.
    static std::shared_ptr<VantleTheme> sharedThemeWithString(std::string_view themeString);

    int currentThemeType() const { return type_; }
    const std::string& themeName() const { return name_; }
    const std::string& themeString() const { return string_; }
    // One or two colours, top to bottom; the last one also colours the
    // key pad's trace, messages and touch tracks.
    const std::vector<UIColor>& backgroundColorArray() const { return background_; }
    const UIColor& homeRowColour() const { return homeRow_; }
    const UIColor& spacebarColour() const { return spacebar_; }
    const UIColor& buttonColour() const { return button_; }
    const UIColor& buttonShadowColour() const { return buttonShadow_; }
    const UIColor& fontColour() const { return font_; }
    const UIColor& selectedFontColour() const { return selectedFont_; }
    const UIColor& keyPopColour() const { return keyPop_; }
    const UIFont& fontKeyboardNormal() const { return keyboardFont_; }
    // A slot is empty when the bundle lacks that picture.
    const std::array<std::shared_ptr<UIImage>, kImageCount>& images() const { return images_; }
    const std::shared_ptr<UIImage>& image(VantleThemeImage which) const { return images_[which]; }
    // The picture names, without the type's suffix, in the order above.
    static const std::array<const char*, kImageCount>& imageNames();

private:
    VantleTheme();

    int type_ = VantleThemeType_DARK;
    std::string name_;
    std::string string_;
    std::vector<UIColor> background_;
    UIColor homeRow_;
    UIColor spacebar_;
    UIColor button_;
    UIColor buttonShadow_;
    UIColor font_;
    UIColor selectedFont_;
    UIColor keyPop_;
    UIFont keyboardFont_;
    std::array<std::shared_ptr<UIImage>, kImageCount> images_;
};

} // namespace vantle
