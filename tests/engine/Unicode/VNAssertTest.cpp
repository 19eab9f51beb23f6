/*
 * Pins down VN_ASSERT in both builds: with VANTLE_ASSERTS on, the condition runs once and a false
 * one ends the process; otherwise it is not evaluated, so it must not carry side effects the
 * program needs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "VNAssert.h"
#include "VNLog.h"

namespace {

#if defined(VANTLE_ASSERTS) && VANTLE_ASSERTS

TEST(VNAssert, AFailedInvariantAbortsNamingItsCondition) {
    int checked = 0;
    VN_ASSERT(++checked == 1);
    EXPECT_EQ(checked, 1);
    EXPECT_DEATH(
        {
            vnSetLogSink([](VNLogLevel, std::string_view message) {
                // A string_view need not end in a zero, so its length is passed along.
                std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
            });
            VN_ASSERT(checked == 2);
        },
        "VNAssertTest.cpp:[0-9]+: VN_ASSERT\\(checked == 2\\) failed");
}

#else

TEST(VNAssert, IsCompiledOutWithoutEvaluatingItsCondition) {
    int checked = 0;
    VN_ASSERT(++checked == 5);
    EXPECT_EQ(checked, 0);
}

#endif

} // namespace
