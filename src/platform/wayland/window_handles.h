// The Wayland objects of a window of ours, as whatever made the window (SDL)
// hands them to the Wayland backend.
#pragma once

struct wl_display;
struct wl_surface;
struct xdg_toplevel;

struct WaylandWindowOf {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    xdg_toplevel* toplevel = nullptr;  // where it is an xdg-shell window
};
