#include "platform/x11/black_background.h"

#include "platform/x11/sdl_x_window.h"

void GiveBlackBackground(SDL_Window* window) {
    const XWindowOf x = XWindowOfSdl(window);
    if (x.display == nullptr) {
        return;
    }
    // Pixel 0 is black on every visual a window of ours can have: TrueColor,
    // and DirectColor with the even ramp SDL gives it.
    XSetWindowBackground(x.display, x.window, 0);
}
