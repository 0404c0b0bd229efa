#include "platform/gdi/fresh_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The copied rectangle that `run`, a run of the band starting at `tileTop`,
// carries on downwards, or -1: one of the open rectangles [cursor, openEnd),
// those that end where the band starts, in the order of their left edges,
// with the run's columns, when the run starts at the band's top. `cursor`
// moves on as the band's runs go from left to right.
int CarriedOn(const PixelRect* copied, int& cursor, int openEnd, const PixelRect& run,
              int tileTop) {
    while (cursor < openEnd && copied[cursor].left < run.left) {
        ++cursor;
    }
    if (cursor < openEnd && run.top == tileTop && copied[cursor].bottom == tileTop &&
        copied[cursor].left == run.left && copied[cursor].right == run.right) {
        return cursor++;
    }
    return -1;
}

// Copies to `dest` the pixels [0, width) of a row where they differ from
// what it holds, and tells whether they did. A whole tile's row, the most
// common, is compared and copied by steps of a size known here, which the
// compiler turns into a few vector steps rather than calls.
template <int kWidth>
bool CopyIfChanged(std::uint32_t* to, const std::uint32_t* from, int width) {
    const int count = kWidth > 0 ? kWidth : width;
    std::uint32_t differ = 0;
    for (int i = 0; i < count; ++i) {
        differ |= to[i] ^ from[i];
    }
    if (differ == 0) {
        return false;
    }
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    return true;
}

// Copies to `dest` the rows `rows` of tile (tileX, band at tileTop) within
// `rect` whose pixels differ from what `dest` holds there, and returns which
// those were: the rest already show what `src` holds.
RowMask CopyChangedRows(Surface& dest, const Surface& src, const PixelRect& rect, int tileX,
                        int tileTop, RowMask rows) {
    const int left = std::max(tileX * kTileWidth, rect.left);
    const int width = std::min((tileX + 1) * kTileWidth, rect.right) - left;
    RowMask changed = 0;
    for (unsigned each = rows; each != 0; each &= each - 1) {
        const int row = std::countr_zero(each);
        const std::uint32_t* from = PixelAt(src, left, tileTop + row);
        std::uint32_t* to = PixelAt(dest, left, tileTop + row);
        const bool differs = width == kTileWidth ? CopyIfChanged<kTileWidth>(to, from, width)
                                                 : CopyIfChanged<0>(to, from, width);
        changed |= differs ? static_cast<RowMask>(1u << row) : RowMask{0};
    }
    return changed;
}

}  // namespace

int CopyFreshRows(Surface& dest, Surface& src, const PixelRect& rect, PixelRect* copied,
                  int maxCopied) {
    ChangeMap& map = src.changes;
    int count = 0;
    // The copied rectangles [open, count) end where the band being copied
    // starts, in the order of their left edges, so that its runs can carry
    // them on: a trail that goes up or down the screen is one rectangle (one
    // put request, one damaged rectangle) a stretch, not one a band, and the
    // display server's work goes with the requests as much as with their
    // pixels.
    int open = 0;
    const int firstX = rect.left / kTileWidth;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        if (!AnyInBand(map.fresh, map, tileY)) {
            continue;
        }
        const RowMask within = RowsWithin(tileY, rect.top, rect.bottom);
        const int tileTop = tileY * kTileHeight;
        const int openEnd = count;
        int cursor = open;
        int tileX = NextOccupied(map.fresh, map, tileY, firstX, lastX);
        while (tileX <= lastX) {
            if ((MaskOf(map.fresh, map, tileX, tileY) & within) == 0) {
                tileX = NextOccupied(map.fresh, map, tileY, tileX + 1, lastX);
                continue;
            }
            // A run of neighbouring tiles with fresh rows, sent from its
            // first tile whose pixels changed to its last, and from the first
            // row that changed in any of its tiles to the last: rows and
            // tiles at its ends that were written but did not change (a fade
            // that left black black, a disc drawn again in its own colour)
            // are not sent, and a run in which nothing changed sends
            // nothing. An unchanged tile within it is sent with it, since a
            // run cut in two costs the server a second request and its rows
            // twice.
            int runStart = -1;
            int runEnd = -1;
            RowMask rows = 0;
            for (; tileX <= lastX; ++tileX) {
                const RowMask fresh = MaskOf(map.fresh, map, tileX, tileY);
                if ((fresh & within) == 0) {
                    break;
                }
                const RowMask changed =
                    CopyChangedRows(dest, src, rect, tileX, tileTop, fresh & within);
                // A tile the copy covers only in part still owes the rest.
                if (SpansTile(map, tileX, rect.left, rect.right)) {
                    SetMask(map.fresh, map, tileX, tileY, fresh & static_cast<RowMask>(~within));
                }
                if (changed == 0) {
                    continue;
                }
                if (runStart < 0) {
                    runStart = tileX;
                }
                runEnd = tileX + 1;
                rows |= changed;
            }
            if (runStart >= 0) {
                const PixelRect run = {
                    std::max(runStart * kTileWidth, rect.left),
                    tileTop + std::countr_zero(static_cast<unsigned>(rows)),
                    std::min(runEnd * kTileWidth, rect.right),
                    tileTop + static_cast<int>(std::bit_width(static_cast<unsigned>(rows))),
                };
                if (const int below = CarriedOn(copied, cursor, openEnd, run, tileTop);
                    below >= 0) {
                    copied[below].bottom = run.bottom;
                } else if (count < maxCopied) {
                    copied[count++] = run;
                }
            }
            tileX = NextOccupied(map.fresh, map, tileY, tileX, lastX);
        }
        // Open for the next band: what reaches this one's bottom.
        const int bandBottom = tileTop + kTileHeight;
        open = static_cast<int>(
            std::partition(copied + open, copied + count,
                           [&](const PixelRect& r) { return r.bottom != bandBottom; }) -
            copied);
        std::sort(copied + open, copied + count,
                  [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
    }
    return count;
}

void MarkAllCopied(Surface& src, const HWND__* to) {
    std::fill(src.changes.fresh.masks.begin(), src.changes.fresh.masks.end(), RowMask{0});
    std::fill(src.changes.fresh.occupied.begin(), src.changes.fresh.occupied.end(),
              std::uint64_t{0});
    src.freshFor = to;
}
