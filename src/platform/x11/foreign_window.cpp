// Foreign parents and the child windows made in them, over Xlib.
//
// The layer keeps a connection of its own to the X server for this: it
// exists before any SDL window does (SDL gives its connection only through a
// window), and the parents' structure events come to it rather than into
// SDL's event queue. SDL presents into the child as into any window it was
// given, and selects the child's structure and exposure events on its own
// connection, so that it follows the child's size.
//
// What is never done to a parent: select button presses (only one client
// may, and the daemon does: the request would fail with BadAccess), grab
// anything, or change its attributes.
#include <SDL.h>
#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/foreign_window.h"
#include "platform/window/display.h"
#include "platform/window/window_record.h"
#include "platform/x11/errors.h"
#include "platform/x11/foreign_children.h"
#include "platform/x11/sdl_x_window.h"

namespace {

constexpr int kMaxForeign = 4;

std::array<HWND__, kMaxForeign> g_foreign;
Display* g_x = nullptr;
XErrorHandler g_previousHandler = nullptr;
// X windows the parent's owner may take away before we see it: the last
// parents that went, and our children in them, from their making (the owner
// can destroy a parent while SDL is still taking up its new child) to past
// their end (a child we destroy may be gone already with its parent).
// Requests sent before such an end was seen may still come back as errors.
std::array<XID, 8> g_gone{};
std::size_t g_goneNext = 0;

// Whether an X resource is a foreign parent, one that went away or may have,
// or a child in one.
bool IsForeignOrChild(XID id) {
    for (const HWND__& parent : g_foreign) {
        if (parent.alive && parent.x11.xid == id) {
            return true;
        }
    }
    for (XID gone : g_gone) {
        if (gone != 0 && gone == id) {
            return true;
        }
    }
    return ChildWindowFromXid(id) != nullptr;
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
    // A graphics context made for a child whose parent had gone already
    // never came to be (its making failed on the window, above): freeing it
    // as the child's presentation ends fails too, and harms nothing.
    constexpr unsigned char kFreeGc = 60;  // the core protocol's FreeGC request
    if (error->error_code == BadGC && error->request_code == kFreeGc) {
        return 0;
    }
    return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

// The layer's own X connection, with SDL's video up (on X11: the parents are
// X windows) and our error handler in place.
bool OpenForeignDisplay(std::string& error) {
    if (g_x != nullptr) {
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // X11 even where a Wayland display is there too: the window is an X
        // window (the daemons run on X, or on Xwayland).
        if (!OpenDisplay("x11")) {
            error = std::string("cannot open the X display (") + SDL_GetError() + ")";
            return false;
        }
    }
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        error = "a window of another program can only be drawn in on an X display";
        return false;
    }
    g_x = XOpenDisplay(nullptr);
    if (g_x == nullptr) {
        error = "cannot open the X display";
        return false;
    }
    g_previousHandler = XSetErrorHandler(OnXError);
    return true;
}

HWND Wrap(Window xid, std::string& error) {
    HWND slot = nullptr;
    for (HWND__& parent : g_foreign) {
        if (parent.alive && parent.x11.xid == xid) {
            return &parent;
        }
        if (!parent.alive && slot == nullptr) {
            slot = &parent;
        }
    }
    if (slot == nullptr) {
        error = "too many foreign windows";
        return nullptr;
    }
    // Whether it is a window at all, and then our interest in its size and
    // its end, in one round trip's check.
    Status known = 0;
    const bool accepted = SucceedsOnServer(g_x, [&] {
        XWindowAttributes attributes;
        known = XGetWindowAttributes(g_x, xid, &attributes);
        if (known != 0) {
            XSelectInput(g_x, xid, StructureNotifyMask);
        }
    });
    if (known == 0 || !accepted) {
        char line[96];
        std::snprintf(line, sizeof line, "0x%lx is not a window on display %s", xid,
                      DisplayString(g_x));
        error = line;
        return nullptr;
    }
    *slot = HWND__{};
    slot->alive = true;
    slot->x11.xid = xid;
    return slot;
}

}  // namespace

HWND WrapForeignWindow(unsigned long xid, std::string& error) {
    if (!OpenForeignDisplay(error)) {
        return nullptr;
    }
    return Wrap(xid, error);
}

HWND WrapRootWindow(std::string& error) {
    if (!OpenForeignDisplay(error)) {
        return nullptr;
    }
    return Wrap(DefaultRootWindow(g_x), error);
}

HWND ForeignFromHandle(HWND hwnd) {
    if (!InTable(hwnd, g_foreign) || !hwnd->alive) {
        return nullptr;
    }
    return hwnd;
}

bool ForeignClientSize(HWND parent, int& width, int& height) {
    XWindowAttributes attributes;
    Status known = 0;
    const bool answered = SucceedsOnServer(
        g_x, [&] { known = XGetWindowAttributes(g_x, parent->x11.xid, &attributes); });
    if (known == 0 || !answered) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

SDL_Window* CreateForeignChild(HWND window, HWND parent, int x, int y, int width, int height) {
    const bool root = parent->x11.xid == DefaultRootWindow(g_x);
    const bool ownsX = !root;
    Window xid = parent->x11.xid;
    if (!root) {
        // The parent's depth and visual, so that nothing is converted on the
        // way; black where nothing was drawn yet.
        XSetWindowAttributes attributes{};
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        xid = XCreateWindow(g_x, parent->x11.xid, x, y, width > 0 ? width : 1,
                            height > 0 ? height : 1, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel | CWBorderPixel, &attributes);
        RememberGone(xid);
        XSync(g_x, False);
    }
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(xid));
    if (sdl == nullptr) {
        if (ownsX) {
            XDestroyWindow(g_x, xid);
            XSync(g_x, False);
        }
        return nullptr;
    }
    // SDL selects nothing on a window it was given. Added to what SDL itself
    // selected there (on the root it may have some): its size and exposure,
    // and no input, which goes on to the parent's owner.
    if (const XWindowOf sdlSide = XWindowOfSdl(sdl); sdlSide.display != nullptr) {
        XWindowAttributes current;
        if (XGetWindowAttributes(sdlSide.display, xid, &current) != 0) {
            XSelectInput(sdlSide.display, xid,
                         current.your_event_mask | StructureNotifyMask | ExposureMask);
        }
        XFlush(sdlSide.display);
    }
    window->x11.xid = xid;
    window->x11.ownsX = ownsX;
    return sdl;
}

void MapForeignChild(HWND window) {
    if (window->x11.ownsX) {
        XMapWindow(g_x, window->x11.xid);
        XFlush(g_x);
    }
}

void DestroyForeignChild(HWND window) {
    if (window->x11.ownsX && window->parent != nullptr && window->parent->alive) {
        RememberGone(window->x11.xid);
        XDestroyWindow(g_x, window->x11.xid);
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
        for (HWND__& parent : g_foreign) {
            if (!parent.alive) {
                continue;
            }
            if (event.type == ConfigureNotify && event.xconfigure.window == parent.x11.xid) {
                // The owner resized it (XScreenSaver does on a screen change):
                // its children cover it again.
                for (HWND child = ChildOf(&parent); child != nullptr;
                     child = ChildOf(&parent, child)) {
                    if (child->x11.ownsX) {
                        XResizeWindow(g_x, child->x11.xid, event.xconfigure.width,
                                      event.xconfigure.height);
                    }
                }
                XFlush(g_x);
            } else if (event.type == DestroyNotify && event.xdestroywindow.window == parent.x11.xid) {
                // X destroyed the children with it; their procedures hear of it.
                parent.alive = false;
                RememberGone(parent.x11.xid);
                for (HWND child = ChildOf(&parent); child != nullptr; child = ChildOf(&parent)) {
                    RememberGone(child->x11.xid);
                    DestroyWindow(child);
                }
            }
        }
    }
}
