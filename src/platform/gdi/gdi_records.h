// The records of the GDI part behind the handles it gives out: brushes,
// bitmaps and device contexts, in fixed tables (handle_table.h), so that
// creating and deleting a brush every frame never grows anything.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/bitmap_pixels.h"
#include "platform/gdi/surface.h"
#include "platform/win32.h"

enum class GdiKind : std::uint8_t { Free, Brush, Bitmap };

// A brush or a bitmap.
struct GdiObject {
    GdiKind kind = GdiKind::Free;
    HGDIOBJ handle = nullptr;  // its own, which SelectObject hands back
    bool stock = false;        // never released
    int selections = 0;        // how many contexts have it selected
    std::uint32_t brushPixel = 0;
    BitmapPixels bits;  // a bitmap's own pixels
    Surface surface;
};

enum class DcKind : std::uint8_t { Free, Memory, Window, Screen };

// A device context: where drawing goes, and with which brush.
struct DeviceContext {
    DcKind kind = DcKind::Free;
    HWND window = nullptr;  // a window context's window
    GdiObject* brush = nullptr;
    GdiObject* bitmap = nullptr;  // a memory context's bitmap
    int handedOut = 0;            // a window context: GetDC calls that no ReleaseDC matched yet
    // What TextOutW draws with: GDI's defaults, black text on white, opaque.
    COLORREF textColor = 0;
    COLORREF bkColor = 0x00FFFFFFu;
    int bkMode = OPAQUE;
};

// The records behind handles, or nullptr for a handle that names nothing live.
GdiObject* ObjectFromHandle(HGDIOBJ object);
DeviceContext* DcFromHandle(HDC hdc);

// The stock objects that new contexts start with.
GdiObject* WhiteBrush();
GdiObject* DefaultBitmap();

// How many brushes and bitmaps are live, and memory contexts.
std::size_t LiveObjectCount();
std::size_t LiveMemoryDcCount();
// The window contexts handed out by GetDC and not released: GDI objects of
// the process, as GetGuiResources counts them, so that a leak shows.
std::size_t WindowDcsHandedOut();

// The pixels a context draws on, or nullptr (a screen context, a window
// whose pixels cannot be shown).
Surface* DrawingSurface(const DeviceContext& dc);

// A window's own context, which GetDC gives out for it, with the white brush
// selected; NULL when the table of window contexts is full.
HDC CreateWindowDc(HWND window);
// Gives up what a window's context has selected, and the context with it.
void ReleaseWindowDc(HDC hdc);
