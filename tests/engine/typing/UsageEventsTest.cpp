/*
 * Checks how usage events become JSON messages on a listener. Tests feed events to a collector
 * through processEvent and read back what the recording listener received. The counters live in
 * the collector, so the number of calls within a test decides when a record goes out: at ten
 * occurrences for the counted types, by a running total for corrected characters, at once for
 * added words. A new collector has tracking off, so the fixture turns it on first.
 */
#include <gtest/gtest.h>

#include "RecordingListener.h"
#include "VNDataCollector.h"

namespace {

using vantle::test::RecordingListener;

class UsageEvents : public ::testing::Test {
protected:
    // Runs once the members below are built, so the collector is ready although it is declared
    // further down.
    UsageEvents() { collector.setIsTrackingEvents(true); }

    std::vector<std::string> eventTexts() const {
        std::vector<std::string> out;
        for (const auto& [type, text] : listener.messages()) {
            EXPECT_EQ(type, VNMessageType_EVENT);
            out.push_back(text);
        }
        return out;
    }

    // Has to stay above collector, which is built from it: members are initialized in the order of
    // their declaration.
    RecordingListener listener;
    VNDataCollector collector{listener};
};

TEST_F(UsageEvents, TenthOccurrenceSendsTheRecordAndCountingStartsAgain) {
    // The value sent is the count 10 and not the argument 2.5. The second nine calls are silent,
    // so the counter went back to 0 after sending; otherwise the eleventh call would already send.
    for (int i = 0; i < 9; ++i)
        collector.processEvent(VNEventType::SL, {2.5});
    EXPECT_TRUE(listener.calls().empty());
    collector.processEvent(VNEventType::SL, {2.5});
    EXPECT_EQ(eventTexts(), std::vector<std::string>{
                                "{\"event\":\"SL\",\"message\":\"Swiped Left x10\",\"value\":10}"});
    for (int i = 0; i < 9; ++i)
        collector.processEvent(VNEventType::SL, {1.0});
    EXPECT_EQ(listener.messages().size(), 1u);
    collector.processEvent(VNEventType::SL, {1.0});
    EXPECT_EQ(listener.messages().size(), 2u);
}

struct CountedCase {
    VNEventType type;
    double argument;
    const char* json;
    // GoogleTest finds this through the type of the argument and prints the JSON for a failing
    // case instead of the raw bytes of the struct.
    friend void PrintTo(const CountedCase& c, std::ostream* os) { *os << c.json; }
};

// UsageEvents is already a Test, so just the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CountedEvents : public UsageEvents, public ::testing::WithParamInterface<CountedCase> {};

TEST_P(CountedEvents, CountUnderTheirOwnMessage) {
    const CountedCase& c = GetParam();
    for (int i = 0; i < 10; ++i)
        collector.processEvent(c.type, {c.argument});
    EXPECT_EQ(eventTexts(), std::vector<std::string>{c.json});
}

// The argument can change what is reported. SL with 0 is the backspace button and goes out as BB,
// and SR with 0 is the space bar, SB. For KB it is the keyboard number in the message, and 4,
// which has no name, leaves the part after the dash empty.
INSTANTIATE_TEST_SUITE_P(
    Table, CountedEvents,
    ::testing::Values(
        CountedCase{VNEventType::SL, 0,
                    R"({"event":"BB","message":"Backspace Button x10","value":10})"},
        CountedCase{VNEventType::SR, 3,
                    R"({"event":"SR","message":"Swiped Right x10","value":10})"},
        CountedCase{VNEventType::SR, 0, R"({"event":"SB","message":"Space Bar x10","value":10})"},
        CountedCase{VNEventType::SU, 0, R"({"event":"SU","message":"Swipe Up x10","value":10})"},
        CountedCase{VNEventType::SD, 0, R"({"event":"SD","message":"Swipe Down x10","value":10})"},
        CountedCase{VNEventType::WT, 0, R"({"event":"WT","message":"Words Typed x10","value":10})"},
        CountedCase{VNEventType::WC, 0,
                    R"({"event":"WC","message":"Words Corrected x10","value":10})"},
        CountedCase{
            VNEventType::WCINTERNAL, 0,
            R"({"event":"WCINTERNAL","message":"Words Corrected Internal x10","value":10})"},
        CountedCase{
            VNEventType::MISSED_ALL_CHARS, 0,
            R"({"event":"MISSED_ALL_CHARS","message":"Missed All Characters x10","value":10})"},
        CountedCase{VNEventType::KB, 2,
                    R"({"event":"SKB","message":"Switched to KB[2]-Numbers x10","value":10})"},
        CountedCase{VNEventType::KB, 5,
                    R"({"event":"SKB","message":"Switched to KB[5]-Emojis x10","value":10})"},
        CountedCase{VNEventType::KB, 4,
                    R"({"event":"SKB","message":"Switched to KB[4]- x10","value":10})"}));

// Eighteen SL events in all, but split nine and nine by the argument. One shared counter would
// have sent a record on the tenth.
TEST_F(UsageEvents, BackspaceAndSwipeLeftKeepSeparateCounters) {
    for (int i = 0; i < 9; ++i)
        collector.processEvent(VNEventType::SL, {0.0});
    for (int i = 0; i < 9; ++i)
        collector.processEvent(VNEventType::SL, {4.0});
    EXPECT_TRUE(listener.messages().empty());
}

TEST_F(UsageEvents, CorrectedCharactersAccumulate) {
    // Here the arguments are added up: 4 + 4 = 8 sends nothing, and the third 4 makes 12, sent as
    // it is. The 9 afterwards stays silent; a remainder of 2 carried over would have made 11.
    collector.processEvent(VNEventType::CC, {4});
    collector.processEvent(VNEventType::CC, {4});
    EXPECT_TRUE(listener.messages().empty());
    collector.processEvent(VNEventType::CC, {4});
    EXPECT_EQ(eventTexts(),
              std::vector<std::string>{R"({"event":"CC","message":"CC","value":12})"});
    collector.processEvent(VNEventType::CC, {9});
    EXPECT_EQ(listener.messages().size(), 1u); // the counter went back to 0
}

TEST_F(UsageEvents, AddedWordsAreSentAtOnce) {
    const VNUnicodeString word = "zorp";
    collector.processEvent(VNEventType::AW, {word});
    collector.processEvent(VNEventType::ALW, {word});
    const std::string json = R"({"event":"AW","message":"Added Word To Dictionary","value":1})";
    // Both types go out as AW, and the word itself is not in the message. The extra parentheses
    // keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(eventTexts(), (std::vector<std::string>{json, json}));
}

TEST_F(UsageEvents, EventsOutsideTheMaskSendNothing) {
    const VNUnicodeString text = "text";
    for (int type : {4, 6, 10, 19, 26, 34, 35, 42, 43, 64, -1}) {
        for (int i = 0; i < 20; ++i)
            collector.processEvent(static_cast<VNEventType>(type),
                                   {text, CGPoint{1, 2}, 3, "literal", true});
    }
    EXPECT_TRUE(listener.calls().empty());
}

TEST_F(UsageEvents, TrackingOffSendsNothing) {
    collector.setIsTrackingEvents(false);
    for (int type = 0; type <= 42; ++type)
        for (int i = 0; i < 20; ++i)
            collector.processEvent(static_cast<VNEventType>(type), {1.0});
    EXPECT_TRUE(listener.calls().empty());
    // Counting resumes from where it stood once tracking is back on.
    collector.setIsTrackingEvents(true);
    for (int i = 0; i < 10; ++i)
        collector.processEvent(VNEventType::WT);
    EXPECT_EQ(listener.messages().size(), 1u);
}

TEST_F(UsageEvents, MissingArgumentCountsAsZero) {
    // Handled like SR with 0, so these count as the space bar and not as a swipe.
    for (int i = 0; i < 10; ++i)
        collector.processEvent(VNEventType::SR);
    EXPECT_EQ(eventTexts(),
              std::vector<std::string>{R"({"event":"SB","message":"Space Bar x10","value":10})"});
}

TEST(DataCollector, KeepsNoEventLog) {
    RecordingListener listener;
    // Built without the fixture, whose constructor would switch tracking on and hide the default
    // checked here.
    VNDataCollector collector(listener, "/tmp/somewhere");
    EXPECT_FALSE(collector.isDataCollectionEnabled());
    EXPECT_FALSE(collector.isTrackingEvents());
    EXPECT_TRUE(collector.getLastEvents(25).empty());
    EXPECT_TRUE(collector.getLastSessionEvents().empty());
    EXPECT_EQ(collector.writableDataDirectory(), "/tmp/somewhere");
}

} // namespace
