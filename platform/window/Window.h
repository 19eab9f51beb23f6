#pragma once
// A window of a fixed size in points (one pixel per point) that shows a
// layer tree and redraws it whenever a layer changed, and turns the pointer
// into touches: the left mouse button is one finger, the right button two
// fingers side by side (kTwoFingerSpacing apart, centred on the pointer),
// and each touchscreen finger is a finger of its own.
//
// run() shares the thread with a RunLoop: it runs the loop's due tasks,
// then waits for window events no longer than until the loop's next task
// (a task posted from another thread wakes it). On a virtual clock it plays
// the loop forward to its next task instead of waiting.

#include <CALayer.h>
#include <Error.h>
#include <UITouchFeed.h>
#include <UIWindow.h>
#include <RunLoop.h>
#include <UIColor.h>
#include <VNGeometry.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace vantle {

struct WindowTouch {
    enum class Phase { Began, Moved, Ended, Cancelled };
    int finger = 0; // the same number from a finger's down to its lift
    Phase phase = Phase::Began;
    CGPoint location; // window points
    friend bool operator==(const WindowTouch&, const WindowTouch&) = default;
};

class Window {
public:
    static constexpr double kTwoFingerSpacing = 40;

    struct Options {
        std::string title = "Vantle";
        CGSize size{375, 667};
    };
    // Touches that changed together, as one event.
    using TouchHandler = std::function<void(const std::vector<WindowTouch>& touches)>;

    // Null, with the error, when no window can be opened.
    static std::unique_ptr<Window> open(const Options& options, Error* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    CGSize size() const { return size_; }
    SDL_Window* sdlWindow() const { return window_; }

    // Shows a view tree: it is laid out before every drawing, and the
    // pointer's touches go to its dispatcher (window points are its points).
    void showView(std::shared_ptr<UIWindow> root);
    // Or any layer tree, drawn from the root's own coordinates.
    void setRootLayer(std::shared_ptr<CALayer> root);
    // Runs before every check for changes, so that views lay themselves
    // out before they are drawn.
    void setBeforeDraw(std::function<void()> hook) { beforeDraw_ = std::move(hook); }
    void setTouchHandler(TouchHandler handler) { touchHandler_ = std::move(handler); }
    // Drawn where no layer draws.
    void setBackgroundColor(UIColor color);

    // Until the window is closed or stop() is called.
    void run(RunLoop& loop = RunLoop::main());
    void stop() { stopRequested_ = true; }
    // One pass without waiting: the loop's due tasks, every queued window
    // event, and a redraw when something changed.
    void processEvents(RunLoop& loop = RunLoop::main());
    // Draws when a layer changed since the last drawing; whether it drew.
    bool redrawIfNeeded();
    void redraw();
    int redrawCount() const { return redraws_; }

    // The colour the window's surface shows at a point.
    UIColor surfacePixel(int x, int y) const;

private:
    Window(SDL_Window* window, CGSize size);
    void handle(const SDL_Event& event);
    void deliver(std::vector<WindowTouch> touches);
    // The mouse's fingers, all in one phase.
    void deliverMouse(WindowTouch::Phase phase, CGPoint at);
    void mouseDown(int button, CGPoint at);
    void mouseMoved(CGPoint at);
    void mouseUp(CGPoint at);
    void cancelAllTouches();
    std::vector<CGPoint> mouseFingerPoints(CGPoint at) const;

    SDL_Window* window_;
    CGSize size_;
    std::shared_ptr<CALayer> root_;
    std::shared_ptr<UIWindow> rootView_;
    std::unique_ptr<UITouchFeed> feed_;
    std::function<void()> beforeDraw_;
    TouchHandler touchHandler_;
    UIColor background_ = UIColor::blackColor();
    std::uint64_t drawnChanges_ = 0;
    bool neverDrawn_ = true;
    int redraws_ = 0;
    bool stopRequested_ = false;
    // The mouse's fingers while a button is down (0, 1 or 2 of them).
    int mouseButton_ = 0;
    int mouseFingers_ = 0;
    // Touchscreen fingers: the device's id to ours.
    std::map<long long, int> screenFingers_;
    int nextFinger_ = 2;
    std::uint32_t wakeEvent_ = 0;
    std::shared_ptr<std::atomic<bool>> wakePending_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace vantle
