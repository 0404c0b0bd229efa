// The records of the window part: a window behind its HWND, in a fixed table
// of the layer's (windows.cpp), and what its files ask of each other.
//
// An HWND is made as a GDI handle is (platform/gdi/handle_table.h): its
// slot's index and the slot's generation, never the record's address. So a
// destroyed window's handle names nothing, even once a new window has its
// slot, and a message or a call meant for the old one never reaches the new.
#pragma once

#include <vector>

#include "platform/gdi/handle_table.h"
#include "platform/gdi/surface.h"
#include "platform/win32.h"
#include "platform/window/display_driver.h"

// The tags of the window room's handles, apart from GDI's.
inline constexpr HandleValue kWindowTag = 6;
inline constexpr HandleValue kForeignWindowTag = 7;

// A window: its handle, its class's procedure, the backend's window and what
// it shows. A foreign window (platform/foreign_window.h) is one too, in a
// table of its own, with only its handle, `alive` and `foreignId`.
struct WindowRecord {
    HWND handle = nullptr;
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
    HWND parent = nullptr;        // a child's foreign parent
    unsigned long foreignId = 0;  // a foreign window's id on its display
};

// The connected backend (display_bootstrap.cpp connects one before main).
const DisplayDriver& Driver();

// Whether the display is open, opening it if not.
bool EnsureDisplay();

// The live window a handle names, or nullptr.
WindowRecord* WindowFromHandle(HWND hwnd);

// The first live window, which takes the keyboard when the display names none.
WindowRecord* FirstWindow();
// Its backend window, or nullptr.
DisplayWindow* FirstDisplayWindow();

// The first live child of the foreign window `parent`, or nullptr.
WindowRecord* FirstChildOf(HWND parent);

// Forgets every queued message for a window that is gone (messages.cpp).
void DropMessagesFor(HWND window);
