#pragma once
// Mean and variance over a sliding window of the most recent values
// (Welford's update, undone value by value as old values leave the window).

#include <cstdint>
#include <deque>

class VNRunningStat {
public:
    explicit VNRunningStat(uint64_t windowSize = 100) : windowSize_(windowSize) {}

    // Adds v; the oldest value leaves once the window holds more than its size.
    void push(double v);
    // Removes one value v from the statistic (not from the window); raises on
    // an empty statistic.
    void pop(double v);
    void clear();

    // Sets the window size, dropping the oldest values while there are more.
    void setWindowSize(uint64_t size);
    uint64_t windowSize() const { return windowSize_; }

    uint64_t count() const { return count_; }
    double mean() const { return mean_; }
    // Sample variance; 0 with fewer than two values.
    double variance() const { return count_ > 1 ? M2_ / double(count_ - 1) : 0.0; }
    // Mean of the squared values, the spread around 0 rather than the mean.
    double meanSquare() const;
    const std::deque<double>& window() const { return window_; }

private:
    void popOldest();

    uint64_t count_ = 0;
    double mean_ = 0;
    double M2_ = 0;
    std::deque<double> window_;
    uint64_t windowSize_;
};
