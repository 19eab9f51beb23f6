/*
 * Checks that text touch scripts are refused with exact messages, grouped into events and played
 * on a view. The first tests need only the parser and files in a temporary directory. The play
 * test uses the fixture's window, log and virtual clock: a view writes down each event it
 * receives, and the whole log is compared, so a missing, extra or reordered event fails.
 */
#include "UITestSupport.h"

#include <TempDir.h>

#include <fstream>

namespace vantle::test {
namespace {

TEST(TouchScriptTest, BadScriptsAreRefusedNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    std::vector<Case> cases = {
        {"0.5 0 down 1 1\n0.4 0 up 1 1\n", "touches.txt:2: time goes back (0.4 after 0.5)"},
        {"0 0 down 1 1\n0.1 0 down 2 2\n0.2 0 up 1 1\n",
         "touches.txt:2: finger 0 goes down twice (down since line 1)"},
        {"0 3 move 1 1\n", "touches.txt:1: finger 3 is not down"},
        {"0 0 down 1 1\n0.1 0 up 1 1\n0.2 0 cancel 1 1\n", "touches.txt:3: finger 0 is not down"},
        {"# two fingers\n0 1 down 1 1\n0 2 down 5 5\n0.1 2 up 5 5\n",
         "touches.txt:4: finger 1 is still down at the end (down since line 2)"},
        {"0 0 press 1 1\n", "touches.txt:1: unknown change \"press\" (down, move, up or cancel)"},
        {"-1 0 down 1 1\n", "touches.txt:1: bad time \"-1\""},
        {"0 x down 1 1\n", "touches.txt:1: bad finger \"x\""},
        {"\n\n0 0 down 1 nan\n", "touches.txt:3: bad point \"1 nan\""},
        {"0 0 down 1\n", "touches.txt:1: expected \"<seconds> <finger> down|move|up|cancel <x> <y>\""},
    };
    for (const Case& c : cases) {
        // A fresh error for each case keeps one case's message from passing as the next one's.
        Error error;
        EXPECT_FALSE(UITouchScript::parse(c.text, "touches.txt", &error)) << c.text;
        EXPECT_EQ(error.description, c.error);
        EXPECT_EQ(error.domain, kUITouchScriptErrorDomain);
    }
    TempDir dir;
    Error error;
    EXPECT_FALSE(UITouchScript::load(dir / "missing.txt", &error));
    // Only the file's name is looked for, so the rest of the message may change freely.
    EXPECT_NE(error.description.find("missing.txt"), std::string::npos) << error.description;
}

TEST(TouchScriptTest, SameTimeAndPhaseMakeOneEventAndCommentsAreSkipped) {
    TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before load reads it. CRLF and LF endings are mixed on purpose of the check: both must
    // parse.
    std::ofstream(dir / "two.txt") << "# two thumbs\r\n"
                                      "0 0 down 10 10\r\n"
                                      "0 1 down 50 10   # together\r\n"
                                      "\r\n"
                                      "0.1 0 move 12 10\n"
                                      "0.1 1 move 52 10\n"
                                      "0.1 0 move 14 10\n" // the same finger again: a new event
                                      "0.25 1 up 52 10\n"
                                      "0.25 0 up 14 10\n";
    Error error;
    auto script = UITouchScript::load(dir / "two.txt", &error);
    ASSERT_TRUE(script) << error.description;
    std::vector<std::pair<UITouchPhase, std::size_t>> shape;
    for (const auto& event : script->events()) shape.push_back({event.phase, event.changes.size()});
    EXPECT_EQ(shape, (std::vector<std::pair<UITouchPhase, std::size_t>>{
                         {UITouchPhase::Began, 2}, {UITouchPhase::Moved, 2},
                         {UITouchPhase::Moved, 1}, {UITouchPhase::Ended, 2}}));
    EXPECT_EQ(script->events()[2].line, 7);
    EXPECT_EQ(script->duration(), 0.25);
}

// Logs every touch of every event as the view sees it.
class TouchLogView : public UIView {
public:
    TouchLogView(CGRect frame, Log& log) : UIView(frame), log_(log) {
        // In UIKit a view takes one finger at a time unless this is set, and the play test puts a
        // second finger down while the first is held.
        setMultipleTouchEnabled(true);
    }
    void touchesBegan(const UITouchSet&, const UIEvent* e) override { note(e); }
    void touchesMoved(const UITouchSet&, const UIEvent* e) override { note(e); }
    void touchesEnded(const UITouchSet&, const UIEvent* e) override { note(e); }

private:
    // Reads all the event's touches rather than the set given to the handler, so a finger that is
    // held still shows up as stationary. Each entry is "phase(now<-before)" in this view's own
    // coordinates.
    void note(const UIEvent* event) {
        std::string line;
        char text[96];
        std::snprintf(text, sizeof text, "@%.2f", event->timestamp());
        line = text;
        for (const auto& touch : event->allTouches()) {
            CGPoint p = touch->locationInView(this);
            CGPoint q = touch->previousLocationInView(this);
            std::snprintf(text, sizeof text, " %s(%g,%g<-%g,%g)", phaseName(touch->phase()).c_str(),
                          p.x, p.y, q.x, q.y);
            line += text;
        }
        log_.push_back(line);
    }
    Log& log_;
};

class TouchScriptPlayTest : public UITest {};

TEST_F(TouchScriptPlayTest, PlaysInTheViewsCoordinatesAtTheScriptsTimes) {
    auto pad = std::make_shared<TouchLogView>(CGRectMake(40, 200, 200, 100), log);
    // With this bounds origin, the script's point (10, 20) lies 10 below the view's top edge, at
    // (50, 210) in the window.
    pad->setBounds(CGRectMake(0, 10, 200, 100)); // scrolled: its coordinates start lower
    window->addSubview(pad);
    play(*pad, "0 0 down 10 20\n"
               "0.05 1 down 100 20\n"
               "0.1 0 move 15 25\n"
               "0.2 1 up 100 20\n"
               "0.3 0 up 15 25\n");
    // A stationary touch keeps its last previous point: at 0.20 finger 0 still reads 10,20 as
    // before, and only its own next change, at 0.30, brings that up to 15,25.
    EXPECT_EQ(log, (Log{"@0.00 began(10,20<-10,20)",
                        "@0.05 stationary(10,20<-10,20) began(100,20<-100,20)",
                        "@0.10 moved(15,25<-10,20) stationary(100,20<-100,20)",
                        "@0.20 stationary(15,25<-10,20) ended(100,20<-100,20)",
                        "@0.30 ended(15,25<-15,25)"}));
    // Playing moves the virtual clock to the time of the last event; the tolerance covers
    // conversion between seconds and clock ticks.
    EXPECT_NEAR(now(), 0.3, 1e-9);

    auto loose = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    auto script = UITouchScript::parse("0 0 down 1 1\n0.1 0 up 1 1\n", "x");
    ASSERT_TRUE(script);
    // The script itself is valid, so the error can come only from playing it on a view without a
    // window.
    MaybeError failed = script->play(*loose);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->description, "cannot play touches: the view is in no window");
}

} // namespace
} // namespace vantle::test
