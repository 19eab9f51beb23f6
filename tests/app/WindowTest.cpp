/*
 * Opens a real SDL window over the launched app and drives it with synthetic mouse events,
 * checking that a drag changes the selected tab and that the drawn pixels follow.
 */
#include "AppTestSupport.h"

#include <Window.h>

#include <SDLMouse.h>

namespace vantle::test {
namespace {

class WindowTest : public AppTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        AppTest::SetUp();
    }
    void mouse(Uint32 type, int x, int y) {
        pushMouseEvent(window->sdlWindow(), type, SDL_BUTTON_LEFT, x, y);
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
    // Seventeen steps cover 170 points, less than half of the 375-point page, so the release speed
    // matters as well as the distance.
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
