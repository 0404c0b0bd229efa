// The X and Wayland objects of an SDL window: the one way the backends of
// our own presentation reach what SDL made.
#pragma once

#include <X11/Xlib.h>

#include "platform/wayland/window_handles.h"

struct SDL_Window;

struct XWindowOf {
    Display* display = nullptr;
    Window window = 0;
};

// Both null where the window is not on X (Wayland, the headless drivers).
XWindowOf XWindowOfSdl(SDL_Window* sdl);

// All null where the window is not on Wayland. Taken when needed: SDL gives
// a window its xdg-shell role only as it is shown.
WaylandWindowOf WaylandWindowOfSdl(SDL_Window* sdl);

// Whether SDL's windows are on Wayland.
bool OnWayland();
