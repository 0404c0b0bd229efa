// The records of the window room: a window behind its HWND, in a fixed table
// of the layer's (windows.cpp), and what the room's parts ask of each other.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32.h"
#include "platform/window/window_pixels.h"
#include "platform/x11/window_state.h"

struct SDL_Window;
struct SDL_Rect;

// A window: its class's procedure, its SDL window and what it shows.
struct HWND__ {
    bool alive = false;
    WNDPROC proc = nullptr;
    SDL_Window* sdl = nullptr;
    HDC dc = nullptr;              // its own context, which GetDC gives out
    Surface surface;               // the pixels the window shows
    WindowPixels output;           // how they reach the screen
    // The surface this window shows as it was at the last copy from it; none
    // when the next copy must be a whole one (present_copy.h).
    const Surface* mirrors = nullptr;
    // Sized once, reused every present: the rows a copy sent, as the GDI
    // room gives them and as SDL takes them.
    std::vector<PixelRect> copiedRects;
    std::vector<SDL_Rect> presentRects;
    HWND parent = nullptr;  // a child's foreign parent
    bool fullScreenOnShow = false;  // on Wayland: on the output the compositor picks
    X11WindowState x11;
};

// Whether a handle points into one of the window room's tables. A handle may
// be any pointer, and built-in comparisons of pointers into different objects
// have no meaning; std::less orders all pointers.
template <typename Record, std::size_t kSize>
bool InTable(const Record* handle, const std::array<Record, kSize>& table) {
    const std::less<const Record*> before;
    return !before(handle, table.data()) && before(handle, table.data() + kSize);
}

// The live window a handle names, or nullptr.
HWND WindowFromHandle(HWND hwnd);

// The window that SDL knows by `id`, or nullptr.
HWND WindowFromSdlId(std::uint32_t id);

// The first live window, which takes the keyboard when SDL names none.
HWND FirstWindow();

// The live children of `parent` one after another: the first after `after`.
HWND ChildOf(HWND parent, HWND after = nullptr);
HWND ChildWindowFromXid(unsigned long xid);

// Forgets every queued message for a window that is gone (messages.cpp).
void DropMessagesFor(HWND window);
