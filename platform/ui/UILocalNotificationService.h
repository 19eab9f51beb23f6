#pragma once
// Where the app's local notifications go. This system has no notification
// centre that shows them to the user, nor an app icon to carry a badge
// number: the standard service writes each notification to the app's log
// when it fires and keeps the icon badge number it sets on the application
// (UIApplication::applicationIconBadgeNumber), where nothing shows it.
// Tests install the recording service. Main thread only.

#include "UILocalNotification.h"

#include <RunLoop.h>

#include <memory>
#include <vector>

namespace vantle {

// The system's own notification sound.
inline constexpr const char* UILocalNotificationDefaultSoundName = "default";

class UILocalNotificationService {
public:
    virtual ~UILocalNotificationService() = default;

    // A notification without a fire date, or with one that has passed,
    // fires now.
    virtual void scheduleLocalNotification(const UILocalNotification& notification) = 0;

    // The process's service: the standard one until another is installed;
    // installing none brings the standard one back.
    static std::shared_ptr<UILocalNotificationService> shared();
    static void setShared(std::shared_ptr<UILocalNotificationService> service);
};

class UILoggingLocalNotificationService final : public UILocalNotificationService {
public:
    ~UILoggingLocalNotificationService() override;
    // One fired later waits on the main run loop's clock.
    void scheduleLocalNotification(const UILocalNotification& notification) override;

private:
    static void fire(const UILocalNotification& notification);
    std::vector<RunLoop::TaskHandle> pending_;
};

class UIRecordingLocalNotificationService final : public UILocalNotificationService {
public:
    void scheduleLocalNotification(const UILocalNotification& notification) override;
    const std::vector<UILocalNotification>& scheduled() const { return scheduled_; }

private:
    std::vector<UILocalNotification> scheduled_;
};

} // namespace vantle
