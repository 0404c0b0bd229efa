// What the X backend keeps of each window of the layer that is on X: the
// record behind x11_window.h's pointer, seen only inside the backend.
#pragma once

#include <X11/Xlib.h>

struct X11Window {
    Display* display = nullptr;  // the connection the window was made on (SDL's)
    Window window = 0;
    Window focusBefore = None;  // where the keyboard was before the window took it
    // A child in a foreign window (platform/foreign_window.h): its parent,
    // and whether its X window is ours to map and destroy (on the root, the
    // child is the root itself).
    Window parent = None;
    bool ownsX = false;
};
