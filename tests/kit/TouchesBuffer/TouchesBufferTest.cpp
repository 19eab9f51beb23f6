#include <Clock.h>
#include <TouchesBuffer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <type_traits>

namespace {

using vantle::UITouch;
using vantle::UITouchPtr;
using Log = std::vector<std::string>;

// Without a delegate, a view and a threshold there is no buffer.
static_assert(!std::is_default_constructible_v<TouchesBuffer>);

// Names touches by the letter they were created with.
class RecordingBufferDelegate : public TouchesBufferDelegate {
public:
    std::map<const UITouch*, std::string> names;
    Log log;

    void swipe_began(const UITouchPtr& t) override {
        log.push_back(names[t.get()] + " began " + UITouchAdditions::of(*t).swipe_direction);
    }
    void swipe_moved(const UITouchPtr& t) override { log.push_back(names[t.get()] + " moved"); }
    void swipe_ended(const UITouchPtr& t) override {
        log.push_back(names[t.get()] + " ended " + UITouchAdditions::of(*t).swipe_direction);
    }
    void touch_stream(const UITouchPtr& t) override { log.push_back(names[t.get()] + " back"); }
};

class TouchesBufferTest : public ::testing::Test {
protected:
    void SetUp() override { vantle::Clock::setCurrent(clock); }

    // Steps, one per line: "down A x y", "move A x y", "up A", "mark" (logs
    // "|" to show where nothing was handed back) and "reset".
    void run(const std::string& steps) {
        std::istringstream lines(steps);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string op, name;
            double x = 0, y = 0;
            words >> op >> name >> x >> y;
            clock->advance(std::chrono::milliseconds(10));
            if (op == "mark") {
                delegate.log.push_back("|");
            } else if (op == "reset") {
                buffer.resetState();
            } else if (op == "down") {
                auto touch = std::make_shared<UITouch>(nullptr, CGPoint{x, y}, 0);
                touches[name] = touch;
                delegate.names[touch.get()] = name;
                place(touch, x, y);
                buffer.processAddTouch(touch);
            } else if (op == "move") {
                place(touches.at(name), x, y);
                buffer.processMoveTouch(touches.at(name));
            } else if (op == "up") {
                buffer.processReleaseTouch(touches.at(name));
            }
        }
    }
    static void place(const UITouchPtr& touch, double x, double y) {
        UITouchAdditions::of(*touch).current_x = static_cast<float>(x);
        UITouchAdditions::of(*touch).current_y = static_cast<float>(y);
    }
    std::map<std::string, std::size_t> gestureCounts() const {
        std::map<std::string, std::size_t> counts;
        for (const auto& [direction, list] : buffer.gestureCount()) counts[direction] = list.size();
        return counts;
    }

    std::shared_ptr<vantle::VirtualClock> clock = std::make_shared<vantle::VirtualClock>();
    RecordingBufferDelegate delegate;
    std::shared_ptr<vantle::UIView> view = std::make_shared<vantle::UIView>();
    TouchesBuffer buffer{&delegate, view.get(), 40.0, 7.5};
    std::map<std::string, UITouchPtr> touches;
};

TEST_F(TouchesBufferTest, HandsBackInTheOrderTouchesWentDownAndNoticesSwipes) {
    struct Case {
        const char* name;
        const char* steps;
        Log expected;
        std::map<std::string, std::size_t> gestureCounts; // after the steps
    };
    std::vector<Case> cases = {
        {"a short tap, handed back once at its lift",
         "down A 0 0\nmove A 30 0\nmark\nup A\nup A\n", {"|", "A back"}, {}},
        {"T2 lifts before T1: it waits for T1",
         "down A 0 0\ndown B 50 0\nup B\nmark\nup A\n", {"|", "A back", "B back"}, {}},
        {"T1 lifts first: alone; T2 becomes root over T3",
         "down A 0 0\ndown B 50 0\ndown C 90 0\nup A\nmark\nup C\nmark\nup B\n",
         {"A back", "|", "|", "B back", "C back"}, {}},
        {"T3 arrives while T2 waits under T1: T1, T2 flushed",
         "down A 0 0\ndown B 50 0\nup B\nmark\ndown C 90 0\nmark\nup A\nup C\n",
         {"|", "A back", "B back", "|", "C back"}, {}},
        {"exactly the threshold is no swipe, beyond it is",
         "down A 0 0\nmove A 40 0\nmark\nmove A 40.1 0\nup A\n",
         {"|", "A began right", "A ended right", "A back"}, {{"right", 0}}},
        {"|dx| = |dy| is vertical", "down A 0 0\nmove A 30 -30\nup A\n",
         {"A began up", "A ended up", "A back"}, {{"up", 0}}},
        {"the direction stays as detected", "down A 0 0\nmove A -50 0\nmove A 200 300\nup A\n",
         {"A began left", "A moved", "A ended left", "A back"}, {{"left", 0}}},
        {"swipes listed per direction until they end",
         "down A 0 0\ndown B 100 0\nmove A 0 50\nmove B 100 60\nup A\n",
         {"A began down", "B began down", "A ended down", "A back"}, {{"down", 1}}},
        {"a reset forgets the directions", "down A 0 0\nmove A 0 50\nup A\nreset\n",
         {"A began down", "A ended down", "A back"}, {}},
    };
    for (const Case& c : cases) {
        buffer.resetState();
        delegate.log.clear();
        run(c.steps);
        EXPECT_EQ(delegate.log, c.expected) << c.name;
        EXPECT_EQ(gestureCounts(), c.gestureCounts) << c.name;
    }
}

TEST_F(TouchesBufferTest, ARootLetsGoOfItsChildrenAndTheNewRootTakesThem) {
    run("down A 0 0\ndown B 50 0\ndown C 90 0\n");
    auto& a = UITouchAdditions::of(*touches["A"]);
    auto& b = UITouchAdditions::of(*touches["B"]);
    auto& c = UITouchAdditions::of(*touches["C"]);
    EXPECT_EQ(a.children, (std::vector<UITouchPtr>{touches["B"], touches["C"]}));
    EXPECT_EQ(b.root.lock(), touches["A"]);
    EXPECT_EQ((std::vector<int>{a.number, b.number, c.number}), (std::vector<int>{0, 1, 2}));

    run("up A\n");
    EXPECT_EQ(buffer.current_root(), touches["B"]);
    EXPECT_TRUE(a.children.empty());
    EXPECT_EQ(b.root.lock(), nullptr);
    EXPECT_EQ(b.children, std::vector<UITouchPtr>{touches["C"]});
    EXPECT_EQ(c.root.lock(), touches["B"]);
    EXPECT_EQ(a.status, 1);

    // Nothing but the buffer and this test holds the touches; a child never
    // keeps its root alive.
    std::weak_ptr<UITouch> weakB = touches["B"];
    std::weak_ptr<UITouch> weakC = touches["C"];
    run("up C\nup B\n");
    touches.clear();
    buffer.resetState();
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(weakC.expired());
}

TEST_F(TouchesBufferTest, TheDownPointIsKeptAndDescribed) {
    run("down A 12 34\nmove A 20 34\n");
    auto& a = UITouchAdditions::of(*touches["A"]);
    EXPECT_EQ(a.origin_x, 12);
    EXPECT_EQ(a.origin_y, 34);
    EXPECT_EQ(a.last_x, 12); // until a swipe is detected
    EXPECT_EQ(a.description(), "number: 0\nstatus: 0\nstart_time_x 0\nstart_time_y 0\n"
                               "last_x 12\nlast_y 34\nisSwipe 0\nswipe_direction \n");
}

} // namespace
