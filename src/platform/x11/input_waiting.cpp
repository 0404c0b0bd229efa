#include "platform/x11/input_waiting.h"

#include <poll.h>

#include "platform/x11/sdl_x_window.h"

bool X11InputWaiting(SDL_Window* window) {
    const XWindowOf x = XWindowOfSdl(window);
    if (x.display == nullptr) {
        return true;
    }
    if (XEventsQueued(x.display, QueuedAlready) > 0) {
        return true;
    }
    pollfd ready = {ConnectionNumber(x.display), POLLIN, 0};
    return poll(&ready, 1, 0) != 0;
}
