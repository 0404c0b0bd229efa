// What the parts of our Win32 layer share: the records behind the handles.
// Handles are pointers into fixed tables owned by the layer, so creating and
// deleting a brush every frame never grows anything.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/bitmap_pixels.h"
#include "platform/surface.h"
#include "platform/win32.h"
#include "platform/window_pixels.h"

struct SDL_Window;
struct SDL_Rect;

enum class GdiKind : std::uint8_t { Free, Brush, Bitmap };

// A brush or a bitmap.
struct GdiObject {
    GdiKind kind = GdiKind::Free;
    bool stock = false;  // never released
    int selections = 0;  // how many contexts have it selected
    std::uint32_t brushPixel = 0;
    BitmapPixels bits;  // a bitmap's own pixels
    Surface surface;
};

enum class DcKind : std::uint8_t { Free, Memory, Window, Screen };

// A device context: where drawing goes, and with which brush.
struct HDC__ {
    DcKind kind = DcKind::Free;
    HWND window = nullptr;  // a window context's window
    GdiObject* brush = nullptr;
    GdiObject* bitmap = nullptr;  // a memory context's bitmap
};

// A window: its class's procedure, its SDL window and what it shows.
struct HWND__ {
    bool alive = false;
    WNDPROC proc = nullptr;
    SDL_Window* sdl = nullptr;
    HDC__ dc;
    Surface surface;               // the pixels the window shows
    WindowPixels output;           // how they reach the screen
    unsigned long focusBefore = 0; // on X: where the keyboard was before
    // The surface this window shows as it was at the last copy from it; none
    // when the next copy must be a whole one (change_tracking.h).
    const Surface* mirrors = nullptr;
    std::vector<SDL_Rect> presentRects;  // sized once, reused every present
    // A foreign window (foreign_window.h) or a child made in one.
    HWND parent = nullptr;   // a child's foreign parent
    unsigned long xid = 0;   // the X window of a foreign window or a child
    bool ownsX = false;      // whether the child's X window is ours to map and destroy
};

// Whether a handle points into one of the layer's tables. A handle may be any
// pointer, and built-in comparisons of pointers into different objects have
// no meaning; std::less orders all pointers.
template <typename Record, std::size_t kSize>
bool InTable(const Record* handle, const std::array<Record, kSize>& table) {
    const std::less<const Record*> before;
    return !before(handle, table.data()) && before(handle, table.data() + kSize);
}

// The records behind handles, or nullptr for a handle that names nothing live.
GdiObject* ObjectFromHandle(HGDIOBJ object);
HWND WindowFromHandle(HWND hwnd);
HDC DcFromHandle(HDC hdc);
HDC WindowDcFromHandle(HDC hdc);

// The context of the whole screen, GetDC(NULL): a source of compatible
// surfaces; nothing draws on it.
HDC ScreenDc();

// Gives up what a context has selected and leaves the context free.
void ReleaseSelections(HDC dc);

// Forgets every queued message for a window that is gone.
void DropMessagesFor(HWND window);

// A stock brush, for a window context's initial selection.
GdiObject* WhiteBrush();

// The pixels a context draws on, or nullptr (a screen context, a stale handle).
Surface* DrawingSurface(HDC dc);

// Called after the pixels of a window's surface were written: shows `rects`.
void PresentWindow(HWND window, const SDL_Rect* rects, int count);

// Makes sure a window's surface is current (SDL may replace it on resize):
// re-attaches it when it is not; nullptr when nothing can put pixels on the
// window.
Surface* WindowSurface(HWND window);

// Whether the window's pixels may be written now: false while the display
// server still reads the last present from them (then a copy waits for the
// next frame, and the pass never waits for the server).
bool WindowPixelsWritable(HWND window);

// Gives up how a window's pixels reached the screen.
void DetachWindowPixels(HWND window);

// On X, notes where the keyboard focus is before the window takes it, and
// hands it back from there when the window goes (or the process ends) with
// the focus still on it: without a window manager nobody else would, and the
// keyboard would go nowhere.
void RememberFocus(HWND window);
void HandBackFocus(HWND window);

// The window that SDL knows by `id`, or nullptr.
HWND WindowFromSdlId(std::uint32_t id);

// The first live window, which takes the keyboard when SDL names none.
HWND FirstWindow();

// The SDL state of the layer: the display opened by the entry. With
// `onlyDriver`, that driver or none (unless SDL_VIDEODRIVER names one).
bool OpenDisplay(const char* onlyDriver = nullptr);

// Foreign parents and their children (foreign_window.cpp).
HWND ForeignFromHandle(HWND hwnd);  // a live foreign window, or nullptr
bool ForeignClientSize(HWND parent, int& width, int& height);
// An SDL window on a new X child of `parent` (on the root: the root itself).
SDL_Window* CreateForeignChild(HWND parent, int x, int y, int width, int height,
                               unsigned long& xid, bool& ownsX);
void MapForeignChild(HWND window);
void DestroyForeignChild(HWND window);  // the X side, once SDL let go of it
// Takes in what the parents' owners did: resizes and destruction.
void PumpForeignEvents();
// The live children of `parent` one after another: the first after `after`.
HWND ChildOf(HWND parent, HWND after = nullptr);
HWND ChildWindowFromXid(unsigned long xid);
