// Why a frame costs what the trails cost, not what the screen costs.
//
// Every drawn frame fades the whole back buffer and copies it to the window.
// Done pixel by pixel, that is the whole screen three times over (fade, copy,
// the display server's copy), a hundred times a second, though most of the
// screen is black and stays black. So every surface keeps a coarse map of what
// its pixels hold, and the things that touch many pixels go through it:
//  - what was written (MarkWritten): FillRect, Ellipse and copies between
//    memory surfaces say which pixels they wrote, and whether those may now
//    hold colour;
//  - filling a rectangle (tracked_fill.h): black over rows already black
//    writes nothing, so a layer that is only ever black keeps no pixels;
//  - fading a rectangle (tracked_blend.h): AlphaBlend leaves alone the rows
//    that are black on both sides, since black over black stays black;
//  - copying to a window (fresh_rows.h, as platform/window/present_copy.cpp
//    uses it): a window that already shows a surface as it was at the last
//    copy gets only the rows changed since.
//
// The surface is cut into square tiles of kTileWidth pixels a side, narrow
// enough that what a present sends follows a trail (tiles 64 wide sent
// nearly three times the pixels a trail covered). For each row of a tile two
// facts are kept, as one bit each in a mask per tile, both conservative (a
// set bit may be stale, a clear bit never is):
//  - inked: the row may hold a pixel that is not black;
//  - fresh: the row may have changed since it was last copied to the window
//    that the map counts from.
// Each band (a row of tiles) also keeps one bit per tile saying whether the
// tile has an inked (or a fresh) row at all, so that the many bands and tiles
// a frame leaves alone cost nothing: the work goes from set bit to set bit.
//
// This is the map alone, in pixels and tiles: what a surface is and what a
// window shows are its users' business.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/gdi/pixel_rect.h"

// One bit per row of a tile, bit 0 the top row: the mask's bits are the
// tile's rows, and its side.
using RowMask = std::uint16_t;
inline constexpr int kTileHeight = std::numeric_limits<RowMask>::digits;
inline constexpr int kTileWidth = kTileHeight;
inline constexpr RowMask kAllRows = std::numeric_limits<RowMask>::max();
// The tiles of a band whose bits one word holds.
inline constexpr int kTilesPerWord = std::numeric_limits<std::uint64_t>::digits;

// One of the two facts for every tile: its row mask, and per band, in words of
// kTilesPerWord tiles, a bit for each tile whose mask is not empty.
struct TileRows {
    std::vector<RowMask> masks;
    std::vector<std::uint64_t> occupied;
};

struct ChangeMap {
    int width = 0;  // in pixels: the last column of tiles may be narrower
    int tilesAcross = 0;
    int tilesDown = 0;
    int wordsAcross = 0;  // words of `occupied` per band
    TileRows inked;
    TileRows fresh;
};

// The tiles that cover `pixels` pixels across (or down).
inline int TilesAcross(int pixels) {
    return (pixels + kTileWidth - 1) / kTileWidth;
}
inline int TilesDown(int pixels) {
    return (pixels + kTileHeight - 1) / kTileHeight;
}

// The most rectangles one copy of changed rows of a width x height surface
// can gather: one per run of tiles, so at most one per tile. What a present
// sends is sized by this once, and no present allocates.
inline std::size_t MostCopiedRects(int width, int height) {
    return static_cast<std::size_t>(TilesAcross(width)) * TilesDown(height);
}

// Sizes the map for width x height pixels, which start as the caller says: a
// new zeroed bitmap is wholly black, a window's content is not known.
void StartChangeMap(ChangeMap& map, int width, int height, bool knownBlack);

// Records that the pixels of `rect` (already clipped) were written. `mayInk`
// says whether they may now hold colour; if not, rows of tiles that the
// rectangle crosses from side to side are known black.
void MarkWritten(ChangeMap& map, const PixelRect& rect, bool mayInk);

// The bit primitives the tracked fill, blend and copy go by. They run for
// every band of every frame, so they are inline.

// The bits of the tile rows [first, end).
inline RowMask RowBits(int first, int end) {
    return static_cast<RowMask>(((1u << end) - 1u) & ~((1u << first) - 1u));
}

inline RowMask MaskOf(const TileRows& rows, const ChangeMap& map, int tileX, int tileY) {
    return rows.masks[static_cast<std::size_t>(tileY) * map.tilesAcross + tileX];
}

// A tile's mask to change in place: its bit in the band's words is then the
// caller's to keep (SetMask keeps both).
inline RowMask& MaskAt(TileRows& rows, const ChangeMap& map, int tileX, int tileY) {
    return rows.masks[static_cast<std::size_t>(tileY) * map.tilesAcross + tileX];
}

// Word `index` of band `tileY`'s bits.
inline std::uint64_t& WordAt(TileRows& rows, const ChangeMap& map, int tileY, int index) {
    return rows.occupied[static_cast<std::size_t>(tileY) * map.wordsAcross + index];
}

// Sets a tile's mask, and its bit with it.
inline void SetMask(TileRows& rows, const ChangeMap& map, int tileX, int tileY, RowMask mask) {
    MaskAt(rows, map, tileX, tileY) = mask;
    std::uint64_t& word = WordAt(rows, map, tileY, tileX / kTilesPerWord);
    const std::uint64_t bit = std::uint64_t{1} << (tileX % kTilesPerWord);
    word = mask != 0 ? word | bit : word & ~bit;
}

// Whether any tile of band `tileY` has a row in `rows`: asked of every band
// a frame, most of them empty, so it is a plain OR of the band's few words.
inline bool AnyInBand(const TileRows& rows, const ChangeMap& map, int tileY) {
    const std::uint64_t* band =
        rows.occupied.data() + static_cast<std::size_t>(tileY) * map.wordsAcross;
    std::uint64_t any = 0;
    for (int index = 0; index < map.wordsAcross; ++index) {
        any |= band[index];
    }
    return any != 0;
}

// The bits of the kTilesPerWord tiles of band `tileY` from tile column
// `firstTile` on (which may lie left of the surface), bit 0 for `firstTile`;
// tiles off the surface have none.
inline std::uint64_t OccupiedFrom(const TileRows& rows, const ChangeMap& map, int tileY,
                                  int firstTile) {
    const std::uint64_t* band =
        rows.occupied.data() + static_cast<std::size_t>(tileY) * map.wordsAcross;
    const auto word = [&](int index) {
        return index >= 0 && index < map.wordsAcross ? band[index] : std::uint64_t{0};
    };
    const int index = firstTile >= 0 ? firstTile / kTilesPerWord
                                     : -((kTilesPerWord - 1 - firstTile) / kTilesPerWord);
    const int shift = firstTile - index * kTilesPerWord;
    if (shift == 0) {
        return word(index);
    }
    return (word(index) >> shift) | (word(index + 1) << (kTilesPerWord - shift));
}

// The bits, within word `index` of a band, of the tile columns [firstX, lastX].
inline std::uint64_t TilesWithin(int index, int firstX, int lastX) {
    const int low = std::max(firstX - index * kTilesPerWord, 0);
    const int high = std::min(lastX - index * kTilesPerWord, kTilesPerWord - 1);
    if (low > high) {
        return 0;
    }
    const std::uint64_t upToHigh =
        high == kTilesPerWord - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high + 1)) - 1;
    return upToHigh & ~((std::uint64_t{1} << low) - 1);
}

// The first tile column from `tileX` on, up to `lastX`, that has a row in
// `rows`; lastX + 1 when none has.
inline int NextOccupied(const TileRows& rows, const ChangeMap& map, int tileY, int tileX,
                        int lastX) {
    for (; tileX <= lastX; tileX += kTilesPerWord) {
        const std::uint64_t bits = OccupiedFrom(rows, map, tileY, tileX);
        if (bits != 0) {
            return std::min(tileX + std::countr_zero(bits), lastX + 1);
        }
    }
    return lastX + 1;
}

// The rows of tile row `tileY` that lie within [top, bottom).
inline RowMask RowsWithin(int tileY, int top, int bottom) {
    const int tileTop = tileY * kTileHeight;
    const int first = top > tileTop ? top - tileTop : 0;
    const int end = bottom < tileTop + kTileHeight ? bottom - tileTop : kTileHeight;
    return first < end ? RowBits(first, end) : 0;
}

// Whether [left, right) spans tile column `tileX` of the map from side to side.
inline bool SpansTile(const ChangeMap& map, int tileX, int left, int right) {
    const int tileLeft = tileX * kTileWidth;
    const int tileRight = std::min(tileLeft + kTileWidth, map.width);
    return left <= tileLeft && right >= tileRight;
}
