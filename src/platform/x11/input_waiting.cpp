#include "platform/x11/input_waiting.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

bool X11InputWaiting(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    if (XEventsQueued(display, QueuedAlready) > 0) {
        return true;
    }
    pollfd ready = {ConnectionNumber(display), POLLIN, 0};
    return poll(&ready, 1, 0) != 0;
}
