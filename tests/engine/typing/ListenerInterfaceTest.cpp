/*
 * Pins down what a host's listener can rely on: which callbacks may be left alone, the numbers
 * behind the enumerations, and how the editor state prints. The listeners are called through the
 * interface, as the engine would call them, and the results are read from the concrete object
 * behind it. The last test covers the recording listener itself, whose exact log format other
 * tests compare against.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "NullListener.h"
#include "RecordingListener.h"
#include "VantleListenerInterface.h"

namespace {

// Notes the last message's type; everything else as the null listener.
class MinimalListener : public vantle::test::NullListener {
public:
    // Stores the type as a plain int, so a number outside the named values can be compared too.
    void onMessageReceived(VNMessageType type, const VNUnicodeString&) override { lastType = type; }

    // Stays at -1 until the first message arrives.
    int lastType = -1;
};

TEST(ListenerInterface, OptionalOperationsDefaultToNothing) {
    MinimalListener minimal;
    VantleListenerInterface& listener = minimal;
    EXPECT_TRUE(listener.onRequestTextBeforeCursor(10).empty());
    listener.onRequestAdditionalSuggestions("word");
    // The list type is left to the interface's default argument, which is chosen by the static
    // type of the reference; that is one reason to call through the interface.
    listener.onReceiveSuggestions({"a", "b"}, 1);
    listener.onChangeKeyboardLayout(kVNKeyboardIDQWERTY);
}

TEST(ListenerInterface, MessageTypesOutsideTheNamedOnesPassUnchanged) {
    MinimalListener minimal;
    VantleListenerInterface& listener = minimal;
    // The number must reach the listener as it is, neither clamped nor turned into a named type.
    listener.onMessageReceived(static_cast<VNMessageType>(42), "x");
    EXPECT_EQ(minimal.lastType, 42);
}

// All of these checks run at compile time, so a changed value or underlying type stops the build;
// the running test only reports success. Hosts may pass the values on as plain integers, so new
// enumerators must not shift the existing ones.
TEST(FacadeEnumerations, AreIntSizedWithTheirFixedValues) {
    static_assert(std::is_same_v<std::underlying_type_t<VNMessageType>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNCapitalizationMode>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNDictionaryChangeEvent>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNSuggestionsType>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNFieldAction>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNTextFieldType>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNCorrectionMode>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNDeleteMode>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNPunctuationSpaceMode>, int>);
    static_assert(std::is_same_v<std::underlying_type_t<VNLongPressType>, int>);
    static_assert(VNMessageType_EVENT == 3 && VNMessageType_BACKSPACE == 9 &&
                  VNMessageType_SPACEBAR_STATE_CLEAR == 12);
    static_assert(VNCapitalizationMode_NONE == 3 && VNDictionaryChangeEvent_AUTO_LEARNED == 2 &&
                  VNSuggestionsType_EMPTY == 2 && VNFieldAction_DONE == 5 &&
                  VNTextFieldType_AUTOCORRECTION_OFF_BY_USER == 4 &&
                  VNCorrectionMode_NO_AUTOCORRECTION == 2 && VNDeleteMode_FAST == 1);
    SUCCEED();
}

TEST(ExternalEditorState, FreshStateDisplaysEmptyTextAndNoRegion) {
    VNExternalEditorState state;
    // The first pair is the composing region, where -1, -1 means none, and the second is the
    // selection, here a cursor at 0.
    EXPECT_EQ(state.displayString().utf8String(), "SCREEN: <>[-1,-1] [0,0] ");
}

TEST(ExternalEditorState, DisplayShowsComposingPairBeforeSelection) {
    // The initialiser lists the selection before the composing region, the reverse of the printed
    // order. The region 6 to 9 is "wor", which holds only if the accented letter counts as one
    // character and not as its two UTF-8 bytes.
    VNExternalEditorState state{"héllo wor", 9, 9, 6, 9};
    EXPECT_EQ(state.displayString().utf8String(), "SCREEN: <héllo wor>[6,9] [9,9] ");
}

TEST(RecordingListener, LogsEveryCallbackInOrder) {
    vantle::test::RecordingListener recorder;
    VantleListenerInterface& listener = recorder;
    recorder.editorState = {"abc def", 5, 5, -1, -1};
    listener.onBeginBatchEdit();
    listener.onSetComposingRegion(4, 7);
    listener.onSetComposingText("dog");
    listener.onEndBatchEdit();
    listener.onReceiveSuggestions({"dog", "fog"}, 0, VNSuggestionsType_WORDS);
    listener.onMessageReceived(VNMessageType_EVENT, "{}");
    // The cursor is at 5 in "abc def", so the three characters before it are "c d", at positions 2
    // to 5.
    EXPECT_EQ(listener.onRequestTextBeforeCursor(3).utf8String(), "c d");
    // Strings are logged in quotes and enumerations as numbers: words as 0, an event message as 3.
    // Requests are logged like any other call, so asking for text shows up in the order too.
    EXPECT_EQ(recorder.calls(),
              (std::vector<std::string>{
                  "onBeginBatchEdit()", "onSetComposingRegion(4,7)", "onSetComposingText(\"dog\")",
                  "onEndBatchEdit()", "onReceiveSuggestions([\"dog\",\"fog\"],0,0)",
                  "onMessageReceived(3,\"{}\")", "onRequestTextBeforeCursor(3)"}));
    EXPECT_EQ(recorder.batchDepth(), 0);
    // Messages are also kept in a list of their own, in addition to the call log.
    EXPECT_EQ(recorder.messages().size(), 1u);
}

} // namespace
