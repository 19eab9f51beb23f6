#pragma once
// Time as the rest of the system sees it. Scheduling uses a monotonic
// reading; calendar work uses wall time. Tests install a VirtualClock and
// move it by hand, so no test sleeps to wait for a timer.

#include <chrono>
#include <memory>
#include <mutex>

namespace vantle {

class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::steady_clock::time_point;
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual WallTime wallNow() const = 0;
    virtual bool isVirtual() const { return false; }

    // The process's clock: the system clock unless one was installed.
    static std::shared_ptr<Clock> current();
    static void setCurrent(std::shared_ptr<Clock> clock);
    static std::shared_ptr<Clock> system();
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
};

class VirtualClock final : public Clock {
public:
    // Starts at the given wall time (the epoch when none is given).
    explicit VirtualClock(WallTime start = WallTime{});

    TimePoint now() const override;
    WallTime wallNow() const override;
    bool isVirtual() const override { return true; }

    // Moves both readings forward; time never goes back.
    void advance(Duration by);
    void advanceTo(TimePoint when);
    // Sets the calendar reading without moving the monotonic one.
    void setWallTime(WallTime when);

private:
    mutable std::mutex mutex_;
    TimePoint now_{};
    WallTime wall_;
};

} // namespace vantle
