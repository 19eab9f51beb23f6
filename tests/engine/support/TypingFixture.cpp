/*
 * Wires a typing controller to a simulated host and drives the pair with scripted or random
 * events. Input goes through event(), which runs it and then delivers the selection notice the
 * host owes, so the controller hears of cursor moves after the callbacks that caused them.
 * consistent() then compares the host's text and cursor with the controller's. The random driver
 * repeats that cycle, picking weighted actions from a seeded generator and stopping at the first
 * exception or mismatch.
 */
#include "TypingFixture.h"

#include <deque>
#include <sstream>

#include "VNTextBlockCursor.h"

namespace vantle::test {

std::vector<VNUnicodeString> FixtureIntegrator::getCandidatesForRequest(VNRequest& request) {
    std::vector<VNUnicodeString> answer =
        ScriptedSystemsIntegrator::getCandidatesForRequest(request);
    // The base class answers an unscripted request with the typed text alone or with nothing, so
    // those two shapes are what defaultAnswer replaces. A script that yields only the typed text
    // looks the same and is replaced as well.
    bool unscripted = answer.empty() || (answer.size() == 1 && answer[0] == request.text);
    return unscripted && !defaultAnswer.empty() ? defaultAnswer : answer;
}

TypingFixture::TypingFixture(SimulatedHost::Echo echo) {
    host.echo = echo;
    collector = std::make_shared<VNDataCollector>(host);
    controller = std::make_unique<VNTypingController>(host, &integrator, languageData, collector);
    // Hooked up last, since the observer dereferences `controller`. It captures `this`, so the
    // fixture has to stay at the same address while the host can report.
    host.selectionObserver = [this](int start, int end) {
        controller->cursorSelectionChanged(start, end);
    };
}

void TypingFixture::startSession(const VNUnicodeString& text, int cursor) {
    // The field is filled before the session starts, so the controller finds the new text and
    // cursor when it asks the host for its state.
    host.reset(text, cursor);
    event([&] { controller->startTypingSession(false); });
}

void TypingFixture::event(const std::function<void()>& input) {
    // With Immediate echo the observer has already run inside the input, and with None nothing is
    // owed; the delivery after it matters for AfterEvent.
    input();
    host.deliverNotices();
}

void TypingFixture::userMovesCursor(int position) {
    event([&] { host.userMovesCursor(position); });
}

void TypingFixture::userSelects(int start, int end) {
    event([&] { host.userSelects(start, end); });
}

void TypingFixture::outsideEdit(int start, int length, const VNUnicodeString& text) {
    // The selection notice arrives before the session restarts, so the controller handles a cursor
    // report while its blocks still describe the old text. A session that has ended is not
    // revived.
    event([&] { host.outsideEdit(start, length, text); });
    // The host's text changed under the keyboard: the keyboard side starts a
    // new typing session, as it does at the host's text-did-change notice.
    if (controller->isTypingSessionActive()) controller->startTypingSession(false);
}

::testing::AssertionResult TypingFixture::consistent() const {
    // Batch balance, cursor integrity and well-formed host text are checked with or without a
    // session; the comparisons with the text blocks need an active one.
    if (host.batchDepth() != 0)
        return ::testing::AssertionFailure()
               << "batch edits unbalanced: depth " << host.batchDepth();
    // The final depth can be 0 even after nesting, so the maximum is checked separately; a depth
    // of 1 is the ordinary case.
    if (host.maxBatchDepth() > 1)
        return ::testing::AssertionFailure()
               << "batch edits nested " << host.maxBatchDepth() << " deep";
    // The integrity test reports by throwing, which is turned into a failure here so that run()
    // can add its event log.
    try {
        controller->testTBIntegrity();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "cursor integrity: " << e.what();
    }
    // The engine never cuts a character of the host text in two.
    if (!(host.text().fixedString() == host.text()))
        return ::testing::AssertionFailure() << "host text holds a broken UTF-16 sequence";
    // Without a session the blocks and the controller's cursor need not follow the host, so the
    // check ends here.
    if (!controller->isTypingSessionActive()) return ::testing::AssertionSuccess();
    VNUnicodeString blocks = controller->getTextFromTextBlocks();
    if (!(blocks == host.text()))
        return ::testing::AssertionFailure() << "host text <" << host.text().utf8String()
                                             << "> but blocks <" << blocks.utf8String() << ">";
    // host.cursor() is the start of the selection, so with a range selected it is the start that
    // must agree.
    if (host.cursor() != controller->getUserCursorPos())
        return ::testing::AssertionFailure()
               << "host cursor " << host.cursor() << " but controller cursor "
               << controller->getUserCursorPos();
    VNTextBlockCursor* cursor = controller->getTextBlockCursor();
    // The controller already agrees with the host at this point, so a mismatch here lies in the
    // text-block cursor.
    if (cursor->hostPosition() != controller->getUserCursorPos())
        return ::testing::AssertionFailure()
               << "text-block cursor at " << cursor->hostPosition() << " but controller cursor "
               << controller->getUserCursorPos();
    return ::testing::AssertionSuccess();
}

// --- Random driver -----------------------------------------------------------

RandomTypingDriver::RandomTypingDriver(TypingFixture& f, uint32_t seed) : fixture(f), rng(seed) {}

// The weight is a share of the total: an action of weight 30 in a total of 76 is chosen in about
// 39% of events.
void RandomTypingDriver::add(std::string name, int weight, Action action) {
    actions.push_back({std::move(name), weight, std::move(action)});
    totalWeight += weight;
}

VNUnicodeString RandomTypingDriver::randomText(std::mt19937& rng, int maxGraphemes) {
    // Space is listed three times among the 26 pieces to make word breaks more frequent. The
    // emoji, the flag and the "e" with a combining accent take several UTF-16 units each, which
    // exercises the grapheme handling.
    static const char* const kPieces[] = {"a", "b", "e", "T",  "x", " ",  " ",  " ",      ".",
                                          ",", "?", "!", "'",  "-", "\n", "@",  "#",      "3",
                                          "😊", "é", "ß", "\"", "(", ")",  "🇫🇷", "e\u0301"};
    std::uniform_int_distribution<int> count(0, maxGraphemes);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    VNUnicodeString text;
    for (int n = count(rng); n > 0; --n)
        text += kPieces[piece(rng)];
    return text;
}

void RandomTypingDriver::addStandardActions() {
    // Needs a non-empty list, which boundaries() guarantees. Cursors therefore land on grapheme
    // boundaries and not inside a character.
    auto pick = [](std::mt19937& rng, const std::vector<int>& from) {
        std::uniform_int_distribution<size_t> at(0, from.size() - 1);
        return from[at(rng)];
    };
    add("move cursor", 30, [pick](TypingFixture& f, std::mt19937& rng) {
        int p = pick(rng, f.host.boundaries());
        f.userMovesCursor(p);
        return "move cursor to " + std::to_string(p);
    });
    // The two ends are drawn independently and may be equal or reversed; userSelects puts them in
    // order.
    add("select", 8, [pick](TypingFixture& f, std::mt19937& rng) {
        int a = pick(rng, f.host.boundaries());
        int b = pick(rng, f.host.boundaries());
        f.userSelects(a, b);
        return "select " + std::to_string(a) + ".." + std::to_string(b);
    });
    add("outside insert", 12, [pick](TypingFixture& f, std::mt19937& rng) {
        int p = pick(rng, f.host.boundaries());
        VNUnicodeString text = randomText(rng, 4);
        f.outsideEdit(p, 0, text);
        return "insert " + std::to_string(text.length()) + " units at " + std::to_string(p);
    });
    add("outside delete", 8, [pick](TypingFixture& f, std::mt19937& rng) {
        std::vector<int> b = f.host.boundaries();
        int a = pick(rng, b);
        int c = pick(rng, b);
        // outsideEdit takes a start and a length, so the ends are ordered first. Equal ends delete
        // nothing but still go through the whole edit path.
        if (c < a) std::swap(a, c);
        f.outsideEdit(a, c - a, VNUnicodeString());
        return "delete " + std::to_string(a) + ".." + std::to_string(c);
    });
    add("new session", 3, [pick](TypingFixture& f, std::mt19937& rng) {
        VNUnicodeString text = randomText(rng, 24);
        // The text goes in first because boundaries() reads the host's current text; startSession
        // then resets the field again with the chosen cursor.
        f.host.reset(text, 0);
        int p = pick(rng, f.host.boundaries());
        f.startSession(text, p);
        return "new session, cursor " + std::to_string(p);
    });
    // Later events then run against a controller without a session, and outside edits do not start
    // one; the "new session" action does.
    add("end session", 1, [](TypingFixture& f, std::mt19937&) {
        f.event([&] { f.controller->endTypingSession(); });
        return std::string("end session");
    });
    add("correction mode", 2, [](TypingFixture& f, std::mt19937& rng) {
        auto mode = std::bernoulli_distribution(0.5)(rng) ? VNCorrectionMode_NORMAL
                                                          : VNCorrectionMode_NO_AUTOCORRECTION;
        f.event([&] { f.controller->setCorrectionMode(mode); });
        return "correction mode " + std::to_string(mode);
    });
    add("swipe up", 6, [](TypingFixture& f, std::mt19937&) {
        f.event([&] { f.controller->swipeUp(1); });
        return std::string("swipe up");
    });
    add("swipe down", 6, [](TypingFixture& f, std::mt19937&) {
        f.event([&] { f.controller->swipeDown(1); });
        return std::string("swipe down");
    });
}

::testing::AssertionResult RandomTypingDriver::run(int events) {
    std::deque<std::string> recent;
    // The bound is kept at 0 or more because the distribution needs a valid range even with no
    // actions; the loop condition then skips all events.
    std::uniform_int_distribution<int> roll(0, std::max(totalWeight - 1, 0));
    for (int n = 0; n < events && totalWeight > 0; ++n) {
        int r = roll(rng);
        const Entry* chosen = &actions.front();
        // Walks the weights until the roll falls inside one. With weights 30, 8 and 12, a roll of
        // 35 passes the first, leaves 5, and picks the second.
        for (const Entry& entry : actions) {
            if (r < entry.weight) {
                chosen = &entry;
                break;
            }
            r -= entry.weight;
        }
        // Stored before the action runs, so the number of the current event is known even if the
        // action does not return.
        if (progress) *progress = n;
        fixture.host.clear();
        std::string what;
        try {
            what = chosen->action(fixture, rng);
        } catch (const std::exception& e) {
            // The action threw before returning its description, so its registered name stands in
            // for it in the log.
            what = chosen->name + " threw: " + e.what();
            recent.push_back(what);
            std::ostringstream log;
            for (const std::string& line : recent)
                log << "\n  " << line;
            return ::testing::AssertionFailure() << "event " << n << " threw" << log.str();
        }
        recent.push_back(what);
        // Only the last 12 events are kept, enough to show what led up to a failure without
        // printing a long run.
        if (recent.size() > 12) recent.pop_front();
        ::testing::AssertionResult ok = fixture.consistent();
        if (!ok) {
            std::ostringstream log;
            for (const std::string& line : recent)
                log << "\n  " << line;
            // The failure carries the event number, the broken rule, the recent events and the
            // controller's own display; the same seed and actions replay the same choices.
            return ::testing::AssertionFailure() << "after event " << n << ": " << ok.message()
                                                 << "\nlast events:" << log.str() << "\n"
                                                 << fixture.controller->displayString(false, true);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace vantle::test
