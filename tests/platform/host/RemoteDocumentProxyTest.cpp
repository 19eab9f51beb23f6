#include <RemoteDocumentProxy.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantle {
namespace {

using textinput::Message;

class RemoteDocumentProxyTest : public ::testing::Test {
protected:
    std::vector<Message> sent;
    RemoteDocumentProxy proxy{7, {}, [this](const Message& m) { sent.push_back(m); }};

    static Message state(std::optional<std::string> before, std::optional<std::string> after,
                         std::int64_t applied, TextRange selection = {}) {
        Message m = Message::of(Message::Type::State, 7);
        m.before = std::move(before);
        m.after = std::move(after);
        m.applied = applied;
        m.selection = selection;
        return m;
    }
    std::string view() const {
        return proxy.documentContextBeforeInput().value_or("-") + "|" +
               proxy.documentContextAfterInput().value_or("-");
    }
};

TEST_F(RemoteDocumentProxyTest, EditsShowAtOnceAndGoToTheHostNumberedInOrder) {
    proxy.applyState(state("Hi", std::nullopt, 0, {2, 0}));
    proxy.insertText(" thre");
    proxy.adjustTextPositionByCharacterOffset(-1);
    proxy.insertText("e");
    proxy.deleteBackward();
    proxy.insertText("e");
    EXPECT_EQ(view(), "Hi thre|e") << "the host's own rules, applied before it answers";
    EXPECT_EQ(proxy.unacknowledgedEdits(), 5u);

    ASSERT_EQ(sent.size(), 5u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].field, 7);
        EXPECT_EQ(sent[i].seq, static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(sent[0].type, Message::Type::Insert);
    EXPECT_EQ(sent[0].text, " thre");
    EXPECT_EQ(sent[1].type, Message::Type::Adjust);
    EXPECT_EQ(sent[1].offset, -1);
    EXPECT_EQ(sent[3].type, Message::Type::DeleteBackward);

    // Once the field is gone its proxy sends nothing and changes nothing.
    proxy.detach();
    proxy.insertText("lost");
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(view(), "Hi thre|e");
}

TEST_F(RemoteDocumentProxyTest,
       ALateStateKeepsTheKeyboardsEditsShownAndAnAcknowledgingOneReplacesThem) {
    proxy.applyState(state("Hi", std::nullopt, 0, {2, 0}));
    proxy.insertText(" there"); // 1
    proxy.deleteBackward();     // 2
    EXPECT_EQ(view(), "Hi ther|-");

    // The user typed "!" before the keyboard's edits reached the host.
    proxy.applyState(state("Hi!", std::nullopt, 0, {3, 0}));
    EXPECT_EQ(view(), "Hi! ther|-");
    proxy.applyState(state("Hi! there", std::nullopt, 1, {9, 0}));
    EXPECT_EQ(view(), "Hi! ther|-") << "the deletion is not in yet";
    EXPECT_EQ(proxy.unacknowledgedEdits(), 1u);

    // A state that has every edit is the field as it is, whatever the
    // keyboard expected.
    proxy.applyState(state("Hello", "", 2, {5, 0}));
    EXPECT_EQ(view(), "Hello|");
    EXPECT_EQ(proxy.unacknowledgedEdits(), 0u);

    // A state of another field changes nothing.
    Message other = state("elsewhere", std::nullopt, 9);
    other.field = 8;
    proxy.applyState(other);
    EXPECT_EQ(view(), "Hello|");
}

TEST_F(RemoteDocumentProxyTest, MissingAndEmptyContextStayApart) {
    EXPECT_FALSE(proxy.documentContextBeforeInput()) << "nothing known before the first state";
    EXPECT_FALSE(proxy.hasText());

    proxy.applyState(state("", std::nullopt, 0));
    EXPECT_EQ(proxy.documentContextBeforeInput(), "");
    EXPECT_EQ(proxy.documentContextAfterInput(), std::nullopt);

    // A side the keyboard's own edit empties shows the way this host gives
    // an empty side.
    proxy.applyState(state("a", "", 0, {1, 0}));
    proxy.deleteBackward();
    EXPECT_EQ(proxy.documentContextBeforeInput(), "");
    proxy.applyState(state("", std::nullopt, 1));
    proxy.applyState(state("b", std::nullopt, 1, {1, 0}));
    proxy.deleteBackward();
    EXPECT_EQ(proxy.documentContextBeforeInput(), std::nullopt);
}

TEST_F(RemoteDocumentProxyTest, ASelectionIsReplacedByTheNextInsertion) {
    // The host gives the text on either side; the selection only by its length.
    proxy.applyState(state("one ", " three", 0, {4, 3}));
    EXPECT_TRUE(proxy.hasText());
    proxy.insertText("2");
    EXPECT_EQ(view(), "one 2| three");
    proxy.applyState(state("one ", " three", 1, {4, 3}));
    proxy.deleteBackward();
    EXPECT_EQ(view(), "one | three") << "a selection goes as a whole";
}

TEST_F(RemoteDocumentProxyTest, AVeryLongInsertionGoesInPiecesThatNeverSplitACharacter) {
    // The cut would fall between the two halves of the emoji.
    std::string text(textinput::kMaxContextUnits - 1, 'a');
    text += "\xF0\x9F\x98\x80";
    text += "bc";
    proxy.insertText(text);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, std::string(textinput::kMaxContextUnits - 1, 'a'));
    EXPECT_EQ(sent[1].text, "\xF0\x9F\x98\x80"
                            "bc");
    EXPECT_EQ(sent[1].seq, 2);
    EXPECT_EQ(proxy.documentContextBeforeInput(), text);
}

} // namespace
} // namespace vantle
