// Fading and blending a rectangle of a surface through the maps of changes
// of both sides (tile_map.h).
#pragma once

#include "platform/gdi/surface.h"

// Blends `src` over `dest` with a constant `alpha` within `rect` (clipped to
// both; the source pixel of (x, y) is (x + offsetX, y + offsetY) and lies on
// the source surface), touching only rows with colour on either side.
void BlendTracked(Surface& dest, const Surface& src, const PixelRect& rect, int offsetX,
                  int offsetY, unsigned alpha);
