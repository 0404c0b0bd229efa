// Copying to a window what changed of a surface since the window was last
// given it, by the fresh rows of the surface's map of changes (tile_map.h).
#pragma once

#include "platform/gdi/surface.h"

// Copies to `dest`, which holds `src` as it was when its fresh rows were last
// cleared, what changed of `src` within `rect` since: for each run of tiles
// with fresh rows, the rows from the first fresh one to the last, which are
// fresh no more, less those at either end whose pixels `dest` already holds.
// Gathers the copied rectangles (as many as `maxCopied`; MostCopiedRects is
// room for all), in no particular order, a run that goes on from the band
// above with the same columns joining that band's rectangle, and returns
// how many: none when nothing changed.
int CopyFreshRows(Surface& dest, Surface& src, const PixelRect& rect, PixelRect* copied,
                  int maxCopied);

// The whole of `src` was copied to the window `to`: no row is fresh, and the
// rows that become fresh from here on count from that copy.
void MarkAllCopied(Surface& src, const HWND__* to);
