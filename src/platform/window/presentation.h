// What a window shows and how a present gets it to the screen.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/win32.h"

// Makes sure a window's surface is current (the backend may have said its
// pixels are gone, on a resize): re-attaches it when it is not; nullptr when
// nothing can put pixels on the window (window_pixels.cpp).
Surface* WindowSurface(HWND window);

// Called after the pixels of a window's surface were written: shows `rects`.
void PresentWindow(HWND window, const PixelRect* rects, int count);

// Whether the window's pixels may be written now: false while the display
// server still reads the last present from them (then a copy waits for the
// next frame, and the pass never waits for the server).
bool WindowPixelsWritable(HWND window);

// Gives up how a window's pixels reached the screen.
void DetachWindowPixels(HWND window);

// Copies `rect` of `src`, offset by (offsetX, offsetY), to the window's own
// pixels and shows it. A window that shows `src` at the same place as at the
// last copy gets only what changed since; a whole copy makes the window
// mirror `src` from then on (present_copy.cpp).
void CopyToWindow(HWND window, Surface& src, const PixelRect& rect, int offsetX, int offsetY);

// The window's pixels were drawn on directly, or the display lost them: the
// next copy to it is a whole one.
void NeedWholeCopy(HWND window);

// Shows `rect` of the window's pixels, drawn on directly: the next copy to it
// is a whole one.
void ShowDrawnOn(HWND window, const PixelRect& rect);
