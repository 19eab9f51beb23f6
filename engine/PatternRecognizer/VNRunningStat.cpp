/*
 * Keeps count, mean and the sum of squared deviations (M2_) up to date without rescanning the
 * window. push adds a value and lets popOldest undo the ones that no longer fit.
 */
#include "VNRunningStat.h"

#include "VNException.h"

void VNRunningStat::push(double v) {
    count_ += 1;
    double oldMean = mean_;
    mean_ = oldMean + (v - oldMean) / double(count_);
    M2_ += (v - oldMean) * (v - mean_);
    window_.push_back(v);
    while (window_.size() > windowSize_)
        popOldest();
}

void VNRunningStat::pop(double v) {
    if (count_ == 0)
        VN_THROW(PlainException, "Cannot pop a value from an empty running statistic.");
    // Removing the last value would divide by count_ - 1 = 0, so the state is reset instead.
    if (count_ == 1) {
        count_ = 0;
        mean_ = 0;
        M2_ = 0;
        return;
    }
    double oldMean = mean_;
    // From the values 2 and 4 (mean 3, M2_ 2), removing 2 gives mean (2 * 3 - 2) / 1 = 4 and M2_ 2
    // - (-1)(-2) = 0.
    mean_ = (double(count_) * oldMean - v) / double(count_ - 1);
    M2_ -= (v - oldMean) * (v - mean_);
    // Removing values one by one accumulates rounding; a variance can never
    // be negative, so whatever drifts below 0 is rounding.
    if (M2_ < 0) M2_ = 0;
    count_ -= 1;
}

void VNRunningStat::popOldest() {
    double oldest = window_.front();
    window_.pop_front();
    pop(oldest);
}

void VNRunningStat::clear() {
    count_ = 0;
    mean_ = 0;
    M2_ = 0;
    window_.clear();
}

void VNRunningStat::setWindowSize(uint64_t size) {
    windowSize_ = size;
    while (window_.size() > windowSize_)
        popOldest();
}

double VNRunningStat::meanSquare() const {
    if (count_ == 0) return 0;
    return M2_ / double(count_) + mean_ * mean_;
}
