// Copying to a window what changed of a surface since the window was last
// given it, by the fresh rows of the surface's map of changes (tile_map.h).
#pragma once

#include "platform/gdi/surface.h"

// Copies to `dest`, which holds `src` as it was when its fresh rows were last
// cleared, what changed of `src` within `rect` since: each tile's fresh rows
// whose pixels differ from what `dest` holds, which are fresh no more. Of the
// rows written, those whose pixels the window already shows (black faded, a
// disc drawn again in its own colour) are not sent where they lie at the
// ends of a run: the display server's work follows the rows and requests it
// is sent. Gathers, for each run of neighbouring tiles with fresh rows, from
// its first tile that changed to its last and from its first changed row to
// its last (as many as `maxCopied`; MostCopiedRects is room for all), in no
// particular order, a run that goes on from the band above with the same
// columns joining that band's rectangle, and returns how many: none when
// nothing changed.
int CopyFreshRows(Surface& dest, Surface& src, const PixelRect& rect, PixelRect* copied,
                  int maxCopied);

// The whole of `src` was copied to the window `to`: no row is fresh, and the
// rows that become fresh from here on count from that copy.
void MarkAllCopied(Surface& src, const HWND__* to);
