#include "platform/x11/default_visual.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool DefaultVisualId(unsigned long& id) {
    if (std::getenv("DISPLAY") == nullptr) {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;  // SDL says why, if it cannot open it either
    }
    id = XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display)));
    XCloseDisplay(display);
    return true;
}
