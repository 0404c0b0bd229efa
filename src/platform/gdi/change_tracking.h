// Why a frame costs what the trails cost, not what the screen costs.
//
// Every drawn frame fades the whole back buffer and copies it to the window.
// Done pixel by pixel, that is the whole screen three times over (fade, copy,
// the display server's copy), a hundred times a second, though most of the
// screen is black and stays black. So every surface keeps a coarse map of what
// its pixels hold, and the things that touch many pixels go through here:
//  - what was written (MarkWritten): FillRect, Ellipse and copies between
//    memory surfaces say which pixels they wrote, and whether those may now
//    hold colour;
//  - filling a rectangle (FillTracked): black over rows already black writes
//    nothing, so a layer that is only ever black keeps no pixels;
//  - fading a rectangle (BlendTracked): AlphaBlend leaves alone the rows that
//    are black on both sides, since black over black stays black;
//  - copying to a window (CopyFreshRows, as platform/window/present_copy.cpp
//    uses it): a window that already shows a surface as it was at the last
//    copy gets only the rows changed since; of the rows written, those
//    whose pixels it already shows (black faded, a disc drawn again in its
//    own colour) are not sent, since the display server's work follows the
//    rows it is sent.
//
// The surface is cut into tiles of 16 x 16 pixels, narrow enough that what a
// present sends follows a trail (tiles 64 wide sent nearly three times the
// pixels a trail covered). For each row of a tile two facts are kept, as one
// bit each in a mask per tile, both conservative (a set bit may be stale, a
// clear bit never is):
//  - inked: the row may hold a pixel that is not black;
//  - fresh: the row may have changed since it was last copied to the window
//    that the map counts from.
// Each band (a row of tiles) also keeps one bit per tile saying whether the
// tile has an inked (or a fresh) row at all, so that the many bands and tiles
// a frame leaves alone cost nothing: the work goes from set bit to set bit.
#pragma once

#include <cstdint>
#include <vector>

struct Surface;
struct PixelRect;
struct HWND__;

// One bit per row of a tile, bit 0 the top row.
using RowMask = std::uint16_t;
inline constexpr int kTileWidth = 16;
inline constexpr int kTileHeight = 16;

// One of the two facts for every tile: its row mask, and per band, in words of
// 64 tiles, a bit for each tile whose mask is not empty.
struct TileRows {
    std::vector<RowMask> masks;
    std::vector<std::uint64_t> occupied;
};

struct ChangeMap {
    int tilesAcross = 0;
    int tilesDown = 0;
    int wordsAcross = 0;  // words of `occupied` per band
    TileRows inked;
    TileRows fresh;
    const HWND__* freshFor = nullptr;  // the window whose last copy `fresh` counts from
};

// Sizes the map for the surface's pixels, which start as the caller says: a
// new zeroed bitmap is wholly black, a window's content is not known.
void StartChangeMap(Surface& surface, bool knownBlack);

// Records that the pixels of `rect` (already clipped) were written. `mayInk`
// says whether they may now hold colour; if not, rows of tiles that the
// rectangle crosses from side to side are known black.
void MarkWritten(Surface& surface, const PixelRect& rect, bool mayInk);

// Fills `rect` (already clipped) with `pixel` and records it, leaving alone
// the rows of tiles that are black already when `pixel` is black.
void FillTracked(Surface& surface, const PixelRect& rect, std::uint32_t pixel);

// Blends `src` over `dest` with a constant `alpha` within `rect` (clipped to
// both; the source pixel of (x, y) is (x + offsetX, y + offsetY) and lies on
// the source surface), touching only rows with colour on either side.
void BlendTracked(Surface& dest, const Surface& src, const PixelRect& rect, int offsetX,
                  int offsetY, unsigned alpha);

// Copies to `dest`, which holds `src` as it was when its fresh rows were last
// cleared, what changed of `src` within `rect` since: each tile's fresh rows
// whose pixels differ from what `dest` holds, which are fresh no more.
// Gathers, for each run of neighbouring tiles with changed rows, the rows
// from its first changed one to its last (as many rectangles as
// `maxCopied`), in no particular order, a run that goes on from the band
// above with the same columns joining that band's rectangle, and returns how
// many: none when nothing changed.
int CopyFreshRows(Surface& dest, Surface& src, const PixelRect& rect, PixelRect* copied,
                  int maxCopied);

// The whole of `src` was copied to the window `to`: no row is fresh, and the
// rows that become fresh from here on count from that copy.
void MarkAllCopied(Surface& src, const HWND__* to);
