// Notification strings are read from whatever text stands before the
// cursor of any host field, and event records arrive as JSON text: none of
// it may crash the keyboard.

#include <CrashReporter.h>
#include <Json.h>
#include <VantleEventManager.h>
#include <VantleNotifications.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Discards what it is given, so reporting from the code under test costs nothing and leaves no
// state between inputs.
class QuietReporter final : public vantle::CrashReporter {
public:
    void leaveBreadcrumb(std::string_view) override {}
    void setCustomKey(std::string_view, std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initialiser of a function-local static runs once per process, so the reporter is
    // installed on the first input and shared by the rest.
    static const bool installed = [] {
        vantle::CrashReporter::setShared(std::make_shared<QuietReporter>());
        return true;
    }();
    (void)installed;
    using vantle::VantleNotifications;
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)VantleNotifications::hasNotification(text);
    std::string payload = VantleNotifications::getPayloadFromNotification(text);
    std::optional<std::string> stripped =
        VantleNotifications::stringByStrippingFirstNotificationFromString(text);
    // Stripping must yield a value even when the text holds no notification, and may never
    // lengthen it: 5 bytes out of a 4-byte input abort.
    if (!stripped || stripped->size() > text.size()) std::abort();
    // A payload read out of arbitrary text must survive being wrapped and read again unchanged.
    if (VantleNotifications::getPayloadFromNotification(
            VantleNotifications::createNotificationWithPayload(payload)) != payload)
        std::abort();
    (void)VantleNotifications::isWellFormedTheme(payload);

    std::optional<vantle::Value> record = vantle::json::parse(text);
    if (record) (void)vantle::json::serialize(*record);
    std::size_t split = text.find('|');
    // Cuts at the first bar: "a|b|c" is checked as "a" and "b|c", and text without a bar skips the
    // check.
    if (split != std::string::npos)
        (void)vantle::VantleEventManager::checkVNDate(std::string_view(text).substr(0, split),
                                                      std::string_view(text).substr(split + 1));
    return 0;
}
