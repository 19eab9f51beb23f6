#include "VantleNotifications.h"

#include "VantleSettingsManager.h"

#include <CrashReporter.h>
#include <Error.h>

#include <vector>

namespace vantle {

namespace {

std::string rangeText(std::size_t position, std::size_t length) {
    if (position == std::string::npos) return "{not found}";
    return "{" + std::to_string(position) + ", " + std::to_string(length) + "}";
}

bool isHexColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (char c : text.substr(1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                           : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

} // namespace

std::string VantleNotifications::createNotificationWithPayload(std::string_view payload) {
    std::string text;
    text.reserve(VANTLE_NOTIFICATION_OPEN.size() + payload.size() +
                 VANTLE_NOTIFICATION_CLOSE.size());
    text.append(VANTLE_NOTIFICATION_OPEN).append(payload).append(VANTLE_NOTIFICATION_CLOSE);
    return text;
}

bool VantleNotifications::hasNotification(const std::optional<std::string>& text) {
    if (!text) return false;
    return text->ends_with(VANTLE_NOTIFICATION_CLOSE) &&
           text->find(VANTLE_NOTIFICATION_OPEN) != std::string::npos;
}

std::string
VantleNotifications::getPayloadFromNotification(const std::optional<std::string>& text) {
    if (!text) throw NamedException("NilNotification", "nil");
    std::size_t open = text->find(VANTLE_NOTIFICATION_OPEN);
    std::size_t close = text->find(VANTLE_NOTIFICATION_CLOSE);
    if (open == std::string::npos || close == std::string::npos ||
        open + VANTLE_NOTIFICATION_OPEN.size() > close) {
        // The text is the host field's content, typed by the user: the
        // breadcrumb tells its length and where the marks were, not what it says.
        CrashReporter::shared()->leaveBreadcrumb(
            "InvalidNotification: <" + std::to_string(text->size()) + " bytes>, " +
            rangeText(open, VANTLE_NOTIFICATION_OPEN.size()) + " " +
            rangeText(close, VANTLE_NOTIFICATION_CLOSE.size()));
        return {};
    }
    std::size_t start = open + VANTLE_NOTIFICATION_OPEN.size();
    return text->substr(start, close - start);
}

std::optional<std::string> VantleNotifications::stringByStrippingFirstNotificationFromString(
    const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::size_t open = text->find(VANTLE_NOTIFICATION_OPEN);
    if (open == std::string::npos) return text;
    // The closing mark that ends this notification is the first one after
    // its opening mark; a stray closing mark before it is ordinary text.
    std::size_t close =
        text->find(VANTLE_NOTIFICATION_CLOSE, open + VANTLE_NOTIFICATION_OPEN.size());
    std::string result = text->substr(0, open);
    if (close != std::string::npos)
        result += text->substr(close + VANTLE_NOTIFICATION_CLOSE.size());
    return result;
}

std::string VantleNotifications::themePayload(std::string_view theme) {
    return std::string(VANTLE_PAYLOAD_THEME_PREFIX) + std::string(theme);
}

bool VantleNotifications::isWellFormedTheme(std::string_view theme) {
    std::vector<std::string_view> parts = splitAtCommas(theme);
    if (parts.size() != 4 || parts[0].empty()) return false;
    for (char c : parts[0])
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return (parts[1] == "0" || parts[1] == "1") && isHexColour(parts[2]) && isHexColour(parts[3]);
}

bool VantleNotifications::applyPayload(std::string_view payload) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    if (payload == VANTLE_PAYLOAD_SPACEBAR_ON || payload == VANTLE_PAYLOAD_SPACEBAR_OFF) {
        return !settings.saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW,
                                     Value(payload == VANTLE_PAYLOAD_SPACEBAR_ON));
    }
    if (payload == VANTLE_KEYBOARD_SIZE_LARGE || payload == VANTLE_KEYBOARD_SIZE_ORIGINAL ||
        payload == VANTLE_KEYBOARD_SIZE_SMALL) {
        return !settings.saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(payload));
    }
    if (payload.starts_with(VANTLE_PAYLOAD_THEME_PREFIX)) {
        std::string_view theme =
            payload.substr(std::string_view(VANTLE_PAYLOAD_THEME_PREFIX).size());
        if (!isWellFormedTheme(theme)) return false;
        return !settings.saveSetting(VANTLE_SETTINGS_THEME, Value(theme));
    }
    if (payload == VANTLE_PAYLOAD_RESET) {
        MaybeError error = settings.saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(false));
        settings.loadSettings();
        return !error;
    }
    return false;
}

} // namespace vantle
