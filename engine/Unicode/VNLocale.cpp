/*
 * Keeps one language tag for the whole process under a mutex and reads the wall clock. After one
 * setLang the tag is fixed until resetLang, which also restores "en-US".
 */
#include "VNLocale.h"

#include <sys/time.h>

#include "VNException.h"

std::mutex VNLocale::mutex_;
std::string VNLocale::tag_ = "en-US";
bool VNLocale::isSet_ = false;

void VNLocale::setLang(const std::string& tag) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is tested, not the tag, so a second call throws even with the same tag.
        if (!isSet_) {
            tag_ = tag;
            isSet_ = true;
            return;
        }
    }
    VN_THROW(PlainException, "Cannot change the language after setting it.");
}

void VNLocale::resetLang() {
    std::lock_guard<std::mutex> lock(mutex_);
    isSet_ = false;
    tag_ = "en-US";
}

std::string VNLocale::lang() {
    // Copied under the lock: a tag written by another thread must never be
    // read half-way through.
    std::lock_guard<std::mutex> lock(mutex_);
    return tag_;
}

double vn_get_time() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) * 1000.0 / 1e9;
}
