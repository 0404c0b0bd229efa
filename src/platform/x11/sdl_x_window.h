// The X display and window of an SDL window: the one way the X room reaches
// what SDL made.
#pragma once

#include <X11/Xlib.h>

#include <string>

struct SDL_Window;

struct XWindowOf {
    Display* display = nullptr;
    Window window = 0;
};

// Both null where the window is not on X (Wayland, the headless drivers).
XWindowOf XWindowOfSdl(SDL_Window* sdl);

// Window managers and desktops know a window by its X11 class: `className`
// serves as both its instance and class names. Nothing off X.
void SetX11Class(SDL_Window* sdl, const std::string& className);
