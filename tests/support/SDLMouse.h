#pragma once
// A mouse event pushed into SDL's queue for a window, as a user's click or
// drag arrives there; under the dummy video driver nothing else sends any.

#include <SDL.h>

namespace vantle::test {

// A motion event for SDL_MOUSEMOTION (the button is not read), else a press
// or release of the button.
inline void pushMouseEvent(SDL_Window* window, Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

} // namespace vantle::test
