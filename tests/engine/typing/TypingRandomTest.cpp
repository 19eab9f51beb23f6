// Long seeded sequences of every gesture, with cursor moves, selections and
// outside edits between them; the oracle holds after each.

#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "TypingGestures.h"

namespace {

using vantle::test::RandomTypingDriver;
using vantle::test::SimulatedHost;
using vantle::test::TypingFixture;

struct GestureCase {
    uint32_t seed;
    SimulatedHost::Echo echo;
    bool englishRules;
};

class RandomGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(RandomGestures, TheOracleHolds) {
    TypingFixture f(GetParam().echo);
    f.integrator.defaultAnswer = {"hello", "help", "hole"};
    vantle::test::gestures::script(f, "a", {"A", "an", "as"});
    vantle::test::gestures::script(f, "ab", {"of the", "about"});
    vantle::test::gestures::script(f, "be", {"be", "bee", "been"});
    vantle::test::gestures::knowMainWords(f, {"hello", "help", "be"});
    f.controller->setPunctuationSpaceMode(VNPunctuationSpaceMode_SETTINGS);
    if (GetParam().englishRules) vantle::test::gestures::useEnglishPunctuationRules(f);
    f.startSession("Start here. a b", 6);
    RandomTypingDriver driver(f, GetParam().seed);
    driver.addStandardActions();
    vantle::test::addGestureActions(driver);
    EXPECT_TRUE(driver.run(2500));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGestures,
                         ::testing::Values(GestureCase{1, SimulatedHost::Echo::AfterEvent, false},
                                           GestureCase{2, SimulatedHost::Echo::AfterEvent, true},
                                           GestureCase{3, SimulatedHost::Echo::Immediate, false},
                                           GestureCase{4, SimulatedHost::Echo::Immediate, true},
                                           GestureCase{5, SimulatedHost::Echo::AfterEvent, true},
                                           GestureCase{6, SimulatedHost::Echo::Immediate, false}));

} // namespace
