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

class VantleTheme {
public:
    // The key images a theme carries, by index.
    static constexpr std::size_t kImageCount = 22;

    // Never fails: a string of fewer than four fields gives the default theme.
    static std::shared_ptr<VantleTheme> themeWithString(std::string_view themeString);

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
    // Empty slots until a theme's images are loaded.
    const std::array<std::shared_ptr<UIImage>, kImageCount>& images() const { return images_; }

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
