// The Wayland objects of an SDL window: the one way the Wayland room reaches
// what SDL made, as x11/sdl_x_window.h is the X room's.
#pragma once

struct SDL_Window;
struct wl_display;
struct wl_surface;
struct xdg_toplevel;

struct WaylandWindowOf {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    xdg_toplevel* toplevel = nullptr;  // where SDL made it an xdg-shell window
};

// All null where the window is not on Wayland.
WaylandWindowOf WaylandWindowOfSdl(SDL_Window* sdl);

// Whether SDL's windows are on Wayland.
bool OnWayland();
