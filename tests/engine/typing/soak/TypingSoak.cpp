// The random driver over many more seeds than the suite holds. Off unless
// VANTLE_SOAK_SEEDS is set (./vantle test sets it):
//   VANTLE_SOAK_SEEDS   how many seeds (unset or 0: the test is skipped)
//   VANTLE_SOAK_FIRST   the first seed (default 100000, clear of the suite's)
//   VANTLE_SOAK_EVENTS  events per run (default 10000)
//   VANTLE_SOAK_JOBS    seeds run at once (default: the processors, at most 8)
// Every seed runs both driver set-ups under both echo modes, in a process of
// its own: process-wide state (the user-word graph, the language tag) then
// starts fresh for each seed, as it does for the suite's seeds, so a failing
// seed fails again when run alone. A failure names the seed, the run and the
// event index, also when the run crashed.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TypingGestures.h"

namespace {

using vantle::test::RandomRun;
using vantle::test::SimulatedHost;

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) {
        ADD_FAILURE() << name << " is not a non-negative number: " << text;
        return fallback;
    }
    return value;
}

std::vector<RandomRun> runsFor(uint32_t seed, int events) {
    std::vector<RandomRun> runs;
    for (auto scenario : {RandomRun::Scenario::HostEvents, RandomRun::Scenario::Gestures})
        for (auto echo : {SimulatedHost::Echo::Immediate, SimulatedHost::Echo::AfterEvent}) {
            RandomRun run;
            run.scenario = scenario;
            run.seed = seed;
            run.echo = echo;
            run.events = events;
            if (scenario == RandomRun::Scenario::Gestures)
                run.rulesPath = std::string(VANTLE_TEST_FIXTURES) + "/grammar/en-US.json";
            runs.push_back(run);
        }
    return runs;
}

std::string describe(const RandomRun& run) {
    std::string what = run.scenario == RandomRun::Scenario::HostEvents ? "host events" : "gestures";
    what += run.echo == SimulatedHost::Echo::Immediate ? ", immediate echo" : ", echo after event";
    return what;
}

// What a worker leaves for the parent: which of its runs it was in, the
// index of the event it was at, and the oracle's report when one failed.
struct Slot {
    pid_t pid;
    uint32_t seed;
    int run;
    int event;
    char report[16384];
};

[[noreturn]] void work(Slot& slot, int events) {
    // A seed takes well under a second; one that hangs is stopped and
    // reported with the event it hung at.
    alarm(static_cast<unsigned>(60 + events / 100));
    std::vector<RandomRun> runs = runsFor(slot.seed, events);
    for (size_t i = 0; i < runs.size(); ++i) {
        slot.run = static_cast<int>(i);
        slot.event = -1;
        ::testing::AssertionResult result = vantle::test::runRandom(runs[i], &slot.event);
        if (!result) {
            std::snprintf(slot.report, sizeof slot.report, "%s", result.message());
            std::_Exit(1);
        }
    }
    std::_Exit(0);
}

std::string failureOf(const Slot& slot, int status, int events) {
    std::string where = "seed " + std::to_string(slot.seed);
    if (slot.run >= 0)
        where += " (" + describe(runsFor(slot.seed, events)[static_cast<size_t>(slot.run)]) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && slot.report[0] != '\0')
        return where + ": " + slot.report;
    std::string how = WIFSIGNALED(status) ? std::string("died of ") + strsignal(WTERMSIG(status))
                                          : "exited with " + std::to_string(WEXITSTATUS(status));
    return where + " " + how + " at event " + std::to_string(slot.event);
}

TEST(TypingSoak, NewSeedsKeepTheOracle) {
    const long seeds = setting("VANTLE_SOAK_SEEDS", 0);
    if (seeds == 0) GTEST_SKIP() << "set VANTLE_SOAK_SEEDS to soak";
    const long first = setting("VANTLE_SOAK_FIRST", 100000);
    const int events = static_cast<int>(setting("VANTLE_SOAK_EVENTS", 10000));
    const long processors = std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));
    const int jobs = static_cast<int>(
        std::clamp(setting("VANTLE_SOAK_JOBS", std::min(processors, 8L)), 1L, 64L));
    const int runsPerSeed = static_cast<int>(runsFor(0, events).size());

    void* shared = mmap(nullptr, sizeof(Slot) * static_cast<size_t>(jobs), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Slot* slots = static_cast<Slot*>(shared);
    std::map<pid_t, int> busy;
    std::vector<std::string> failures;
    const auto started = std::chrono::steady_clock::now();

    long next = 0;
    // Enough failures to see a pattern; past that, the rest is noise.
    constexpr size_t kMaxFailures = 10;
    while ((next < seeds && failures.size() < kMaxFailures) || !busy.empty()) {
        while (next < seeds && failures.size() < kMaxFailures &&
               busy.size() < static_cast<size_t>(jobs)) {
            int free = 0;
            while (std::any_of(busy.begin(), busy.end(),
                               [&](const auto& entry) { return entry.second == free; }))
                ++free;
            Slot& slot = slots[free];
            std::memset(&slot, 0, sizeof slot);
            slot.seed = static_cast<uint32_t>(first + next++);
            slot.run = -1;
            slot.event = -1;
            std::fflush(stdout);
            std::fflush(stderr);
            pid_t pid = fork();
            ASSERT_GE(pid, 0) << "fork: " << std::strerror(errno);
            if (pid == 0) work(slot, events);
            slot.pid = pid;
            busy[pid] = free;
        }
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        ASSERT_GT(done, 0) << "waitpid: " << std::strerror(errno);
        auto found = busy.find(done);
        if (found == busy.end()) continue;
        const Slot& slot = slots[found->second];
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failures.push_back(failureOf(slot, status, events));
        busy.erase(found);
    }
    munmap(shared, sizeof(Slot) * static_cast<size_t>(jobs));

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: seeds %ld..%ld, %d runs of %d events each, %d at a time: %.1f s\n", first,
                first + next - 1, runsPerSeed, events, jobs, seconds);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

} // namespace
