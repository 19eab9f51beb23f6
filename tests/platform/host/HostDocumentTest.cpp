/*
 * Drives a HostDocument from both sides: as the app, through its own setters, and as a keyboard,
 * through its text document proxy. Keyboard edits show in the proxy at once, while changes from
 * outside stay hidden there until the run loop delivers the notices. The tests therefore call
 * runUntilIdle to end an event, then compare the recorded notices and contexts. Ranges are a
 * location and a length in UTF-16 units.
 */
#include <HostDocument.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle {
namespace {

// Records each notice with what the proxy showed at that moment.
class RecordingDelegate : public TextInputDelegate {
public:
    explicit RecordingDelegate(TextDocumentProxy& proxy) : proxy_(proxy) {}
    std::vector<std::string> notices;

    void selectionWillChange(TextInput* input) override { note("selectionWill", input); }
    void selectionDidChange(TextInput* input) override { note("selectionDid", input); }
    void textWillChange(TextInput* input) override { note("textWill", input); }
    void textDidChange(TextInput* input) override { note("textDid", input); }

private:
    // Reads the contexts during the callback, not afterwards, so a recorded line tells whether the
    // proxy had switched to the new contents by that notice. A missing context is written as "-",
    // which keeps it apart from an empty one.
    void note(const char* name, TextInput* input) {
        EXPECT_EQ(input, nullptr) << "a host hands a custom keyboard no text input";
        notices.push_back(std::string(name) + " " +
                          proxy_.documentContextBeforeInput().value_or("-") + "|" +
                          proxy_.documentContextAfterInput().value_or("-"));
    }
    TextDocumentProxy& proxy_;
};

class HostDocumentTest : public ::testing::Test {
protected:
    // The declaration order matters: the loop takes the clock, the document takes the loop, the
    // proxy comes from the document and the delegate holds the proxy. Members are destroyed in
    // reverse, so none outlives what it refers to.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    RunLoop loop{clock};
    HostDocument doc{loop};
    TextDocumentProxy& proxy = doc.textDocumentProxy();
    RecordingDelegate delegate{proxy};

    void SetUp() override { doc.setInputDelegate(&delegate); }
};

TEST_F(HostDocumentTest, ContextsAroundTheCursorAndMissingForAnEmptySide) {
    EXPECT_FALSE(proxy.documentContextBeforeInput());
    EXPECT_FALSE(proxy.documentContextAfterInput());
    EXPECT_FALSE(proxy.hasText());

    doc.setText("hello world", {5, 0});
    loop.runUntilIdle();
    EXPECT_EQ(proxy.documentContextBeforeInput(), "hello");
    EXPECT_EQ(proxy.documentContextAfterInput(), " world");
    EXPECT_TRUE(proxy.hasText());

    // A selection splits the text at its two ends.
    doc.setSelectedRange({2, 4});
    // The range {2, 4} covers "llo ", so the context before ends at 2 and the one after starts at
    // 6.
    loop.runUntilIdle();
    EXPECT_EQ(proxy.documentContextBeforeInput(), "he");
    EXPECT_EQ(proxy.documentContextAfterInput(), "world");

    HostDocument giving{loop, {}, {.emptyContextIsMissing = false}};
    EXPECT_EQ(giving.textDocumentProxy().documentContextBeforeInput(), "");
    EXPECT_EQ(giving.textDocumentProxy().documentContextAfterInput(), "");
}

TEST_F(HostDocumentTest, KeyboardEditsApplyAtOnceAndNoticesFollowTheEventCoalesced) {
    // With | as the cursor, the four calls give "helo|", "hel|o", "hell|o" and "hello|".
    proxy.insertText("helo");
    proxy.adjustTextPositionByCharacterOffset(-1);
    proxy.insertText("l");
    proxy.adjustTextPositionByCharacterOffset(1);
    EXPECT_EQ(doc.text(), "hello");
    EXPECT_EQ(proxy.documentContextBeforeInput(), "hello");
    EXPECT_TRUE(delegate.notices.empty()) << "nothing arrives during the keyboard's event";

    loop.runUntilIdle();
    // Even the will notices show "hello", since the keyboard's own edits are in the proxy before
    // any notice goes out. Four edits still give a single set of four.
    EXPECT_EQ(delegate.notices,
              (std::vector<std::string>{"selectionWill hello|-", "textWill hello|-",
                                        "textDid hello|-", "selectionDid hello|-"}));
    // The counts are deletions, insertions and cursor moves, in that order.
    EXPECT_EQ(doc.keyboardEdits(), (HostDocument::KeyboardEdits{0, 2, 2}));
    EXPECT_FALSE(doc.hasPendingNotices());
}

TEST_F(HostDocumentTest, OutsideChangesReachTheProxyWithTheDidNotices) {
    doc.setText("one two", {7, 0});
    loop.runUntilIdle();
    // Drops the notices of the initial setText, so that the next comparison sees just the tap.
    delegate.notices.clear();

    doc.setSelectedRange({3, 0}); // the user taps into the text
    EXPECT_EQ(proxy.documentContextBeforeInput(), "one two")
        << "the proxy still shows the old field";
    loop.runUntilIdle();
    EXPECT_EQ(delegate.notices,
              (std::vector<std::string>{"selectionWill one two|-", "textWill one two|-",
                                        "textDid one| two", "selectionDid one| two"}));

    delegate.notices.clear();
    // The first edit gives "three two" with the cursor at 5; the second puts ">" in front and
    // leaves the cursor after it, at 1.
    doc.replaceRange({0, 3}, "three"); // the app edits; the selection moves with it
    doc.replaceRange({0, 0}, ">");
    loop.runUntilIdle();
    EXPECT_EQ(doc.text(), ">three two");
    EXPECT_EQ(delegate.notices.size(), 4u) << "one set of notices for the event";
    EXPECT_EQ(delegate.notices[2], "textDid >|three two");
}

TEST_F(HostDocumentTest, TextChangeWithoutSelectionMoveSendsOnlyTextNotices) {
    doc.setText("ab", {1, 0});
    loop.runUntilIdle();
    delegate.notices.clear();
    doc.replaceRange({1, 1}, "c"); // the insertion point goes after the new text...
    doc.setSelectedRange({1, 0});  // ...and back within the same event
    loop.runUntilIdle();
    // The text went from "ab" to "ac", but the cursor is at 1 both before and after the event. Its
    // passing move to 2 must not bring selection notices.
    EXPECT_EQ(delegate.notices, (std::vector<std::string>{"textWill a|b", "textDid a|c"}));
}

TEST_F(HostDocumentTest, DeleteBackwardRemovesOneGraphemeCluster) {
    struct Case {
        const char* text;
        const char* remaining;
    } cases[] = {
        {"ab", "a"},
        {"e\xCC\x81", ""},                                    // e + combining acute
        {"x\xF0\x9F\x98\x80", "x"},                           // an emoji (surrogate pair)
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", ""}, // a ZWJ sequence
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", // two flags
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Without a range the cursor lands at the end of the text. No loop run is needed before
        // deleting, because the deletion works on the document itself and not on the contexts last
        // shown.
        doc.setText(c.text);
        proxy.deleteBackward();
        EXPECT_EQ(doc.text(), c.remaining) << c.text;
    }

    // The range {1, 2} covers "bc"; what remains is an empty selection where it began.
    doc.setText("abcd", {1, 2});
    proxy.deleteBackward();
    EXPECT_EQ(doc.text(), "ad") << "a selection goes as a whole";
    EXPECT_EQ(doc.selection(), (TextRange{1, 0}));
}

TEST_F(HostDocumentTest, CursorMovesInUtf16UnitsClampedAndNeverInsideASurrogatePair) {
    doc.setText("a\xF0\x9F\x98\x80"
                "b",
                {0, 0}); // a, emoji (2 units), b
    proxy.adjustTextPositionByCharacterOffset(1);
    EXPECT_EQ(doc.selection().location, 1);
    // The cursor stops at 0, 1, 3 and 4. One unit on from 1 would be 2, between the surrogates, so
    // it goes on to 3; one back from 3 meets the same 2 and ends at 1.
    proxy.adjustTextPositionByCharacterOffset(1); // into the pair: forward past it
    EXPECT_EQ(doc.selection().location, 3);
    proxy.adjustTextPositionByCharacterOffset(-1); // backward past it
    EXPECT_EQ(doc.selection().location, 1);
    proxy.adjustTextPositionByCharacterOffset(100);
    EXPECT_EQ(doc.selection().location, 4);
    proxy.adjustTextPositionByCharacterOffset(-100);
    EXPECT_EQ(doc.selection().location, 0);

    doc.setText("abc", {1, 1});
    proxy.adjustTextPositionByCharacterOffset(1);
    EXPECT_EQ(doc.selection(), (TextRange{2, 0})) << "from the selection's start, collapsed";

    // Both ends are clamped to the text: the start -5 becomes 0, and the end is cut to 3.
    doc.setText("abc", {-5, 99});
    EXPECT_EQ(doc.selection(), (TextRange{0, 3}));
}

TEST_F(HostDocumentTest, InsertReplacesTheSelectionAndTraitsReachTheProxy) {
    doc.setText("hello there", {6, 5});
    proxy.insertText("world");
    EXPECT_EQ(doc.text(), "hello world");
    // The insertion began at 6 and is 5 units long, which puts the cursor at 11.
    EXPECT_EQ(doc.selection(), (TextRange{11, 0}));
    proxy.insertText("\xFF"); // malformed UTF-8 arrives as a replacement character
    EXPECT_EQ(doc.text(), "hello world\xEF\xBF\xBD");

    const TextInputTraits traits{KeyboardType::EmailAddress, ReturnKeyType::Send,
                                 AutocapitalizationType::None, AutocorrectionType::No, true};
    doc.setTraits(traits);
    EXPECT_EQ(proxy.traits(), traits);
}

TEST_F(HostDocumentTest, NoNoticeAfterTheDocumentIsGone) {
    auto gone = std::make_unique<HostDocument>(loop);
    gone->setInputDelegate(&delegate);
    // Queues notices that are still pending when the document is destroyed. They must go with it,
    // or the loop would run a callback into a dead object.
    gone->setText("x");
    gone.reset();
    // Zero means the loop found nothing left to run, which is stricter than the delegate merely
    // hearing nothing.
    EXPECT_EQ(loop.runUntilIdle(), 0u);
    EXPECT_TRUE(delegate.notices.empty());
}

} // namespace
} // namespace vantle
