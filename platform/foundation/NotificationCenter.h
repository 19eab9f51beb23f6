#pragma once
// In-process notifications: delivered synchronously on the posting thread,
// to observers in the order they registered. Observers are registered under
// an owner and removed by owner; an object removes its own registrations in
// its destructor.

#include "Value.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

struct Notification {
    std::string name;
    Value object;                 // what the notification is about
    Value userInfo;               // extra detail
    const void* sender = nullptr; // the posting object, when it matters who posted
    // userInfo entries that are program objects rather than property-list
    // values (a monitor, a controller), under their keys.
    std::map<std::string, std::any, std::less<>> userInfoObjects = {};
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every notification.
    void addObserver(const void* owner, std::string name, Observer observer);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, std::string_view name);

    // An observer removed while a notification is being delivered is not
    // called for it any more; one added meanwhile sees the next one.
    void post(const Notification& notification);
    void post(std::string name, Value object = {}, Value userInfo = {},
              const void* sender = nullptr);

    std::size_t observerCount() const;

private:
    struct Entry {
        const void* owner;
        std::string name;
        Observer observer;
        bool removed = false;
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace vantle
