/*
 * Reads the animation clock, makes and copies basic animations, and keeps one mutex-guarded log of
 * added animations for the whole process; switching recording off keeps the records until clear.
 */
#include "CAAnimation.h"

#include <RunLoop.h>

#include <chrono>
#include <mutex>

namespace vantle {

double CACurrentMediaTime() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(
               vantle::RunLoop::main().clock().now().time_since_epoch())
        .count();
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CABasicAnimation>();
    animation->keyPath_ = std::move(keyPath);
    return animation;
}

std::shared_ptr<CAAnimation> CABasicAnimation::copy() const {
    return std::make_shared<CABasicAnimation>(*this);
}

namespace {
struct Log {
    std::mutex mutex;
    bool recording = false;
    std::vector<CAAnimationRecord> records;
};
Log& log() {
    static Log instance;
    return instance;
}
} // namespace

void CAAnimationLog::setRecording(bool on) {
    std::lock_guard lock(log().mutex);
    log().recording = on;
}

bool CAAnimationLog::isRecording() {
    std::lock_guard lock(log().mutex);
    return log().recording;
}

std::vector<CAAnimationRecord> CAAnimationLog::records() {
    std::lock_guard lock(log().mutex);
    // The copy is made under the lock, so later additions do not touch the caller's list.
    return log().records;
}

void CAAnimationLog::clear() {
    std::lock_guard lock(log().mutex);
    log().records.clear();
}

void CAAnimationLog::add(CAAnimationRecord record) {
    std::lock_guard lock(log().mutex);
    // Flag and list are used under one lock, so nothing is appended once setRecording(false) has
    // returned, until recording is on again.
    if (log().recording) log().records.push_back(std::move(record));
}

} // namespace vantle
