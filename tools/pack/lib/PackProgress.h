#pragma once
// Progress of the pack build's steps on a terminal. A step that is over
// within a second shows nothing; a longer one shows its label, its share
// done when it knows one, and its elapsed time, refreshed in place on a
// terminal and as one line at the start and end elsewhere.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace vantle::pack {

class PackProgress {
public:
    // Writes to out (not owned); nothing when out is null.
    explicit PackProgress(std::FILE* out);
    ~PackProgress();
    PackProgress(const PackProgress&) = delete;
    PackProgress& operator=(const PackProgress&) = delete;

    // Starts a step; total is the amount of work when known (0 otherwise).
    void begin(const std::string& label, uint64_t total = 0);
    // Work done so far in the current step, out of its total.
    void advance(uint64_t done) { done_.store(done, std::memory_order_relaxed); }
    // The amount of work, once the step knows it.
    void setTotal(uint64_t total);
    // Ends the current step; returns its duration in seconds.
    double end();

    // Steps that run longer than this are shown.
    static constexpr std::chrono::milliseconds kShowAfter{1000};

private:
    void run();
    void paint(bool final);

    std::FILE* out_;
    bool terminal_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread painter_;
    bool stopping_ = false;
    bool active_ = false;
    bool shown_ = false;
    std::string label_;
    uint64_t total_ = 0;
    std::atomic<uint64_t> done_{0};
    std::chrono::steady_clock::time_point start_;
};

// A step that ends when the scope does.
class ProgressStep {
public:
    ProgressStep(PackProgress* progress, const std::string& label, uint64_t total = 0)
        : progress_(progress) {
        if (progress_) progress_->begin(label, total);
    }
    ~ProgressStep() {
        if (progress_) progress_->end();
    }
    void advance(uint64_t done) {
        if (progress_) progress_->advance(done);
    }
    void setTotal(uint64_t total) {
        if (progress_) progress_->setTotal(total);
    }
    ProgressStep(const ProgressStep&) = delete;
    ProgressStep& operator=(const ProgressStep&) = delete;

private:
    PackProgress* progress_;
};

} // namespace vantle::pack
