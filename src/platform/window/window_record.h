// The records of the window part: a window behind its HWND, in a fixed table
// of the layer's (windows.cpp), and what its files ask of each other.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32.h"
#include "platform/window/display_driver.h"

// A window: its class's procedure, the backend's window and what it shows.
// A foreign window (platform/foreign_window.h) is one too, in a table of its
// own, with only `alive` and `foreignId`.
struct HWND__ {
    bool alive = false;
    WNDPROC proc = nullptr;
    DisplayWindow* display = nullptr;  // the backend's, behind its own pointer
    HDC dc = nullptr;                  // its own context, which GetDC gives out
    Surface surface;                   // the pixels the window shows
    // How they reach the screen; no presenter until they are attached, or
    // once the backend said they are gone.
    Presentation presentation;
    // A present that found the pixels still being read by the server: the
    // next one shows the whole window.
    bool owesWholePresent = false;
    // The surface this window shows as it was at the last copy from it; none
    // when the next copy must be a whole one (presentation.h).
    const Surface* mirrors = nullptr;
    // Sized once, reused every present: the rows a copy sent.
    std::vector<PixelRect> copiedRects;
    HWND parent = nullptr;       // a child's foreign parent
    unsigned long foreignId = 0;  // a foreign window's id on its display
};

// Whether a handle points into one of the window part's tables. A handle may
// be any pointer, and built-in comparisons of pointers into different objects
// have no meaning; std::less orders all pointers.
template <typename Record, std::size_t kSize>
bool InTable(const Record* handle, const std::array<Record, kSize>& table) {
    const std::less<const Record*> before;
    return !before(handle, table.data()) && before(handle, table.data() + kSize);
}

// The connected backend (display_bootstrap.cpp connects one before main).
const DisplayDriver& Driver();

// Whether the display is open, opening it if not.
bool EnsureDisplay();

// The live window a handle names, or nullptr.
HWND WindowFromHandle(HWND hwnd);

// The first live window, which takes the keyboard when the display names none.
HWND FirstWindow();
// Its backend window, or nullptr.
DisplayWindow* FirstDisplayWindow();

// The live children of `parent` one after another: the first after `after`.
HWND ChildOf(HWND parent, HWND after = nullptr);

// Forgets every queued message for a window that is gone (messages.cpp).
void DropMessagesFor(HWND window);
