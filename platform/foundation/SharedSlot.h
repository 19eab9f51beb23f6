#pragma once
// A process-wide service that tests (or a deliverable's start-up) may
// replace: the standard one is made on first use, an installed one is used
// instead, and installing none brings the standard one back.

#include <functional>
#include <memory>
#include <mutex>

namespace vantle {

template <typename T> class SharedSlot {
public:
    explicit SharedSlot(std::function<std::shared_ptr<T>()> makeStandard)
        : makeStandard_(std::move(makeStandard)) {}

    std::shared_ptr<T> get() {
        std::lock_guard lock(mutex_);
        if (!value_) value_ = makeStandard_();
        return value_;
    }

    void set(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    std::mutex mutex_;
    std::function<std::shared_ptr<T>()> makeStandard_;
    std::shared_ptr<T> value_;
};

} // namespace vantle
