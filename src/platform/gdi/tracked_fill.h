// Filling a rectangle of a surface through its map of changes (tile_map.h).
#pragma once

#include <cstdint>

#include "platform/gdi/surface.h"

// Fills `rect` (already clipped) with `pixel` and records it, leaving alone
// the rows of tiles that are black already when `pixel` is black.
void FillTracked(Surface& surface, const PixelRect& rect, std::uint32_t pixel);
