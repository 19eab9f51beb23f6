/*
 * Checks how a notification center picks its observers and calls them. Each test registers lambdas
 * under an owner pointer and a name, posts, and then looks at what the lambdas recorded. The
 * owners are local ints whose addresses serve only as identities for removal. The checks follow
 * the posts directly, so delivery must be complete when post returns.
 */
#include <NotificationCenter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantle {
namespace {

TEST(NotificationCenter, DeliversInRegistrationOrderToMatchingObservers) {
    NotificationCenter center;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    center.addObserver(&a, "N",
                       [&](const Notification& n) { calls.push_back("a:" + describe(n.object)); });
    center.addObserver(&b, "Other", [&](const Notification&) { calls.push_back("b"); });
    // An empty name matches every notification, so this observer is called for both "N" and
    // "Other".
    center.addObserver(&c, "", [&](const Notification& n) { calls.push_back("c:" + n.name); });
    center.post("N", Value(1));
    center.post("Other");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "c:N", "b", "c:Other"}));
}

TEST(NotificationCenter, RemovesByOwnerAndByName) {
    NotificationCenter center;
    int owner = 0, other = 0;
    int hits = 0;
    center.addObserver(&owner, "X", [&](const Notification&) { ++hits; });
    center.addObserver(&owner, "Y", [&](const Notification&) { hits += 10; });
    center.addObserver(&other, "X", [&](const Notification&) { hits += 100; });
    center.removeObserver(&owner, "X");
    center.post("X");
    center.post("Y");
    // 10 from the owner's "Y" and 100 from the other's "X"; the removed "X" would have added 1.
    EXPECT_EQ(hits, 110);
    center.removeObserver(&owner);
    center.post("Y");
    EXPECT_EQ(hits, 110);
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenter, AnObserverRemovedDuringDeliveryIsNotCalled) {
    NotificationCenter center;
    int first = 0, second = 0;
    bool secondCalled = false;
    center.addObserver(&first, "N", [&](const Notification&) {
        center.removeObserver(&second);
        // An observer added while "N" is being delivered must not join that delivery.
        center.addObserver(&first, "N",
                           [](const Notification&) { FAIL() << "added during delivery"; });
    });
    center.addObserver(&second, "N", [&](const Notification&) { secondCalled = true; });
    center.post("N");
    EXPECT_FALSE(secondCalled);
}

} // namespace
} // namespace vantle
