#include "AppTestSupport.h"

#include <Window.h>

#include <SDL.h>

namespace vantle::test {
namespace {

class WindowTest : public AppTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        AppTest::SetUp();
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window->sdlWindow());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window->sdlWindow());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
        window->processEvents();
    }
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, TheWindowShowsTheAppAndPagesWithTheMouse) {
    keyboardIsSetUp(true, true);
    host.launch();
    Error error;
    window = Window::open({"Vantle", CGSizeMake(375, 667)}, &error);
    ASSERT_TRUE(window) << error.description;
    window->showView(host.appWindow());
    window->processEvents();
    EXPECT_GT(window->redrawCount(), 0);
    ASSERT_EQ(tabs().selectedIndex(), 1u);
    EXPECT_EQ(window->surfacePixel(140, 62).argb(), 0xFFFFFFFFu); // the indicator

    // The left button drags the pages left at 600 points a second.
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    for (int x = 290; x >= 130; x -= 10) {
        advance(1.0 / 60);
        mouse(SDL_MOUSEMOTION, x, 300);
    }
    mouse(SDL_MOUSEBUTTONUP, 130, 300);
    advance(1);
    window->processEvents();
    EXPECT_EQ(tabs().selectedIndex(), 2u);
    EXPECT_EQ(tabs().containerView()->contentOffset(), CGPointMake(750, 0));
    EXPECT_EQ(window->surfacePixel(230, 62).argb(), 0xFFFFFFFFu);
    EXPECT_EQ(window->surfacePixel(140, 62).argb(), 0xFF2D2D2Du);
    window.reset(); // closed by the test itself
}

} // namespace
} // namespace vantle::test
