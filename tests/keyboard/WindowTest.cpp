// vantle-keyboard's window on SDL's dummy driver: mouse clicks become
// touches that type into the notes field, and the window's surface shows
// what the renderer draws.

#include "ExtensionTestSupport.h"

#include <Window.h>

#include <SDL.h>
#include <SDLMouse.h>

#include <cmath>

namespace vantle::test {
namespace {

class KeyboardWindowTest : public ExtensionTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ExtensionTest::SetUp();
        present();
        Error error;
        window = Window::open({"test", CGSizeMake(375, 667)}, &error);
        ASSERT_TRUE(window) << error.description << ": " << error.failureReason;
        window->showView(host->windowPointer());
        window->setBeforeDraw([this] { host->layout(); });
        advance(3); // the first showing's hint has come and gone
    }
    void TearDown() override {
        window.reset();
        ExtensionTest::TearDown();
    }

    void click(Uint8 button, CGPoint inInputView) {
        const CGPoint at = inputView().convertPoint(inInputView, nullptr);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            test::pushMouseEvent(window->sdlWindow(), type, button, static_cast<int>(std::lround(at.x)),
                                 static_cast<int>(std::lround(at.y)));
            window->processEvents();
            advance(0.05);
        }
        advance(0.2);
        window->processEvents();
    }

    std::unique_ptr<Window> window;
};

TEST_F(KeyboardWindowTest, ALeftClickTypesOneLetterAndARightClickTwoFortyPointsApart) {
    click(SDL_BUTTON_LEFT, keyCentre("h"));
    EXPECT_EQ(host->document().text(), "H");

    // Two fingers side by side, on the keys to either side of the pointer.
    const CGPoint w = keyCentre("w"), e = keyCentre("e");
    ASSERT_NEAR(e.x - w.x, Window::kTwoFingerSpacing, 3);
    click(SDL_BUTTON_RIGHT, CGPointMake((w.x + e.x) / 2, w.y));
    EXPECT_EQ(host->document().text(), "Hwe");
}

TEST_F(KeyboardWindowTest, TheSurfaceShowsTheRenderedScreen) {
    click(SDL_BUTTON_LEFT, keyCentre("c"));
    window->redrawIfNeeded();
    RenderedImage screen = host->render();
    const CGPoint c = inputView().convertPoint(keyCentre("c"), nullptr);
    const CGPoint probes[] = {{1, 452}, {1, 666}, {188, 520}, {300, 300}, {14, 42}, c};
    for (const CGPoint& p : probes) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        EXPECT_EQ(window->surfacePixel(x, y).argb(), screen.pixelARGB(x, y)) << x << "," << y;
    }
    // The notes field shows the letter typed: ink where its text begins.
    bool ink = false;
    for (int x = 12; x < 30 && !ink; ++x)
        for (int y = 28; y < 52 && !ink; ++y) ink = window->surfacePixel(x, y).red() < 0.3;
    EXPECT_TRUE(ink);
}

} // namespace
} // namespace vantle::test
