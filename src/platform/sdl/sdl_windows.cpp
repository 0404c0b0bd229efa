// Windows over SDL2: top-level ones of SDL's making, and children in foreign
// X windows that SDL is given. The X backend keeps its side of each window on
// X (x11_window.h), for the window's class, its background and the focus.
#include <SDL.h>

#include "platform/sdl/logical_pixels.h"
#include "platform/sdl/native_windows.h"
#include "platform/sdl/sdl_window.h"
#include "platform/wayland/display_lost.h"
#include "platform/wayland/full_screen.h"
#include "platform/x11/focus.h"
#include "platform/x11/foreign_children.h"
#include "platform/x11/monitors.h"
#include "platform/x11/x11_window.h"

namespace {

// The name under which an SDL window holds its record of ours.
constexpr const char* kRecordKey = "quorandel";

DisplayWindow* Record(SDL_Window* sdl, HWND owner, bool child) {
    auto* window = new DisplayWindow;
    window->sdl = sdl;
    window->owner = owner;
    window->child = child;
    SDL_SetWindowData(sdl, kRecordKey, window);
    return window;
}

}  // namespace

SDL_Window* SdlWindowOf(const DisplayWindow* window) {
    return window != nullptr ? window->sdl : nullptr;
}

DisplayWindow* SdlWindowFromId(std::uint32_t id) {
    SDL_Window* sdl = SDL_GetWindowFromID(id);
    return sdl != nullptr ? static_cast<DisplayWindow*>(SDL_GetWindowData(sdl, kRecordKey))
                          : nullptr;
}

// Borderless for a pop-up, over the others for a top-most one.
DisplayWindow* CreateSdlTopLevel(HWND owner, const TopLevelRequest& request) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (request.popup) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (request.topmost) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    // As on Windows, the primary monitor's top-left is (0, 0) of the
    // coordinates the program speaks in, wherever that monitor sits in the
    // display's own (SDL's display 0 is the primary one). A borderless window
    // over the whole primary monitor is a full-screen one there: it covers
    // the desktop's panels and docks, as on Windows. Our sizes are real
    // pixels; SDL's may be logical ones (logical_pixels.h). On Wayland it
    // goes full screen only as it is shown (full_screen.h).
    const int scale = PixelsPerLogicalPixel();
    SDL_Rect primary{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &primary);
    bool fullScreenOnShow = false;
    if (request.popup && request.x == 0 && request.y == 0 && request.width == primary.w * scale &&
        request.height == primary.h * scale) {
        if (OnWayland()) {
            fullScreenOnShow = true;
        } else {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    SDL_Window* sdl = SDL_CreateWindow(request.title.c_str(), primary.x + request.x / scale,
                                       primary.y + request.y / scale, request.width / scale,
                                       request.height / scale, flags);
    if (sdl == nullptr) {
        return nullptr;
    }
    DisplayWindow* window = Record(sdl, owner, false);
    window->wayland = WaylandWindowOfSdl(sdl).display;
    window->fullScreenOnShow = fullScreenOnShow;
    if (const XWindowOf x = XWindowOfSdl(sdl); x.display != nullptr) {
        window->x11 = AdoptX11Window(x.display, x.window);
        SetX11Class(*window->x11, request.className);
        GiveBlackBackground(*window->x11);
    }
    return window;
}

// An SDL window on a new X child of the parent (on the root: the root itself).
DisplayWindow* CreateSdlChild(HWND owner, unsigned long parentId, int x, int y, int width,
                              int height) {
    bool ours = false;
    const Window child = MakeX11Child(parentId, x, y, width, height, ours);
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(child));
    if (sdl == nullptr) {
        DropX11Child(child, ours);
        return nullptr;
    }
    DisplayWindow* window = Record(sdl, owner, true);
    window->x11 = AdoptX11Child(XWindowOfSdl(sdl).display, child, parentId, ours);
    return window;
}

void DestroySdlWindow(DisplayWindow* window) {
    if (window == nullptr) {
        return;
    }
    EndIfWaylandDisplayIsLost(window->wayland);
    SDL_DestroyWindow(window->sdl);
    // The X side of a child, once SDL let go of it.
    ReleaseX11Window(window->x11);
    delete window;
}

bool ShowSdlWindow(DisplayWindow* window, bool shown) {
    const bool wasShown = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
    if (window->child) {
        // Mapped within its parent, and nothing else: SDL's showing would also
        // raise it and take the keyboard from the parent's owner.
        if (shown) {
            MapX11Child(*window->x11);
        }
        return wasShown;
    }
    EndIfWaylandDisplayIsLost(window->wayland);
    if (!shown) {
        SDL_HideWindow(window->sdl);
        return wasShown;
    }
    SDL_ShowWindow(window->sdl);
    if (window->fullScreenOnShow) {
        GoFullScreenWhereTheUserIs(WaylandWindowOfSdl(window->sdl));
    }
    // A window shown by the program the user just started takes the
    // keyboard, so that Escape reaches it.
    SDL_RaiseWindow(window->sdl);
    return wasShown;
}

void SdlWindowSize(DisplayWindow* window, int& width, int& height) {
    SDL_GetWindowSize(window->sdl, &width, &height);
    width *= PixelsPerLogicalPixel();
    height *= PixelsPerLogicalPixel();
}

// On X, RandR's monitors of the window's screen (x11/monitors.h); elsewhere
// (Wayland) SDL's displays, display 0 the primary one, with the window on
// the display SDL says it is on, from that display's top-left.
bool SdlWindowMonitors(DisplayWindow* window, std::vector<RECT>& monitors, RECT& where) {
    if (window->x11 != nullptr) {
        return X11WindowMonitors(*window->x11, monitors, where);
    }
    const int scale = PixelsPerLogicalPixel();
    SDL_Rect primary{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &primary) != 0) {
        return false;
    }
    monitors.clear();
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(i, &bounds);
        const int left = (bounds.x - primary.x) * scale;
        const int top = (bounds.y - primary.y) * scale;
        monitors.push_back(RECT{left, top, left + bounds.w * scale, top + bounds.h * scale});
    }
    const int on = SDL_GetWindowDisplayIndex(window->sdl);
    const RECT& display = monitors[on >= 0 && on < static_cast<int>(monitors.size()) ? on : 0];
    int width = 0;
    int height = 0;
    SdlWindowSize(window, width, height);
    where = RECT{display.left, display.top, display.left + width, display.top + height};
    return true;
}

// Nothing on displays other than X.
void RememberSdlFocus(DisplayWindow* window) {
    if (window->x11 != nullptr) {
        RememberFocus(*window->x11);
    }
}

void HandBackSdlFocus(DisplayWindow* window) {
    if (window->x11 != nullptr) {
        HandBackFocus(*window->x11);
    }
}
