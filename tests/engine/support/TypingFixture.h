#pragma once
// Everything a typing-controller test needs: a simulated host field, scripted
// candidates, language data, a data collector and the controller over them;
// the oracle that every input event must satisfy; and a seeded random driver
// of long event sequences.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedSystemsIntegrator.h"
#include "SimulatedHost.h"
#include "VNDataCollector.h"
#include "VNLanguageData.h"
#include "VNTypingController.h"

namespace vantle::test {

// Scripted recognition with one more answer: what a request for a text that
// nothing was scripted for gets, when the test sets one (else the typed text
// alone, as the scripted integrator answers).
class FixtureIntegrator : public ScriptedSystemsIntegrator {
public:
    using ScriptedSystemsIntegrator::ScriptedSystemsIntegrator;
    std::vector<VNUnicodeString> defaultAnswer;
    std::vector<VNUnicodeString> getCandidatesForRequest(VNRequest& request) override;
};

class TypingFixture {
public:
    explicit TypingFixture(SimulatedHost::Echo echo = SimulatedHost::Echo::AfterEvent);

    SimulatedHost host;
    VNLanguageData languageData;
    FixtureIntegrator integrator{languageData};
    std::shared_ptr<VNDataCollector> collector;
    std::unique_ptr<VNTypingController> controller;

    // Puts text and cursor in the host and starts a typing session there.
    void startSession(const VNUnicodeString& text, int cursor);
    // Runs one input event, then lets the host deliver the selection change
    // it owes, as a real host does after the keyboard's event.
    void event(const std::function<void()>& input);
    void userMovesCursor(int position);
    void userSelects(int start, int end);
    // The application edits the field: the selection change is delivered,
    // then a new typing session starts, as the keyboard side does.
    void outsideEdit(int start, int length, const VNUnicodeString& text);

    // The oracle: the host's text and cursor equal the blocks' text and the
    // controller's cursor, batch edits are balanced and never nested, and the
    // text-block cursor's integrity holds.
    ::testing::AssertionResult consistent() const;
};

// Drives a fixture with a seeded random sequence of input events and checks
// the oracle after each. Actions are added with a weight; the editing code
// adds its own gestures to the same driver.
class RandomTypingDriver {
public:
    using Action = std::function<std::string(TypingFixture&, std::mt19937&)>;

    RandomTypingDriver(TypingFixture& fixture, uint32_t seed);

    // Host-side events: cursor moves, selections, outside edits, new
    // sessions, and suggestion cycling.
    void addStandardActions();
    void add(std::string name, int weight, Action action);

    // Runs `events` events; stops at the first that breaks the oracle and
    // reports it with the events that led there.
    ::testing::AssertionResult run(int events);
    // The index of the event about to run is written here before each one,
    // so that whoever watches a run that crashes knows where it died.
    void reportProgressTo(int* eventIndex) { progress = eventIndex; }

    // A random text from a small alphabet that exercises every kind of block.
    static VNUnicodeString randomText(std::mt19937& rng, int maxGraphemes);

private:
    struct Entry {
        std::string name;
        int weight;
        Action action;
    };
    TypingFixture& fixture;
    std::mt19937 rng;
    std::vector<Entry> actions;
    int totalWeight = 0;
    int* progress = nullptr;
};

} // namespace vantle::test
