/*
 * Checks that FileCoordinator keeps a writer apart from others, lets readers share, and reports a
 * refused item without running the accessor. A peer process plays the other side: its output tells
 * when it holds the item, and closing its input lets it go on. The coordinate calls return an
 * error, so false means success.
 */
#include "FoundationTestSupport.h"

#include <FileCoordinator.h>
#include <FileSystem.h>
#include <Subprocess.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vantle {
namespace {

using FileCoordinatorTest = test::FoundationTest;

TEST_F(FileCoordinatorTest, TwoProcessesIncrementingOneFileEndAtTheSum) {
    std::filesystem::path file = home.write("counter", "0");
    // Both peers start before either is waited for, so their increments can overlap. From 0, twice
    // 200 gives 400; a lost update would end lower.
    test::Subprocess a(VANTLE_FOUNDATION_PEER, {"increment", file.string(), "200"});
    test::Subprocess b(VANTLE_FOUNDATION_PEER, {"increment", file.string(), "200"});
    a.closeInput();
    b.closeInput();
    ASSERT_EQ(a.wait(), 0);
    ASSERT_EQ(b.wait(), 0);
    EXPECT_EQ(test::readFile(file), "400");
}

TEST_F(FileCoordinatorTest, AReaderWaitsWhileAnotherProcessWrites) {
    std::filesystem::path file = home.write("item", "old");
    test::Subprocess writer(VANTLE_FOUNDATION_PEER, {"hold", file.string()});
    // Waiting for this line ensures that the writer has the item before the reader starts.
    ASSERT_EQ(writer.readLine(), "holding");

    std::atomic<bool> read{false};
    std::thread reader([&] {
        FileCoordinator coordinator;
        EXPECT_FALSE(
            coordinator.coordinateReading(file, FileCoordinator::ReadingWithoutChanges,
                                          [&](const std::filesystem::path&) { read = true; }));
    });
    // The reader cannot have got in while the writer holds the item; once
    // the writer lets go it must.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(read.load());
    // Must come before wait() and join(), since the writer holds on until then and the reader is
    // blocked behind it.
    writer.closeInput();
    EXPECT_EQ(writer.wait(), 0);
    reader.join();
    EXPECT_TRUE(read.load());
}

TEST_F(FileCoordinatorTest, ReadersShare) {
    std::filesystem::path file = home.write("item", "x");
    FileCoordinator outer, inner;
    bool innerRan = false;
    // The second read is nested in the first one's accessor. If readers excluded each other, it
    // could not finish while the outer one waits for it.
    EXPECT_FALSE(outer.coordinateReading(file, 0, [&](const std::filesystem::path&) {
        EXPECT_FALSE(inner.coordinateReading(
            file, 0, [&](const std::filesystem::path&) { innerRan = true; }));
    }));
    EXPECT_TRUE(innerRan);
}

TEST_F(FileCoordinatorTest, RefusedItemsNeverReachTheAccessor) {
    FileCoordinator coordinator;
    bool called = false;
    auto accessor = [&](const std::filesystem::path&) { called = true; };
    // Three kinds of refusal share one flag: a missing parent folder, an empty path, and a shared
    // folder the access level forbids, which gives EACCES.
    EXPECT_TRUE(coordinator.coordinateWriting(home / "no-such-folder" / "file", 0, accessor));
    EXPECT_TRUE(coordinator.coordinateReading({}, 0, accessor));
    AccessPolicy::setLevel(AccessLevel::NoSharedContainer);
    MaybeError error =
        coordinator.coordinateReading(paths::appGroupContainer("group.x") / "f", 0, accessor);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EACCES);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace vantle
