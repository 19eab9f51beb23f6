// The seam the typing controller's tests use: scripted recognition reached
// through the integrator's own interface.

#include <gtest/gtest.h>

#include "ScriptedSystemsIntegrator.h"
#include "VNKeyboard.h"

namespace {

// A script is keyed by the typed text, so "teh" answers its list in the scripted order. The calls
// go through a reference to the base class, so they take the same way in as the engine's own.
TEST(ScriptedSystemsIntegrator, AnswersScriptedCandidatesThroughTheIntegrator) {
    VNLanguageData data;
    vantle::test::ScriptedSystemsIntegrator scripted(data);
    scripted.script("teh", {"the", "ten", "tech"});
    scripted.addKnownWord("Paris");
    SystemsIntegrator& integrator = scripted;

    VNRequest typo({{1, 2}, {3, 4}, {5, 6}}, "over", "in", "teh", false);
    EXPECT_EQ(integrator.getCandidatesForRequest(typo),
              (std::vector<VNUnicodeString>{"the", "ten", "tech"}));
    // Nothing is scripted for "x", so the typed text comes back as the sole candidate.
    VNRequest other({{1, 2}}, "", "", "x", false);
    EXPECT_EQ(integrator.getCandidatesForRequest(other), std::vector<VNUnicodeString>{"x"});
    ASSERT_EQ(scripted.requests().size(), 2u);
    EXPECT_EQ(scripted.requests()[0].secondPreviousToken.utf8String(), "in");

    // The second argument makes the lookup ignore case: "paris" finds the added "Paris" with true
    // and misses it with false.
    EXPECT_TRUE(integrator.wordExists("Paris", false));
    EXPECT_TRUE(integrator.wordExists("paris", true));
    EXPECT_FALSE(integrator.wordExists("paris", false));
    ASSERT_NE(integrator.getKeyboard(), nullptr);
    EXPECT_EQ(integrator.getKeyboard()
                  ->getNearestPrimaryKeyForPoint({16, 36}, kVNKeyboardIDQWERTY)
                  .utf8String(),
              "q");
}

} // namespace
