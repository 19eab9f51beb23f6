/*
 * Holds the process's notification service and two implementations. The logging one fires a due
 * notification at once and leaves a later one as a task on the main run loop, keeping its handle;
 * the recording one just stores what it is given. A mutex guards the choice of service, not the
 * work inside it.
 */
#include "UILocalNotificationService.h"

#include "UIApplication.h"
#include "UISeconds.h"

#include <Clock.h>
#include <Log.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

namespace vantle {

namespace {

struct Shared {
    std::mutex mutex;
    std::shared_ptr<UILocalNotificationService> service;
};

Shared& shared() {
    static Shared s;
    return s;
}

double wallSecondsNow() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(Clock::current()->wallNow().time_since_epoch())
        .count();
}

} // namespace

std::shared_ptr<UILocalNotificationService> UILocalNotificationService::shared() {
    // Qualified because the plain name would find this static member function instead of the
    // helper.
    Shared& s = vantle::shared();
    std::lock_guard lock(s.mutex);
    // Created on first use, and again after setShared(nullptr).
    if (!s.service) s.service = std::make_shared<UILoggingLocalNotificationService>();
    return s.service;
}

void UILocalNotificationService::setShared(std::shared_ptr<UILocalNotificationService> service) {
    Shared& s = vantle::shared();
    std::lock_guard lock(s.mutex);
    s.service = std::move(service);
}

UILoggingLocalNotificationService::~UILoggingLocalNotificationService() {
    // Waiting notifications die with the service, so once its last owner lets go they never fire.
    for (auto& task : pending_)
        task.cancel();
}

void UILoggingLocalNotificationService::scheduleLocalNotification(
    const UILocalNotification& notification) {
    // The date becomes a delay once, at scheduling: a fire date of 1000.5 at time 1000 waits half
    // a second.
    const double wait = notification.fireDate ? *notification.fireDate - wallSecondsNow() : 0;
    if (wait <= 0) {
        fire(notification);
        return;
    }
    // Drops handles of tasks that are no longer active, so the list does not grow with each
    // notification ever scheduled.
    std::erase_if(pending_, [](const RunLoop::TaskHandle& task) { return !task.isActive(); });
    // The task holds its own copy, as the caller's notification may be gone by then.
    pending_.push_back(RunLoop::main().postAfter(durationFromSeconds(wait),
                                                 [notification] { fire(notification); }));
}

void UILoggingLocalNotificationService::fire(const UILocalNotification& notification) {
    log(LogLevel::Info, "notifications",
        "local notification \"" + notification.alertBody + "\" (action \"" +
            notification.alertAction + "\", sound \"" + notification.soundName + "\", icon badge " +
            std::to_string(notification.applicationIconBadgeNumber) + ")");
    // Set on every firing, so a notification that leaves the number at its default of 0 resets the
    // badge to 0.
    UIApplication::sharedApplication().setApplicationIconBadgeNumber(
        notification.applicationIconBadgeNumber);
}

void UIRecordingLocalNotificationService::scheduleLocalNotification(
    const UILocalNotification& notification) {
    scheduled_.push_back(notification);
}

} // namespace vantle
