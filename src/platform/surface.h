// A software drawing surface: 32-bit XRGB pixels (0x00RRGGBB) with a coarse
// map of what they hold, so that the work of a frame follows what changes on
// the screen rather than the screen's size.
//
// The surface is cut into tiles. For each tile two facts are kept, both
// conservative (a set bit may be stale, a clear bit never is):
//  - inked: the tile may hold a pixel that is not black. A fade of a tile
//    that is not inked changes nothing and is skipped.
//  - fresh: the tile may have changed since it was last copied to a window,
//    so a present copies only fresh tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 16;

struct PixelRect {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};

struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
    int tilesAcross = 0;
    int tilesDown = 0;
    std::vector<std::uint8_t> inked;
    std::vector<std::uint8_t> fresh;
    const void* freshFor = nullptr;  // the window that `fresh` is relative to
};

// Points the surface at `pixels` and sizes its tile map, which starts as the
// caller says: a new zeroed bitmap is wholly black, a window's content is not
// known.
void AttachPixels(Surface& surface, std::uint32_t* pixels, int width, int height, int pitch,
                  bool knownBlack);

// The part of `rect` that lies on the surface; empty when it lies off it.
PixelRect ClipToSurface(const Surface& surface, PixelRect rect);
inline bool IsEmpty(const PixelRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// Records that the pixels of `rect` (already clipped) were written. `mayInk`
// says whether they may now hold colour; if not, tiles wholly inside the
// rectangle are known black.
void MarkWritten(Surface& surface, const PixelRect& rect, bool mayInk);

inline std::uint8_t& TileFlag(std::vector<std::uint8_t>& flags, const Surface& surface, int tileX,
                              int tileY) {
    return flags[static_cast<std::size_t>(tileY) * surface.tilesAcross + tileX];
}

// The pixel word of a Win32 colour: red and blue trade places.
inline std::uint32_t PixelFromColor(COLORREF color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
inline COLORREF ColorFromPixel(std::uint32_t pixel) {
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
