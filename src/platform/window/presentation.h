// What a window shows and how a present gets it to the screen.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/win32.h"

struct WindowRecord;  // window_record.h

// Makes sure a window's surface is current (the backend may have said its
// pixels are gone, on a resize): re-attaches it when it is not; nullptr when
// nothing can put pixels on the window (window_pixels.cpp).
Surface* WindowSurface(WindowRecord* window);

// Called after the pixels of a window's surface were written: shows `rects`.
void PresentWindow(WindowRecord* window, const PixelRect* rects, int count);

// Whether the window's pixels may be written now: false while the display
// server still reads the last present from them (then a copy waits for the
// next frame, and the pass never waits for the server).
bool WindowPixelsWritable(WindowRecord* window);

// Gives up how a window's pixels reached the screen.
void DetachWindowPixels(WindowRecord* window);

// Copies `rect` of `src`, offset by (offsetX, offsetY), to the window's own
// pixels and shows it. A window that shows `src` at the same place as at the
// last copy gets only what changed since; a whole copy makes the window
// mirror `src` from then on (present_copy.cpp).
void CopyToWindow(WindowRecord* window, Surface& src, const PixelRect& rect, int offsetX,
                  int offsetY);

// The window's pixels were drawn on directly, or the display lost them: the
// next copy to it is a whole one.
void NeedWholeCopy(WindowRecord* window);

// Shows `rect` of the window's pixels, drawn on directly: the next copy to it
// is a whole one.
void ShowDrawnOn(WindowRecord* window, const PixelRect& rect);
