/*
 * Keeps the forbidden texts and the captured log lines in one state behind a mutex, shared by the
 * log sink and the tests. The listener empties the lines and installs the sink when a test starts,
 * then searches the lines when it ends. Forbidden texts are not cleared between tests.
 */
#include "LogCapture.h"

#include <Log.h>

#include <gtest/gtest.h>

#include <mutex>

namespace vantle::test {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> forbidden;
    std::vector<std::string> lines;
};

State& state() {
    static State* s = new State; // outlives every thread that may still log at exit
    return *s;
}

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        {
            // Released before the logging calls below: the sink takes this same mutex, which a
            // thread must not lock twice.
            std::lock_guard lock(state().mutex);
            state().lines.clear();
        }
        setLogLevel(LogLevel::Debug);
        setLogSink([](LogLevel level, std::string_view category, std::string_view message) {
            std::lock_guard lock(state().mutex);
            state().lines.push_back(std::string(logLevelName(level)) + " " + std::string(category) +
                                    ": " + std::string(message));
        });
    }
    // GoogleTest sends end events to listeners in reverse order, so a failure added here counts
    // before the default printer gives the test's result.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // lines() returns a copy and lets go of the mutex, which leaksIn() then takes for itself.
        for (const std::string& line : LogCapture::lines())
            for (const std::string& leak : LogCapture::leaksIn(line))
                ADD_FAILURE() << "a log line holds the forbidden text \"" << leak << "\": " << line;
    }
};

} // namespace

bool LogCapture::installForEveryTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    return true;
}

void LogCapture::forbid(const std::string& text) {
    // An empty text is found in every string, so it would fail each test that logs a line.
    if (text.empty()) return;
    std::lock_guard lock(state().mutex);
    state().forbidden.push_back(text);
}

std::vector<std::string> LogCapture::lines() {
    std::lock_guard lock(state().mutex);
    return state().lines;
}

std::vector<std::string> LogCapture::leaksIn(const std::string& text) {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> found;
    for (const std::string& secret : state().forbidden)
        if (text.find(secret) != std::string::npos) found.push_back(secret);
    return found;
}

std::vector<std::string> LogCapture::leaksIn(const Error& error) {
    return leaksIn(error.domain + " " + error.description + " " + error.failureReason);
}

} // namespace vantle::test
