/*
 * Compares the process list with facts the tests can establish for themselves: their own process,
 * and a child they start and stop. A last case points the list at a folder that does not exist,
 * which must give no list at all instead of an empty one.
 */
#include "FoundationTestSupport.h"

#include <ProcessList.h>
#include <Subprocess.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

namespace vantle {
namespace {

TEST(ProcessList, ListsThisProcessWithItsOwnerExecutableAndStartTime) {
    ProcProcessList list;
    std::optional<std::vector<ProcessRecord>> records = list.processes();
    ASSERT_TRUE(records);
    auto self = std::find_if(records->begin(), records->end(),
                             [](const ProcessRecord& r) { return r.pid == ::getpid(); });
    ASSERT_NE(self, records->end());
    EXPECT_EQ(self->uid, ::geteuid());
    EXPECT_EQ(self->executable, paths::currentExecutable());
    EXPECT_FALSE(self->shortName.empty());
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // Start times are wall-clock seconds since the epoch. One second of slack allows for rounding,
    // and the lower bound assumes that this test program started within the last hour.
    EXPECT_LE(self->startSeconds, now + 1);
    EXPECT_GT(self->startSeconds, now - 3600);
    EXPECT_TRUE(std::is_sorted(
        records->begin(), records->end(),
        [](const ProcessRecord& a, const ProcessRecord& b) { return a.pid < b.pid; }));
}

TEST(ProcessList, AChildAppearsWithTheSameAnswerEveryTime) {
    test::TempDir dir;
    test::Subprocess child(VANTLE_FOUNDATION_PEER, {"hold", (dir / "item").string()});
    // The line proves that the peer program is already running, so the lookups below see its
    // executable.
    ASSERT_EQ(child.readLine(), "holding");
    ProcProcessList list;
    std::optional<ProcessRecord> first = list.process(child.pid());
    std::optional<ProcessRecord> second = list.process(child.pid());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->startSeconds, second->startSeconds);
    EXPECT_EQ(first->executable, std::filesystem::path(VANTLE_FOUNDATION_PEER));
    child.closeInput();
    child.wait();
    // An exited child keeps its process entry until it is waited for, so the wait must come before
    // this check.
    EXPECT_FALSE(list.process(child.pid()));
}

TEST(ProcessList, UnreadableListIsNone) {
    EXPECT_FALSE(ProcProcessList("/nonexistent-proc").processes());
}

} // namespace
} // namespace vantle
