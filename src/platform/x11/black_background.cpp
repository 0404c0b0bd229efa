#include "platform/x11/black_background.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

void GiveBlackBackground(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // Pixel 0 is black on every visual a window of ours can have: TrueColor,
    // and DirectColor with the even ramp SDL gives it.
    XSetWindowBackground(info.info.x11.display, info.info.x11.window, 0);
}
