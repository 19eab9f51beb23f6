#include "VantleEventManager.h"

#include "VNAnalyticsManager.h"
#include "VantleExtensionSetupStatus.h"
#include "VantleFileManager.h"
#include "VantleSettingsManager.h"

#include <FileSystem.h>
#include <Json.h>
#include <Log.h>
#include <PropertyList.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <vector>

namespace vantle {

namespace {

constexpr const char* kAnalyticsAction = "Keyboard Event";

struct Stamp {
    long year = 0, month = 0, day = 0;
};

std::optional<Stamp> parseStamp(std::string_view text) {
    long parts[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t end = i < 2 ? text.find('_', start) : text.size();
        if (end == std::string_view::npos || end == start) return std::nullopt;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, parts[i]);
        if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
        start = end + 1;
    }
    return Stamp{parts[0], parts[1], parts[2]};
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// Codes whose value is the keyboard's own running total rather than an
// amount to add.
bool isRunningTotal(std::string_view code) {
    return code == "ET" || code == "WTM";
}

} // namespace

VantleEventManager::VantleEventManager() : clock_(Clock::current()) {}
VantleEventManager::VantleEventManager(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : Clock::current()) {}

const std::map<std::string, std::string, std::less<>>& VantleEventManager::eventConversion() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"SR", "com.vantle.event.swipedRight"},
        {"SL", "com.vantle.event.swipedLeft"},
        {"SU", "com.vantle.event.swipedUp"},
        {"SD", "com.vantle.event.swipedDown"},
        {"BB", "com.vantle.event.backspace"},
        {"WC", "com.vantle.event.wordsCorrected"},
        {"WT", "com.vantle.event.wordTyped"},
        {"AW", "com.vantle.event.addWords"},
        {"SB", "com.vantle.event.spacebar"},
        {"MSDU", "com.vantle.event.maxSequentialDaysUsage"},
        {"ET", "com.vantle.event.emojiTyped"},
        {"IFW", "com.vantle.event.fullyIncorrectWords"},
        {"WTM", "com.vantle.event.wordsTypedMinimal"},
    };
    return table;
}

void VantleEventManager::handleEvent(std::string_view json) {
    if (!VantleExtensionSetupStatus::extensionHasFullAccessFromExtension()) return;
    std::optional<Value> record = json::parse(json);
    if (!record || !record->isDictionary()) return;
    if (MaybeError error = writeToSharedStore(*record))
        log(LogLevel::Warning, "events", "usage counter not saved: " + error->description);
    sendToAnalytics(*record);
}

void VantleEventManager::generateWordsTypeMinimalEvent(std::uint64_t count) {
    handleEvent(JSONStringForEvent("WTM", "com.vantle.event.wordsTypedMinimal", count));
}

void VantleEventManager::generateEmojiTypedEvent(std::uint64_t count) {
    handleEvent(JSONStringForEvent("ET", "com.vantle.event.emojiTyped", count));
}

std::string VantleEventManager::JSONStringForEvent(std::string_view event, std::string_view message,
                                                   std::uint64_t count) {
    // Members in the order "event", "message", "value", which key order gives.
    return json::serialize(Value(
        Dictionary{{"event", event}, {"message", message}, {"value", std::to_string(count)}}));
}

MaybeError VantleEventManager::writeToSharedStore(const Value& record) const {
    const Value* code = record.find("event");
    if (!code || !code->isString()) return std::nullopt;
    auto entry = eventConversion().find(*code->string());
    if (entry == eventConversion().end()) return std::nullopt;
    const std::string& counterKey = entry->second;
    const Value* valueField = record.find("value");
    const std::int64_t v = valueField ? valueField->integerValue() : 0;

    MaybeError failure;
    MaybeError coordination = VantleFileManager::sharedInstance().readAndModifyFile(
        VANTLE_EVENTS_FILE, [&](const VantleFileManager::ReadWritePaths& paths) {
            Dictionary counters;
            Error readError;
            std::optional<std::string> bytes = fs::readFile(paths.readPath, &readError);
            if (!bytes && !fs::isNotFound(readError)) {
                // It is there but cannot be read (no permission, too large):
                // writing would wipe every counter in it just the same.
                failure = readError;
                return;
            }
            if (bytes && !bytes->empty()) {
                std::optional<Value> stored = plist::parse(*bytes, &readError);
                if (!stored || !stored->isDictionary()) {
                    // Rewriting a file that cannot be read would wipe every
                    // counter in it.
                    failure = Error{VANTLE_FILEMANAGER_ERROR_DOMAIN, 0,
                                    "usage-events file is damaged", paths.readPath.string()};
                    return;
                }
                counters = std::move(*stored->dictionary());
            }
            const Value* storedValue =
                counters.count(counterKey) ? &counters.at(counterKey) : nullptr;
            const std::int64_t s = storedValue ? storedValue->integerValue() : 0;
            std::int64_t updated = 0;
            if (v != 0) updated = isRunningTotal(*code->string()) ? v : saturatingAdd(v, s);
            counters.insert_or_assign(counterKey, Value(updated));
            failure = plist::writeFile(Value(std::move(counters)), paths.writePath, true);
        });
    return coordination ? coordination : failure;
}

void VantleEventManager::sendToAnalytics(const Value& record) const {
    const Value* code = record.find("event");
    const Value* message = record.find("message");
    const Value* value = record.find("value");
    VNAnalyticsManager::sendEvent(code ? code->stringValue() : std::string(), kAnalyticsAction,
                                  message ? message->stringValue() : std::string(),
                                  value ? value->integerValue() : 0);
}

std::optional<Dictionary> VantleEventManager::getEvents() {
    std::optional<Dictionary> events;
    VantleFileManager::sharedInstance().readFilename(
        VANTLE_EVENTS_FILE, [&](const std::optional<std::filesystem::path>& path) {
            if (!path) return;
            std::optional<Value> value = plist::readFile(*path);
            if (value && value->isDictionary()) events = std::move(*value->dictionary());
        });
    return events;
}

void VantleEventManager::triggerLastUsedEvent() {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    const std::string today = makeVNDateFromNSDate(clock_->wallNow());
    std::optional<Value> stored = settings.getSetting(VANTLE_EVENT_INTERNAL_LAST_USED);
    std::string last =
        stored && stored->isString() && !stored->string()->empty() ? *stored->string() : today;

    switch (checkVNDate(today, last)) {
    case 1: {
        std::int64_t run = settings.integerSetting(VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE);
        handleEvent(JSONStringForEvent("MSDU", VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE, 1));
        settings.saveSetting(VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE, Value(saturatingAdd(run, 1)));
        break;
    }
    case 0:
        handleEvent(JSONStringForEvent("MSDU", VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE, 0));
        settings.saveSetting(VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE, Value(0));
        break;
    default:
        break;
    }
    settings.saveSetting(VANTLE_EVENT_INTERNAL_LAST_USED, Value(today));
}

int VantleEventManager::checkVNDate(std::string_view today, std::string_view last) {
    std::optional<Stamp> t = parseStamp(today);
    std::optional<Stamp> l = parseStamp(last);
    if (!t || !l) return 0;
    if (t->year == l->year && t->month == l->month && t->day == l->day) return 2;
    if (t->year == l->year && t->month == l->month && t->day == l->day + 1) return 1;
    if (t->year == l->year + 1 && l->month == 12 && t->month == 1 && l->day == 31 && t->day == 1)
        return 1;
    if (t->year == l->year && t->month == l->month + 1 && t->day == 1) {
        int m = static_cast<int>(l->month);
        if (isMonthWith31Days(m) && l->day == 31) return 1;
        if (isMonthWith30Days(m) && l->day == 30) return 1;
        // February ends on the 28th or the 29th; both count.
        if ((isMonthWith28Days(m) && l->day == 28) || (isMonthWith29Days(m) && l->day == 29))
            return 1;
    }
    return 0;
}

std::string VantleEventManager::makeVNDateFromNSDate(Clock::WallTime date) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::to_string(local.tm_year + 1900L) + "_" + std::to_string(local.tm_mon + 1L) + "_" +
           std::to_string(static_cast<long>(local.tm_mday));
}

bool VantleEventManager::isMonthSet(std::initializer_list<int> set, int value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool VantleEventManager::isMonthWith31Days(int month) {
    return isMonthSet({1, 3, 5, 7, 8, 10, 12}, month);
}
bool VantleEventManager::isMonthWith30Days(int month) {
    return isMonthSet({4, 6, 9, 11}, month);
}
bool VantleEventManager::isMonthWith28Days(int month) {
    return isMonthSet({2}, month);
}
bool VantleEventManager::isMonthWith29Days(int month) {
    return isMonthSet({2}, month);
}

} // namespace vantle
