/*
 * Reads a window's rectangle and its screen's monitors in root coordinates, then shifts them all
 * so that the primary monitor starts at (0, 0). The window is queried first, since its attributes
 * give the root and screen that the monitor lookup needs. An empty RandR list falls back to one
 * rectangle the size of the screen, so there is a front entry to measure from.
 */
#include "platform/x11/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <utility>

#include "platform/x11/errors.h"
#include "platform/x11/window_state.h"

namespace {

// RandR's monitors of the screen whose root is `root`, the primary one
// first; none where the server has no RandR 1.5.
std::vector<RECT> RandrMonitors(Display* display, Window root) {
    std::vector<RECT> monitors;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5)) {
        return monitors;
    }
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display, root, True, &count);
    for (int i = 0; found != nullptr && i < count; ++i) {
        const XRRMonitorInfo& monitor = found[i];
        monitors.push_back(
            RECT{monitor.x, monitor.y, monitor.x + monitor.width, monitor.y + monitor.height});
        // The primary trades places with the first entry: A, B and primary C end up as C, B, A.
        if (monitor.primary != 0) {
            std::swap(monitors.front(), monitors.back());
        }
    }
    if (found != nullptr) {
        XRRFreeMonitors(found);
    }
    return monitors;
}

}  // namespace

bool X11WindowMonitors(const X11Window& window, std::vector<RECT>& monitors, RECT& where) {
    Display* display = window.display;
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    if (!SucceedsOnServer(display,
                          [&] {
                              Window child = None;
                              XGetWindowAttributes(display, window.window, &attributes);
                              // Needs the root that the call before filled in, so the two stay in
                              // this order.
                              XTranslateCoordinates(display, window.window, attributes.root, 0, 0,
                                                    &x, &y, &child);
                          }) ||
        attributes.screen == nullptr) {
        return false;
    }
    monitors.clear();
    if (ScreenCount(display) == 1) {
        monitors = RandrMonitors(display, attributes.root);
    }
    if (monitors.empty()) {
        monitors.push_back(
            RECT{0, 0, WidthOfScreen(attributes.screen), HeightOfScreen(attributes.screen)});
    }
    // A copy, since the loop rewrites the front entry too. With the primary at x 1920, a monitor
    // spanning 0 to 1920 becomes -1920 to 0.
    const RECT primary = monitors.front();
    for (RECT& monitor : monitors) {
        monitor = RECT{monitor.left - primary.left, monitor.top - primary.top,
                       monitor.right - primary.left, monitor.bottom - primary.top};
    }
    where = RECT{x - primary.left, y - primary.top, x - primary.left + attributes.width,
                 y - primary.top + attributes.height};
    return true;
}
