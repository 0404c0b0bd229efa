// What the GDI part asks of the windows that its window contexts draw on.
// It knows a window only as a handle: its pixels, and how they reach the
// screen, are the window part's (platform/window/). The window part connects
// itself here before it makes its first window, so the GDI part builds and
// runs without it, and without any display library: with no window part
// connected, GetDC knows no window and no window context exists.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/win32.h"

struct WindowSeam {
    // The context GetDC gives out for a live window, or NULL.
    HDC (*contextOf)(HWND window);
    // The window's pixels, made current; nullptr when nothing can show them.
    Surface* (*surfaceOf)(HWND window);
    // The pixels of `rect` (clipped) were drawn on the window directly: shows
    // them, and the next copy to the window is a whole one.
    void (*drawnOn)(HWND window, const PixelRect& rect);
    // Copies `rect` of `src`, offset by (offsetX, offsetY), to the window and
    // shows it (BitBlt to a window context).
    void (*copyTo)(HWND window, Surface& src, const PixelRect& rect, int offsetX, int offsetY);
};

void ConnectWindowSeam(const WindowSeam& seam);

// The window part's answers: with none connected, no window has a context
// (so nothing asks the rest).
const WindowSeam& ConnectedWindows();
