#pragma once
// Usage counters: the keyboard's usage events become counters in the shared
// usage-events file (which the containing app reads for its badges) and
// usage-analytics events.

#include <Clock.h>
#include <Error.h>
#include <Value.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

class VantleEventManager {
public:
    // Day tracking reads the calendar from the clock (the process's clock
    // unless one is given).
    VantleEventManager();
    explicit VantleEventManager(std::shared_ptr<Clock> clock);

    // Event code -> counter key.
    static const std::map<std::string, std::string, std::less<>>& eventConversion();

    // A JSON event record {"event", "message", "value"}; dropped without
    // full access or when it does not parse as an object.
    void handleEvent(std::string_view json);
    void generateWordsTypeMinimalEvent(std::uint64_t count);
    void generateEmojiTypedEvent(std::uint64_t count);
    void triggerLastUsedEvent();

    static std::string JSONStringForEvent(std::string_view event, std::string_view message,
                                          std::uint64_t count);

    // Counts the record into the events file. Most records carry an amount
    // to add; the keyboard's emoji and minimal-words counts are running
    // totals and replace the stored number. A value of 0 resets a counter.
    MaybeError writeToSharedStore(const Value& record) const;
    void sendToAnalytics(const Value& record) const;

    // The counters, for the badges; none when the file is missing or unreadable.
    static std::optional<Dictionary> getEvents();

    // 2 the same day, 1 the next day, 0 anything else.
    static int checkVNDate(std::string_view today, std::string_view last);
    static std::string makeVNDateFromNSDate(Clock::WallTime date);
    static bool isMonthWith31Days(int month);
    static bool isMonthWith30Days(int month);
    static bool isMonthWith28Days(int month);
    static bool isMonthWith29Days(int month);
    static bool isMonthSet(std::initializer_list<int> set, int value);

private:
    std::shared_ptr<Clock> clock_;
};

} // namespace vantle
