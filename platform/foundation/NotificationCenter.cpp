/*
 * Holds callbacks in a shared list and delivers in two steps: post copies the matching entries
 * under the lock, then calls them one by one without it. A callback can therefore add or remove
 * observers, or post again, without deadlocking on mutex_. The removed flag in the shared entry
 * connects the steps.
 */
#include "NotificationCenter.h"

#include <algorithm>

namespace vantle {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, std::string name, Observer observer) {
    if (!observer) return;
    auto entry = std::make_shared<Entry>(Entry{owner, std::move(name), std::move(observer)});
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner != owner) return false;
        // Erasing drops only the list's reference; a delivery under way may still hold the entry
        // and learns of the removal from this flag.
        e->removed = true;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* owner, std::string_view name) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner != owner || e->name != name) return false;
        e->removed = true;
        return true;
    });
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e->name.empty() || e->name == notification.name) targets.push_back(e);
    }
    for (const auto& e : targets) {
        bool removed;
        {
            std::lock_guard lock(mutex_);
            // Read afresh before each call, because an earlier callback may have removed a later
            // target.
            removed = e->removed;
        }
        if (!removed) e->observer(notification);
    }
}

void NotificationCenter::post(std::string name, Value object, Value userInfo, const void* sender) {
    post(Notification{std::move(name), std::move(object), std::move(userInfo), sender});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace vantle
