#include "platform/x11/x11_window.h"

#include <X11/Xutil.h>

#include "platform/x11/foreign_children.h"
#include "platform/x11/window_state.h"

X11Window* AdoptX11Window(Display* display, Window window) {
    auto* x = new X11Window;
    x->display = display;
    x->window = window;
    return x;
}

void ReleaseX11Window(X11Window* window) {
    if (window == nullptr) {
        return;
    }
    if (window->parent != None) {
        ForgetX11Child(*window);
    }
    delete window;
}

void SetX11Class(X11Window& window, const std::string& className) {
    XClassHint hint;
    hint.res_name = const_cast<char*>(className.c_str());
    hint.res_class = const_cast<char*>(className.c_str());
    XSetClassHint(window.display, window.window, &hint);
}

void GiveBlackBackground(X11Window& window) {
    // Pixel 0 is black on every visual a window of ours can have: TrueColor,
    // and DirectColor with the even ramp SDL gives it.
    XSetWindowBackground(window.display, window.window, 0);
}
