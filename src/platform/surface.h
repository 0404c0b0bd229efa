// A software drawing surface: 32-bit XRGB pixels (0x00RRGGBB) with a coarse
// map of what they hold, so that the work of a frame follows what changes on
// the screen rather than the screen's size.
//
// The surface is cut into tiles of 64 x 16 pixels. For each row of a tile two
// facts are kept, as one bit each in a mask per tile, both conservative (a set
// bit may be stale, a clear bit never is):
//  - inked: the row may hold a pixel that is not black. A fade of a row that
//    is not inked changes nothing and is skipped.
//  - fresh: the row may have changed since it was last copied to a window, so
//    a present copies only fresh rows.
// Each band (a row of tiles) also keeps whether any of its tiles has an inked
// or a fresh row, so that the many bands a frame leaves alone cost nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 16;

// One bit per row of a tile, bit 0 the top row.
using RowMask = std::uint16_t;
static_assert(kTileHeight == 16, "a row mask holds one bit per row of a tile");

// The bits of the tile rows [first, end).
inline RowMask RowBits(int first, int end) {
    return static_cast<RowMask>(((1u << end) - 1u) & ~((1u << first) - 1u));
}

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
    std::vector<RowMask> inked;
    std::vector<RowMask> fresh;
    std::vector<std::uint8_t> bandInked;
    std::vector<std::uint8_t> bandFresh;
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
// says whether they may now hold colour; if not, rows of tiles that the
// rectangle crosses from side to side are known black.
void MarkWritten(Surface& surface, const PixelRect& rect, bool mayInk);

// Whether any tile of band `tileY` has a bit set in `masks`.
bool AnyInBand(const std::vector<RowMask>& masks, const Surface& surface, int tileY);

inline RowMask& TileMask(std::vector<RowMask>& masks, const Surface& surface, int tileX,
                         int tileY) {
    return masks[static_cast<std::size_t>(tileY) * surface.tilesAcross + tileX];
}

// The rows of tile row `tileY` that lie within [top, bottom).
inline RowMask RowsWithin(int tileY, int top, int bottom) {
    const int tileTop = tileY * kTileHeight;
    const int first = top > tileTop ? top - tileTop : 0;
    const int end = bottom < tileTop + kTileHeight ? bottom - tileTop : kTileHeight;
    return first < end ? RowBits(first, end) : 0;
}

// Whether [left, right) spans tile column `tileX` of the surface from side to side.
inline bool SpansTile(const Surface& surface, int tileX, int left, int right) {
    const int tileLeft = tileX * kTileWidth;
    const int tileRight = tileLeft + kTileWidth < surface.width ? tileLeft + kTileWidth
                                                                : surface.width;
    return left <= tileLeft && right >= tileRight;
}

// The pixel word of a Win32 colour: red and blue trade places.
inline std::uint32_t PixelFromColor(COLORREF color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
inline COLORREF ColorFromPixel(std::uint32_t pixel) {
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
