#include "platform/gdi/fresh_rows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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

// Whether row `y` of `dest` already holds what `src` holds over [left, right).
bool RowShown(const Surface& dest, const Surface& src, int left, int right, int y) {
    return std::memcmp(PixelAt(dest, left, y), PixelAt(src, left, y),
                       static_cast<std::size_t>(right - left) * sizeof(std::uint32_t)) == 0;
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
            const int runStart = tileX;
            RowMask rows = 0;
            for (; tileX <= lastX; ++tileX) {
                const RowMask fresh = MaskOf(map.fresh, map, tileX, tileY);
                if ((fresh & within) == 0) {
                    break;
                }
                rows |= fresh & within;
                // A tile the copy covers only in part still owes the rest.
                if (SpansTile(map, tileX, rect.left, rect.right)) {
                    SetMask(map.fresh, map, tileX, tileY, fresh & static_cast<RowMask>(~within));
                }
            }
            PixelRect run = {
                std::max(runStart * kTileWidth, rect.left),
                tileTop + std::countr_zero(static_cast<unsigned>(rows)),
                std::min(tileX * kTileWidth, rect.right),
                tileTop + static_cast<int>(std::bit_width(static_cast<unsigned>(rows))),
            };
            // Rows at the run's top and bottom that were written but hold
            // what the window shows already (a fade that left black black,
            // a disc drawn again in its own colour) are not sent, and a run
            // in which nothing changed sends nothing: the display server's
            // work follows the rows it is sent. Only the ends are read, up to
            // the first row that changed; the rows between are copied as
            // they are.
            while (run.top < run.bottom && RowShown(dest, src, run.left, run.right, run.top)) {
                ++run.top;
            }
            while (run.bottom > run.top &&
                   RowShown(dest, src, run.left, run.right, run.bottom - 1)) {
                --run.bottom;
            }
            if (IsEmpty(run)) {
                tileX = NextOccupied(map.fresh, map, tileY, tileX, lastX);
                continue;
            }
            CopyPixels(dest, src, run, 0, 0);
            if (const int below = CarriedOn(copied, cursor, openEnd, run, tileTop); below >= 0) {
                copied[below].bottom = run.bottom;
            } else if (count < maxCopied) {
                copied[count++] = run;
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
