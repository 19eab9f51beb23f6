// Long seeded sequences of every gesture, with cursor moves, selections and
// outside edits between them; the oracle holds after each.

#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "TypingGestures.h"

namespace {

using vantle::test::RandomRun;
using vantle::test::SimulatedHost;

// One run: the seed that fixes its random sequence, when the simulated host echoes changes back,
// and whether punctuation rules are loaded.
struct GestureCase {
    uint32_t seed;
    SimulatedHost::Echo echo;
    bool englishRules;
};

class RandomGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(RandomGestures, TheOracleHolds) {
    RandomRun run;
    run.scenario = RandomRun::Scenario::Gestures;
    run.seed = GetParam().seed;
    run.echo = GetParam().echo;
    run.events = 2500;
    // Rows without the flag leave rulesPath at its default.
    if (GetParam().englishRules)
        run.rulesPath = std::string(VANTLE_TEST_FIXTURES) + "/grammar/en-US.json";
    EXPECT_TRUE(vantle::test::runRandom(run));
}

// Both echo modes occur with and without the rules; keep that when adding rows. There is no name
// generator, so gtest numbers the rows from 0: the test ending in "/4" is the one with seed 5.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomGestures,
                         ::testing::Values(GestureCase{1, SimulatedHost::Echo::AfterEvent, false},
                                           GestureCase{2, SimulatedHost::Echo::AfterEvent, true},
                                           GestureCase{3, SimulatedHost::Echo::Immediate, false},
                                           GestureCase{4, SimulatedHost::Echo::Immediate, true},
                                           GestureCase{5, SimulatedHost::Echo::AfterEvent, true},
                                           GestureCase{6, SimulatedHost::Echo::Immediate, false}));

} // namespace
