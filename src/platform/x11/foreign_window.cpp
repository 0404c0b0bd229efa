// Foreign parents and the child windows made in them, over Xlib.
//
// The backend keeps a connection of its own to the X server for this: it
// exists before any SDL window does (SDL gives its connection only through a
// window), and the parents' structure events come to it rather than into
// SDL's event queue. SDL presents into the child as into any window it was
// given, and selects the child's structure and exposure events on its own
// connection, so that it follows the child's size.
//
// What is never done to a parent: select button presses (only one client
// may, and the daemon does: the request would fail with BadAccess), grab
// anything, or change its attributes.
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/display_driver.h"
#include "platform/x11/errors.h"
#include "platform/x11/foreign_children.h"
#include "platform/x11/window_state.h"

namespace {

Display* g_x = nullptr;
XErrorHandler g_previousHandler = nullptr;
// The parents watched and not yet gone, and the children made in them.
std::vector<Window> g_parents;
std::vector<X11Window*> g_children;
// X windows the parent's owner may take away before we see it: the last
// parents that went, and our children in them, from their making (the owner
// can destroy a parent while SDL is still taking up its new child) to past
// their end (a child we destroy may be gone already with its parent).
// Requests sent before such an end was seen may still come back as errors.
std::array<XID, 8> g_gone{};
std::size_t g_goneNext = 0;

bool Watched(Window parent) {
    return std::find(g_parents.begin(), g_parents.end(), parent) != g_parents.end();
}

// Whether an X resource is a foreign parent, one that went away or may have,
// or a child in one.
bool IsForeignOrChild(XID id) {
    if (Watched(id)) {
        return true;
    }
    for (XID gone : g_gone) {
        if (gone != 0 && gone == id) {
            return true;
        }
    }
    return std::any_of(g_children.begin(), g_children.end(),
                       [&](const X11Window* child) { return child->window == id; });
}

void RememberGone(XID id) {
    g_gone[g_goneNext] = id;
    g_goneNext = (g_goneNext + 1) % g_gone.size();
}

// A parent can go away at any moment, taking its children with it; what was
// asked of either before its DestroyNotify arrived then fails. Those errors,
// and those of a check that was expected to fail, are not the program's
// faults; everything else goes to the handler before ours (SDL's, then
// Xlib's, which ends the process). (A check that is expected to fail goes
// through SucceedsOnServer, which has a handler of its own meanwhile.)
int OnXError(Display* display, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable ||
                      error->error_code == BadMatch;
    if (gone && IsForeignOrChild(error->resourceid)) {
        return 0;
    }
    // Only SDL's window surface, the route a child takes when our own X
    // image could not be had, makes a graphics context on this connection.
    // Made for a child whose parent had gone already, it never came to be
    // (its making failed on the window, above): SDL freeing it as the
    // child's presentation ends fails too, and harms nothing.
    constexpr unsigned char kFreeGc = 60;  // the core protocol's FreeGC request
    if (error->error_code == BadGC && error->request_code == kFreeGc) {
        return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

// The backend's own X connection, with our error handler in place.
bool OpenForeignDisplay(std::string& error) {
    if (g_x != nullptr) {
        return true;
    }
    g_x = XOpenDisplay(nullptr);
    if (g_x == nullptr) {
        error = "cannot open the X display";
        return false;
    }
    g_previousHandler = XSetErrorHandler(OnXError);
    return true;
}

}  // namespace

bool WatchForeignWindow(unsigned long id, std::string& error) {
    if (!OpenForeignDisplay(error)) {
        return false;
    }
    // Whether it is a window at all, and then our interest in its size and
    // its end, in one round trip's check.
    Status known = 0;
    const bool accepted = SucceedsOnServer(g_x, [&] {
        XWindowAttributes attributes;
        known = XGetWindowAttributes(g_x, id, &attributes);
        if (known != 0) {
            XSelectInput(g_x, id, StructureNotifyMask);
        }
    });
    if (known == 0 || !accepted) {
        char line[96];
        std::snprintf(line, sizeof line, "0x%lx is not a window on display %s", id,
                      DisplayString(g_x));
        error = line;
        return false;
    }
    if (!Watched(id)) {
        g_parents.push_back(id);
    }
    return true;
}

bool ForeignRootWindow(unsigned long& id, std::string& error) {
    if (!OpenForeignDisplay(error)) {
        return false;
    }
    id = DefaultRootWindow(g_x);
    return true;
}

bool ForeignWindowSize(unsigned long id, int& width, int& height) {
    XWindowAttributes attributes;
    Status known = 0;
    const bool answered =
        SucceedsOnServer(g_x, [&] { known = XGetWindowAttributes(g_x, id, &attributes); });
    if (known == 0 || !answered) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

Window MakeX11Child(unsigned long parent, int x, int y, int width, int height, bool& ours) {
    ours = parent != DefaultRootWindow(g_x);
    if (!ours) {
        return parent;
    }
    // The parent's depth and visual, so that nothing is converted on the
    // way; black where nothing was drawn yet.
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    const Window child = XCreateWindow(g_x, parent, x, y, width > 0 ? width : 1,
                                       height > 0 ? height : 1, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWBackPixel | CWBorderPixel, &attributes);
    RememberGone(child);
    XSync(g_x, False);
    return child;
}

void DropX11Child(Window child, bool ours) {
    if (ours) {
        XDestroyWindow(g_x, child);
        XSync(g_x, False);
    }
}

X11Window* AdoptX11Child(Display* display, Window child, unsigned long parent, bool ours) {
    // SDL selects nothing on a window it was given. Added to what SDL itself
    // selected there (on the root it may have some): its size and exposure,
    // and no input, which goes on to the parent's owner.
    if (display != nullptr) {
        XWindowAttributes current;
        if (XGetWindowAttributes(display, child, &current) != 0) {
            XSelectInput(display, child,
                         current.your_event_mask | StructureNotifyMask | ExposureMask);
        }
        XFlush(display);
    }
    auto* x = new X11Window;
    x->display = display;
    x->window = child;
    x->parent = parent;
    x->ownsX = ours;
    g_children.push_back(x);
    return x;
}

void MapX11Child(const X11Window& child) {
    if (child.ownsX) {
        XMapWindow(g_x, child.window);
        XFlush(g_x);
    }
}

void ForgetX11Child(X11Window& child) {
    g_children.erase(std::remove(g_children.begin(), g_children.end(), &child), g_children.end());
    if (child.ownsX && Watched(child.parent)) {
        RememberGone(child.window);
        XDestroyWindow(g_x, child.window);
        XFlush(g_x);
    }
}

void PumpForeignEvents() {
    if (g_x == nullptr) {
        return;
    }
    while (XPending(g_x) > 0) {
        XEvent event;
        XNextEvent(g_x, &event);
        if (event.type == ConfigureNotify && Watched(event.xconfigure.window)) {
            // The owner resized it (XScreenSaver does on a screen change):
            // its children cover it again.
            for (const X11Window* child : g_children) {
                if (child->parent == event.xconfigure.window && child->ownsX) {
                    XResizeWindow(g_x, child->window, event.xconfigure.width,
                                  event.xconfigure.height);
                }
            }
            XFlush(g_x);
        } else if (event.type == DestroyNotify && Watched(event.xdestroywindow.window)) {
            // X destroyed the children with it; the window part destroys ours.
            const Window parent = event.xdestroywindow.window;
            g_parents.erase(std::remove(g_parents.begin(), g_parents.end(), parent),
                            g_parents.end());
            RememberGone(parent);
            for (const X11Window* child : g_children) {
                if (child->parent == parent) {
                    RememberGone(child->window);
                }
            }
            ForeignWindowDestroyed(parent);
        }
    }
}
