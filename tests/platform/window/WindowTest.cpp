/*
 * Feeds synthetic SDL events to a Window and checks the touches, pixels and redraw counts that
 * come out. The fixture selects SDL's dummy video driver, installs a virtual clock, opens a 200 by
 * 120 window and records what its touch handler receives. Tests queue input first, then call
 * processEvents() or run() to have it handled, and only then compare results.
 */
#include <CALayer.h>
#include <Clock.h>
#include <RunLoop.h>
#include <UITouch.h>
#include <UIWindow.h>
#include <Window.h>

#include <SDL.h>
#include <SDLMouse.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vantle {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Clock::setCurrent(clock);
        Error error;
        window = Window::open({"test", CGSizeMake(200, 120)}, &error);
        ASSERT_TRUE(window) << error.description << ": " << error.failureReason;
        // Each handler call becomes one entry, so a test can tell two fingers in one batch from
        // two batches of one finger.
        window->setTouchHandler([this](const std::vector<WindowTouch>& touches) {
            events.push_back(touches);
        });
    }

    // Only queues the event; nothing reaches the handler until the window processes its queue.
    void mouse(Uint32 type, Uint8 button, int x, int y) {
        test::pushMouseEvent(window->sdlWindow(), type, button, x, y);
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<Window> window;
    std::vector<std::vector<WindowTouch>> events;
};

using Phase = WindowTouch::Phase;

// The right button's two fingers sit 20 points either side of the pointer: a press at x 100 gives
// x 80 and 120, with y unchanged.
TEST_F(WindowTest, TheLeftButtonIsOneFingerAndTheRightTwoFortyPointsApart) {
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 60);
    mouse(SDL_MOUSEMOTION, 0, 70, 60);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 80, 60);
    mouse(SDL_MOUSEMOTION, 0, 90, 60); // no button: no touch
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50); // while the right is down: ignored
    // This release yields no batch either; the pair ends only with the right button's own release.
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 90);
    window->processEvents();

    const std::vector<std::vector<WindowTouch>> expected = {
        {{0, Phase::Began, {50, 60}}},
        {{0, Phase::Moved, {70, 60}}},
        {{0, Phase::Ended, {80, 60}}},
        {{0, Phase::Began, {80, 50}}, {1, Phase::Began, {120, 50}}},
        {{0, Phase::Ended, {80, 90}}, {1, Phase::Ended, {120, 90}}},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(WindowTest, TouchscreenFingersAreFingersOfTheirOwnAndLosingFocusCancelsThem) {
    // Touchscreen positions are fractions of the window, so (0.5, 0.25) is (100, 30) in a window
    // of 200 by 120.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f); // already up
    window->processEvents();
    ASSERT_EQ(events.size(), 3u);
    // SDL's finger ids 7 and 9 arrive as 2 and 3, clear of the 0 and 1 that the mouse buttons use.
    EXPECT_EQ(events[0], (std::vector<WindowTouch>{{2, Phase::Began, {100, 60}}}));
    EXPECT_EQ(events[1], (std::vector<WindowTouch>{{3, Phase::Began, {50, 60}}}));
    EXPECT_EQ(events[2], (std::vector<WindowTouch>{{2, Phase::Ended, {100, 30}}}));

    SDL_Event lost;
    SDL_zero(lost);
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    window->processEvents();
    ASSERT_EQ(events.size(), 4u);
    // Finger 2 has already ended, so only finger 3 is left to cancel, and its position is the
    // default one.
    EXPECT_EQ(events[3], (std::vector<WindowTouch>{{3, Phase::Cancelled, {}}}));
}

TEST_F(WindowTest, TheSurfaceShowsTheTreeAndRedrawsOnlyWhenItChanged) {
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 200, 120));
    root->setBackgroundColor(UIColor::colorWithARGB(0xFF2D2D2D));
    auto key = CALayer::layer();
    key->setFrame(CGRectMake(20, 20, 40, 40));
    key->setBackgroundColor(UIColor::redColor());
    root->addSublayer(key);
    int layouts = 0;
    // Counts passes, not redraws: after two passes it stands at 2 while redrawCount() is still 1.
    window->setBeforeDraw([&] { ++layouts; });
    window->setRootLayer(root);

    window->processEvents();
    EXPECT_EQ(window->redrawCount(), 1);
    // The key covers 20 to 60 on both axes, so (30, 30) shows it and (100, 100) shows the root
    // behind it.
    EXPECT_EQ(window->surfacePixel(30, 30).argb(), 0xFFFF0000u);
    EXPECT_EQ(window->surfacePixel(100, 100).argb(), 0xFF2D2D2Du);

    window->processEvents();
    EXPECT_EQ(window->redrawCount(), 1);
    EXPECT_EQ(layouts, 2);

    // A change made by a task on the loop shows at the next pass.
    RunLoop::main().post([&] { key->setBackgroundColor(UIColor::blueColor()); });
    window->processEvents();
    EXPECT_EQ(window->redrawCount(), 2);
    EXPECT_EQ(window->surfacePixel(30, 30).argb(), 0xFF0000FFu);
}

TEST_F(WindowTest, RunPlaysTheLoopsTasksUntilTheWindowIsClosed) {
    RunLoop::main().postAfter(std::chrono::milliseconds(300), [] {
        SDL_Event quit;
        SDL_zero(quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    window->run();
    // Exact equality holds because time is virtual: it starts at zero and must stop at the moment
    // the quit task falls due.
    EXPECT_EQ(clock->now().time_since_epoch(), std::chrono::milliseconds(300));
}

// Logs the touches that reach it: how many, and where.
class TouchLog : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const UITouchSet& touches, const UIEvent*) override {
        for (const auto& t : touches) began.push_back(t->locationInView(this));
    }
    void touchesEnded(const UITouchSet& touches, const UIEvent*) override {
        ended += static_cast<int>(touches.size());
    }
    std::vector<CGPoint> began;
    int ended = 0;
};

TEST_F(WindowTest, AShownViewTreeGetsThePointersTouchesAndIsLaidOutAndDrawn) {
    auto root = std::make_shared<UIWindow>(CGRectMake(0, 0, 200, 120));
    auto pad = std::make_shared<TouchLog>(CGRectMake(0, 20, 200, 100));
    pad->setMultipleTouchEnabled(true);
    pad->setBackgroundColor(UIColor::greenColor());
    root->addSubview(pad);
    window->showView(root);
    // Marked after showView(), so the needsLayout() check below shows that processEvents() did the
    // layout.
    pad->setNeedsLayout();

    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 60);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 70);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 70);
    window->processEvents();
    // The pad's top is at y 20, so window y 60 becomes 40 and 70 becomes 50.
    EXPECT_EQ(pad->began, (std::vector<CGPoint>{{50, 40}, {80, 50}, {120, 50}}));
    EXPECT_EQ(pad->ended, 3);
    EXPECT_FALSE(pad->needsLayout());
    EXPECT_EQ(window->surfacePixel(10, 30).argb(), 0xFF00FF00u);
    EXPECT_EQ(window->surfacePixel(10, 10).argb(), 0xFF000000u); // nothing draws there
}

} // namespace
} // namespace vantle
