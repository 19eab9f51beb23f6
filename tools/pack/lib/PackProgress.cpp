/*
 * Paints a slow step's progress from a thread of its own, so the working thread only has to store
 * numbers. begin() opens a step, advance() updates an atomic count without locking, and end()
 * closes the step; the painter looks at that state about every 200 ms. The other step fields are
 * shared under mutex_, which paint() expects its caller to hold.
 */
#include "PackProgress.h"

#include <unistd.h>

#include <algorithm>

namespace vantle::pack {

using Clock = std::chrono::steady_clock;

PackProgress::PackProgress(std::FILE* out) : out_(out) {
    // With a null stream no painter starts, so shown_ stays false and end() never paints; steps
    // are still timed.
    if (!out_) return;
    terminal_ = isatty(fileno(out_)) != 0;
    painter_ = std::thread([this] { run(); });
}

PackProgress::~PackProgress() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The painter must be joined before the members it uses go; destroying a joinable std::thread
    // would end the program.
    if (painter_.joinable()) painter_.join();
}

void PackProgress::begin(const std::string& label, uint64_t total) {
    std::lock_guard lock(mutex_);
    label_ = label;
    total_ = total;
    done_.store(0, std::memory_order_relaxed);
    start_ = Clock::now();
    active_ = true;
    shown_ = false;
}

void PackProgress::setTotal(uint64_t total) {
    std::lock_guard lock(mutex_);
    total_ = total;
}

double PackProgress::end() {
    std::lock_guard lock(mutex_);
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    if (active_ && shown_) paint(true);
    active_ = false;
    return seconds;
}

void PackProgress::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(200));
        if (stopping_ || !active_ || Clock::now() - start_ < kShowAfter) continue;
        // Off a terminal, one line says the step is under way; the end says
        // how long it took.
        if (terminal_ || !shown_) paint(false);
        shown_ = true;
    }
}

void PackProgress::paint(bool final) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    std::string share;
    if (total_ > 0) {
        // advance() may run past the total, so the count is capped: 250 of 200 shows 100%, 50 of
        // 200 shows 25%.
        const uint64_t done =
            final ? total_ : std::min(done_.load(std::memory_order_relaxed), total_);
        share = " " + std::to_string(done * 100 / total_) + "%";
    }
    if (terminal_) {
        std::fprintf(out_, "\r\033[K%s%s (%.1f s)%s", label_.c_str(), share.c_str(), seconds,
                     final ? "\n" : "");
    } else if (final) {
        std::fprintf(out_, "%s: done in %.1f s\n", label_.c_str(), seconds);
    } else {
        std::fprintf(out_, "%s...\n", label_.c_str());
    }
    std::fflush(out_);
}

} // namespace vantle::pack
