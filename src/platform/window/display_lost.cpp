#include "platform/window/display_lost.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>

#include "platform/wayland/sdl_wayland_window.h"
#include "platform/window/window_record.h"

namespace {

[[noreturn]] void SayLostAndEnd() {
    std::fprintf(stderr, "%s: lost its display (the display server has gone)\n",
                 program_invocation_short_name);
    // Nothing at exit can reach the display any more: handing the focus
    // back would only fail again.
    _exit(1);
}

int EndOnIoError(Display* /*display*/) {
    SayLostAndEnd();
}

}  // namespace

void EndWhenXDisplayIsLost() {
    XSetIOErrorHandler(EndOnIoError);
}

void EndIfWaylandDisplayIsLost() {
    HWND window = FirstWindow();
    const WaylandWindowOf wayland = WaylandWindowOfSdl(window != nullptr ? window->sdl : nullptr);
    if (wayland.display == nullptr) {
        return;
    }
    // SDL turns a broken connection into the same quit as a signal: the
    // connection's own error tells them apart.
    if (wl_display_get_error(wayland.display) != 0) {
        SayLostAndEnd();
    }
}
