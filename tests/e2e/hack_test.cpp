/*
 * Sets up the window that the tests give the hack to draw in, and reads back the child the hack
 * puts there, so tests can poll for its coming, its size and its going.
 */
#include "hack_test.h"

// After GoogleTest's header, in hack_test.h: Xlib defines None.
#include <X11/Xatom.h>

#include <cstdio>

std::string HexId(Window window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

Window MakeHostWindow(Display* display, int screen, const WindowBox& box, bool fullScreenState) {
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving or framing the window, so `box` stays its true place for
    // screenshots.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), box.x, box.y, box.width, box.height, 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, ButtonPressMask | KeyPressMask | PointerMotionMask);
    if (fullScreenState) {
        // What a desktop's saver window may say of itself; a hack must still
        // take the window's own size, not the first screen's.
        Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        // Format 32 makes Xlib read an array of longs, which an Atom matches even where long has
        // 64 bits.
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&state), 1);
    }
    XMapWindow(display, window);
    // Once this returns the server has made the window, so a hack started next can find its id.
    XSync(display, False);
    return window;
}

std::optional<WindowBox> ChildBox(Display* display, Window host) {
    const Window child = OnlyChildOf(display, host);
    XWindowAttributes attributes;
    // The order matters: `attributes` is filled only when the call succeeds. A child not yet
    // mapped counts as none.
    if (child == 0 || XGetWindowAttributes(display, child, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    // The position is relative to the host, so a child filling it is at 0, 0.
    return WindowBox{attributes.x, attributes.y, attributes.width, attributes.height};
}
