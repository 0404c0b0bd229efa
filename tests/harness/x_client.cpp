/*
 * Looks at and acts on an X display from outside the program under test: it finds windows, reads
 * their properties, captures pixels and sends input. It keeps no state of its own, and callers
 * pass the connection each time. Functions that send input or move the focus end with XSync, so
 * the server has processed the requests by the time they return. A window may vanish between being
 * listed and being queried, so several lookups treat a failed request as an ordinary negative
 * answer.
 */
#include "harness/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

std::string TextProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts 32-bit units, so up to 4096 bytes are read. Any type is accepted, because
    // titles come both as STRING and as UTF8_STRING.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Format 8 means bytes; a property of 16- or 32-bit items is not text and leaves the
        // result empty.
        if (format == 8) {
            text.assign(reinterpret_cast<char*>(data), count);
        }
        XFree(data);
    }
    return text;
}

bool HasTitle(Display* display, Window window, const std::string& title) {
    // The older property is tried first, and a match in either is enough.
    return TextProperty(display, window, XA_WM_NAME) == title ||
           TextProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False)) == title;
}

// Where a colour channel lies in a pixel.
struct ChannelField {
    int shift;
    int bits;
};

ChannelField FieldOf(unsigned long mask) {
    // The 5-6-5 red mask 0xF800 gives shift 11 and 5 bits.
    return {std::countr_zero(mask), std::popcount(mask)};
}

// The top 8 bits of the channel (fewer, moved up, where it has fewer).
std::uint32_t Top8(unsigned long pixel, ChannelField field) {
    const auto value =
        static_cast<std::uint32_t>((pixel >> field.shift) & ((1ul << field.bits) - 1));
    // A full 10-bit channel, 1023, is shifted down by 2 to 255; a full 5-bit one, 31, is shifted
    // up by 3 to 248, not 255, so comparisons must allow for the lost low bits.
    return field.bits >= 8 ? value >> (field.bits - 8) : value << (8 - field.bits);
}

// The children of `window`, bottom first.
std::vector<Window> ChildrenOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        found.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

bool IsShown(Display* display, Window window) {
    XWindowAttributes attributes;
    // IsViewable requires the window's ancestors to be mapped too, not just the window itself. A
    // failed query counts as not shown.
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::vector<Window> ViewableChildrenOf(Display* display, Window window) {
    std::vector<Window> viewable;
    for (Window child : ChildrenOf(display, window)) {
        if (IsShown(display, child)) {
            viewable.push_back(child);
        }
    }
    return viewable;
}

std::optional<Window> FindViewableWindow(Display* display, const std::string& title, Window other) {
    // Just the root's direct children are searched, bottom of the stack first, so the lowest match
    // wins where several share the title. Passing 0 as `other` excludes nothing.
    for (Window window : ViewableChildrenOf(display, DefaultRootWindow(display))) {
        if (window != other && HasTitle(display, window, title)) {
            return window;
        }
    }
    return std::nullopt;
}

Window OnlyChildOf(Display* display, Window window) {
    const std::vector<Window> children = ChildrenOf(display, window);
    // Zero stands both for no child and for more than one.
    return children.size() == 1 ? children[0] : 0;
}

WindowBox BoxOf(Display* display, Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to root coordinates instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return WindowBox{x, y, attributes.width, attributes.height};
}

std::string ClassOf(Display* display, Window window) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(display, window, &hint) != 0) {
        // The name is copied before Xlib's strings are freed.
        name = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

bool TakesCloseRequests(Display* display, Window window) {
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    bool takes = false;
    // A window that has not set WM_PROTOCOLS fails this call and so counts as not taking close
    // requests.
    if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            takes = takes || protocols[i] == deleteWindow;
        }
        XFree(protocols);
    }
    return takes;
}

Screenshot TakeScreenshot(Display* display) {
    const int screen = DefaultScreen(display);
    return TakeScreenshotOf(display,
                            {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
}

Screenshot TakeScreenshotOf(Display* display, const WindowBox& area) {
    Screenshot shot;
    shot.width = area.width;
    shot.height = area.height;
    // Reading from the root captures what is on the screen there, including other windows that
    // overlap the area. The area must lie within the root, or the server refuses the request.
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, shot.width,
                              shot.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return Screenshot{};
    }
    // Each channel as the visual's masks place it (5-6-5 at 16 bits per
    // pixel, 10-10-10 at 30), cut or widened to its top 8 bits.
    const ChannelField red = FieldOf(image->red_mask);
    const ChannelField green = FieldOf(image->green_mask);
    const ChannelField blue = FieldOf(image->blue_mask);
    // Records how many bits of each channel are real, at most 8, so 5-6-5 gives 5, 6 and 5.
    shot.bits = {std::min(red.bits, 8), std::min(green.bits, 8), std::min(blue.bits, 8)};
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Pixels are packed as 0xRRGGBB, row by row from the top; pure red at 5-6-5, 0xF800,
            // becomes 0xF80000.
            shot.pixels[static_cast<std::size_t>(y) * shot.width + x] =
                (Top8(p, red) << 16) | (Top8(p, green) << 8) | Top8(p, blue);
        }
    }
    XDestroyImage(image);
    return shot;
}

bool CursorHiddenAt(Display* display, Window window, int x, int y) {
    // The cursor image fetched below is the one in force where the pointer is, so the pointer is
    // first moved into the window, and it stays there afterwards.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == nullptr) {
        return false;
    }
    bool transparent = true;
    for (int i = 0; i < cursor->width * cursor->height; ++i) {
        // The top byte of a 32-bit cursor pixel is its alpha, so a single pixel that is not fully
        // transparent makes the cursor count as visible.
        transparent = transparent && (cursor->pixels[i] >> 24) == 0;
    }
    XFree(cursor);
    return transparent;
}

void GiveFocus(Display* display, Window window) {
    // If the window later goes away, the focus reverts to the root under the pointer instead of
    // being lost.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

Window FocusOf(Display* display) {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

void PressEscape(Display* display) {
    PressKey(display, XK_Escape);
}

void PressKey(Display* display, KeySym key) {
    // XTest works with physical keys, so the symbol is first mapped to a key code of the current
    // layout. The server then treats the press as real input and delivers it by focus, which is
    // why no window is named.
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

void MovePointerTo(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void ClickLeftButton(Display* display) {
    // The click lands wherever the pointer is, so MovePointerTo comes first where the place
    // matters.
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void RequestClose(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // This asks as a window manager would, leaving the program to close the window itself. With an
    // empty event mask the message goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}
