#pragma once
// Short commands the containing app types into its own text field while
// the keyboard is active; the keyboard finds them at the end of the text
// before the cursor. A notification is the opening mark "(" + U+2009, the
// payload, and the closing mark U+200A + ")".

#include <optional>
#include <string>
#include <string_view>

namespace vantle {

inline constexpr std::string_view VANTLE_NOTIFICATION_OPEN = "(\xE2\x80\x89";
inline constexpr std::string_view VANTLE_NOTIFICATION_CLOSE = "\xE2\x80\x8A)";

inline constexpr const char* VANTLE_PAYLOAD_SPACEBAR_ON = "SPACEBAR_ON";
inline constexpr const char* VANTLE_PAYLOAD_SPACEBAR_OFF = "SPACEBAR_OFF";
inline constexpr const char* VANTLE_PAYLOAD_THEME_PREFIX = "VALID_THEME_CHANGE-";
inline constexpr const char* VANTLE_PAYLOAD_RESET = "*";

class VantleNotifications {
public:
    VantleNotifications() = delete;

    static std::string createNotificationWithPayload(std::string_view payload);
    // True when the text ends with the closing mark and holds an opening mark.
    static bool hasNotification(const std::optional<std::string>& text);
    // The payload of the first notification; an empty text (noted in the
    // crash reporter's breadcrumbs by lengths and positions only) when the
    // marks are missing or out of order. Raises NamedException
    // "NilNotification" for no text.
    static std::string getPayloadFromNotification(const std::optional<std::string>& text);
    static std::optional<std::string>
    stringByStrippingFirstNotificationFromString(const std::optional<std::string>& text);

    // The theme payload for a theme string ("VALID_THEME_CHANGE-" + theme).
    static std::string themePayload(std::string_view theme);

    // Acts on a payload as the keyboard does: the space-bar row, the
    // keyboard size, the theme or a reset, saved through the settings
    // manager. Any host field can type these characters, so only payloads
    // of exactly the expected form change anything; answers whether one did.
    static bool applyPayload(std::string_view payload);

    // A theme string is a name, a dark-tint flag 0 or 1 and two colours
    // "#" + 6 or 8 hex digits, separated by commas.
    static bool isWellFormedTheme(std::string_view theme);
};

} // namespace vantle
