/*
 * Opens an SDL window, draws a layer tree into it with cairo and turns SDL's input into touches.
 * run() repeats processEvents, which alternates the run loop's tasks with handle() and then
 * redraws if needed, and sleeps until the next event or task. Mouse and touchscreen input meet in
 * deliver(), which passes each batch to the touch handler; showView makes that handler a
 * UITouchFeed. Drawing is skipped while the layers' change count stands still, so whatever else
 * alters the picture sets neverDrawn_.
 */
#include "Window.h"

#include <CGContext.h>
#include <Log.h>
#include <ViewRenderer.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>

namespace vantle {

// On success the returned window takes over both the SDL window and the hold on the video
// subsystem, and its destructor releases them in that order.
std::unique_ptr<Window> Window::open(const Options& options, Error* error) {
    // The mouse and the touchscreen each speak for themselves: neither is
    // to be reported a second time as the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = Error{"vantle.window", 1, what, SDL_GetError()};
        return nullptr;
    };
    if (options.size.width < 1 || options.size.height < 1)
        return fail("The window needs a size of at least one point");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("No display is available");
    // Sizes are rounded to whole pixels, so a width of 375.5 asks for 376.
    SDL_Window* window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
        static_cast<int>(std::lround(options.size.width)),
        static_cast<int>(std::lround(options.size.height)), SDL_WINDOW_SHOWN);
    if (!window) {
        // The error is built before the subsystem is released, so that it carries SDL's message
        // about the window and not about the cleanup.
        auto result = fail("The window could not be opened");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    int w = 0, h = 0;
    // The size is read back because the system may grant another than was asked, and touchscreen
    // positions are scaled by it.
    SDL_GetWindowSize(window, &w, &h);
    return std::unique_ptr<Window>(new Window(window, CGSizeMake(w, h)));
}

Window::Window(SDL_Window* window, CGSize size) : window_(window), size_(size) {
    // Reserves an event type of our own, which run() pushes to end a wait.
    wakeEvent_ = SDL_RegisterEvents(1);
}

Window::~Window() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setRootLayer(std::shared_ptr<CALayer> root) {
    root_ = std::move(root);
    // Swapping the root need not move the change count, so the next check is forced to draw.
    neverDrawn_ = true;
}

void Window::showView(std::shared_ptr<UIWindow> root) {
    rootView_ = root;
    feed_ = root ? std::make_unique<UITouchFeed>(root) : nullptr;
    setRootLayer(root ? root->layer().shared_from_this() : nullptr);
    // This replaces any handler set earlier. With a null root there is no feed and touches are
    // dropped.
    setTouchHandler([this](const std::vector<WindowTouch>& touches) {
        if (!feed_ || touches.empty()) return;
        // Only the window's losing the pointer cancels, and it cancels all.
        if (touches.front().phase == WindowTouch::Phase::Cancelled) {
            feed_->cancelAll();
            return;
        }
        // Indexed by WindowTouch::Phase, so the order must match that enum. The first touch's
        // phase stands for the batch, since every batch sent through deliver() has a single phase.
        static constexpr UITouchPhase phases[] = {UITouchPhase::Began, UITouchPhase::Moved,
                                                  UITouchPhase::Ended, UITouchPhase::Cancelled};
        std::vector<UITouchFeed::Change> changes;
        for (const auto& t : touches) changes.push_back({t.finger, t.location});
        feed_->deliver(phases[static_cast<int>(touches.front().phase)], changes);
    });
}

void Window::setBackgroundColor(UIColor color) {
    background_ = color;
    neverDrawn_ = true;
}

// --- Drawing -----------------------------------------------------------------

bool Window::redrawIfNeeded() {
    // Layout and the hook may both change layers, so they run before the count is compared and
    // their changes are drawn in this same pass.
    if (rootView_) rootView_->layoutIfNeeded();
    if (beforeDraw_) beforeDraw_();
    if (!neverDrawn_ && CALayer::changeCount() == drawnChanges_) return false;
    redraw();
    return true;
}

void Window::redraw() {
    // Fetched for each drawing, because SDL invalidates the surface when the window is resized.
    // Without one, neither the count nor neverDrawn_ is updated, so the next check tries again.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        log(LogLevel::Warning, "window", std::string("no window surface: ") + SDL_GetError());
        return;
    }
    // Taken before drawing, so a change made while drawing still causes another pass.
    drawnChanges_ = CALayer::changeCount();
    RenderedImage picture(target->w, target->h);
    cairo_t* cr = cairo_create(picture.surface());
    CGContext::setSourceColor(cr, background_.colorWithAlphaComponent(1));
    cairo_paint(cr);
    if (root_) ViewRenderer::draw(*root_, cr);
    cairo_destroy(cr);
    // cairo must finish its pending drawing before the pixels are read directly.
    cairo_surface_flush(picture.surface());
    // cairo's ARGB32 on an opaque background is SDL's ARGB8888; the blit
    // converts to whatever the window uses.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(picture.surface()), picture.width(), picture.height(), 32,
        cairo_image_surface_get_stride(picture.surface()), SDL_PIXELFORMAT_ARGB8888);
    if (source) {
        // Copies the pixels as they are, without mixing them with the last picture.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source, nullptr, target, nullptr);
        // This surface only borrows the picture's memory, so it must go before the picture does.
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window_);
    neverDrawn_ = false;
    ++redraws_;
}

UIColor Window::surfacePixel(int x, int y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return UIColor::clearColor();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    // Rows are pitch bytes apart, which can be more than the width needs. With 4 bytes a pixel and
    // a pitch of 1500, the pixel at x 10, y 2 starts at byte 3040.
    const auto* row = static_cast<const unsigned char*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * bytes, static_cast<std::size_t>(std::min(bytes, 4)));
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return UIColor::colorWithARGB(static_cast<std::uint32_t>(a) << 24 |
                                  static_cast<std::uint32_t>(r) << 16 |
                                  static_cast<std::uint32_t>(g) << 8 | b);
}

// --- Touches -------------------------------------------------------------------

void Window::deliver(std::vector<WindowTouch> touches) {
    // Empty batches end here, so cancelAllTouches may be called with nothing down.
    if (touchHandler_ && !touches.empty()) touchHandler_(touches);
}

// With two fingers, a pointer at (100, 50) gives (80, 50) and (120, 50).
std::vector<CGPoint> Window::mouseFingerPoints(CGPoint at) const {
    if (mouseFingers_ == 2)
        return {CGPointMake(at.x - kTwoFingerSpacing / 2, at.y),
                CGPointMake(at.x + kTwoFingerSpacing / 2, at.y)};
    return {at};
}

// The mouse's fingers are numbered 0 and 1. mouseFingers_ must be set before this is called.
void Window::deliverMouse(WindowTouch::Phase phase, CGPoint at) {
    std::vector<WindowTouch> touches;
    const auto points = mouseFingerPoints(at);
    for (int i = 0; i < mouseFingers_; ++i)
        touches.push_back({i, phase, points[static_cast<std::size_t>(i)]});
    deliver(std::move(touches));
}

void Window::mouseDown(int button, CGPoint at) {
    // A second button while one is held changes nothing: the fingers stay
    // the ones the first button put down.
    if (mouseButton_ != 0) return;
    // Other buttons leave mouseButton_ at 0, so their moves and releases are ignored too.
    if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT) return;
    mouseButton_ = button;
    mouseFingers_ = button == SDL_BUTTON_RIGHT ? 2 : 1;
    deliverMouse(WindowTouch::Phase::Began, at);
}

void Window::mouseMoved(CGPoint at) {
    if (mouseButton_ != 0) deliverMouse(WindowTouch::Phase::Moved, at);
}

void Window::mouseUp(CGPoint at) {
    if (mouseButton_ == 0) return;
    // Sent before the fields are cleared, since deliverMouse reads the finger count.
    deliverMouse(WindowTouch::Phase::Ended, at);
    mouseButton_ = 0;
    mouseFingers_ = 0;
}

void Window::cancelAllTouches() {
    std::vector<WindowTouch> touches;
    for (int i = 0; i < mouseFingers_; ++i)
        touches.push_back({i, WindowTouch::Phase::Cancelled, CGPoint{}});
    // All state is cleared before the delivery. A later release or finger motion then matches
    // nothing and is dropped, so a cancelled touch does not also end.
    mouseButton_ = 0;
    mouseFingers_ = 0;
    for (const auto& [device, finger] : screenFingers_)
        touches.push_back({finger, WindowTouch::Phase::Cancelled, CGPoint{}});
    screenFingers_.clear();
    deliver(std::move(touches));
}

void Window::handle(const SDL_Event& event) {
    auto mousePoint = [](int x, int y) { return CGPointMake(x, y); };
    // SDL reports fingers as fractions of the window: (0.5, 0.5) in 375 by 667 is (187.5, 333.5).
    auto screenPoint = [&](float x, float y) {
        return CGPointMake(static_cast<double>(x) * size_.width,
                           static_cast<double>(y) * size_.height);
    };
    switch (event.type) {
    case SDL_QUIT: stopRequested_ = true; break;
    case SDL_WINDOWEVENT:
        // The system may have lost the window's contents although no layer changed.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) neverDrawn_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAllTouches();
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) stopRequested_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID)
            mouseDown(event.button.button, mousePoint(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            mouseMoved(mousePoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // Only the button that put the fingers down can lift them.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == mouseButton_)
            mouseUp(mousePoint(event.button.x, event.button.y));
        break;
    case SDL_FINGERDOWN: {
        // Numbers restart at 2, clear of the mouse's, only when no finger is down. If 2 and 3 are
        // down and 2 lifts, the next finger is 4, since 3 is still in use.
        if (screenFingers_.empty()) nextFinger_ = 2;
        const int finger = nextFinger_++;
        screenFingers_[static_cast<long long>(event.tfinger.fingerId)] = finger;
        deliver({{finger, WindowTouch::Phase::Began, screenPoint(event.tfinger.x, event.tfinger.y)}});
        break;
    }
    case SDL_FINGERMOTION: {
        auto it = screenFingers_.find(static_cast<long long>(event.tfinger.fingerId));
        if (it != screenFingers_.end())
            deliver({{it->second, WindowTouch::Phase::Moved,
                      screenPoint(event.tfinger.x, event.tfinger.y)}});
        break;
    }
    case SDL_FINGERUP: {
        auto it = screenFingers_.find(static_cast<long long>(event.tfinger.fingerId));
        if (it != screenFingers_.end()) {
            // Copied out because erasing the entry invalidates the iterator.
            const int finger = it->second;
            screenFingers_.erase(it);
            deliver({{finger, WindowTouch::Phase::Ended,
                      screenPoint(event.tfinger.x, event.tfinger.y)}});
        }
        break;
    }
    default:
        // From here on a new task pushes a fresh wake event; tasks posted earlier are already in
        // the loop and run on its next pass.
        if (event.type == wakeEvent_) wakePending_->store(false);
        break;
    }
}

// --- The loop --------------------------------------------------------------------

void Window::processEvents(RunLoop& loop) {
    loop.runUntilIdle();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Tasks run after each event, so what one event posted is done before the next is handled.
        // The redraw comes once, after the whole queue.
        handle(event);
        loop.runUntilIdle();
    }
    redrawIfNeeded();
}

void Window::run(RunLoop& loop) {
    // A stop() made before run() is forgotten here.
    stopRequested_ = false;
    const std::uint32_t wakeEvent = wakeEvent_;
    // The handler holds the shared flag and the event type but not this window, because other
    // threads may call it.
    auto pending = wakePending_;
    loop.setWakeHandler([wakeEvent, pending] {
        // Only the first post since the last handled wake pushes an event, so a burst of posts
        // does not fill SDL's queue.
        if (pending->exchange(true)) return;
        SDL_Event wake;
        SDL_zero(wake);
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
    });
    while (!stopRequested_) {
        processEvents(loop);
        if (stopRequested_) break;
        const auto next = loop.nextTaskTime();
        if (next && loop.clock().isVirtual()) {
            // Time on a virtual clock passes only when played: the loop
            // moves on to its next task as long as no event waits.
            SDL_Event event;
            // One waiting event is handled per turn; with none, the clock moves exactly to the
            // next task, so 0.5 s ahead is played as 0.5 s.
            if (SDL_PollEvent(&event))
                handle(event);
            else
                loop.runFor(*next - loop.clock().now());
            continue;
        }
        // With no task due there is no time limit, and only an event ends the wait.
        int timeout = -1;
        if (next) {
            const auto wait = *next - loop.clock().now();
            // Rounded up, so 2.3 ms waits 3 and the loop does not spin just before a task is due.
            // An overdue task gives 0.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
            timeout = static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
        }
        SDL_Event event;
        const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
        // A timeout brings no event; the next turn's processEvents then runs the task that came
        // due.
        if (got) handle(event);
    }
    // Posts made after the run no longer push wake events.
    loop.setWakeHandler({});
}

} // namespace vantle
