#include "platform/gdi/change_tracking.h"

#include <algorithm>
#include <bit>

#include "platform/gdi/blend.h"
#include "platform/gdi/surface.h"

static_assert(kTileHeight == 16, "a row mask holds one bit per row of a tile");

namespace {

// The bits of the tile rows [first, end).
RowMask RowBits(int first, int end) {
    return static_cast<RowMask>(((1u << end) - 1u) & ~((1u << first) - 1u));
}
constexpr RowMask kAllRows = 0xFFFF;

RowMask& TileMask(std::vector<RowMask>& masks, const ChangeMap& map, int tileX, int tileY) {
    return masks[static_cast<std::size_t>(tileY) * map.tilesAcross + tileX];
}

// The rows of tile row `tileY` that lie within [top, bottom).
RowMask RowsWithin(int tileY, int top, int bottom) {
    const int tileTop = tileY * kTileHeight;
    const int first = top > tileTop ? top - tileTop : 0;
    const int end = bottom < tileTop + kTileHeight ? bottom - tileTop : kTileHeight;
    return first < end ? RowBits(first, end) : 0;
}

// Whether [left, right) spans tile column `tileX` of the surface from side to side.
bool SpansTile(const Surface& surface, int tileX, int left, int right) {
    const int tileLeft = tileX * kTileWidth;
    const int tileRight = std::min(tileLeft + kTileWidth, surface.width);
    return left <= tileLeft && right >= tileRight;
}

// Whether any tile of band `tileY` has a bit set in `masks`.
bool AnyInBand(const std::vector<RowMask>& masks, const ChangeMap& map, int tileY) {
    const auto band = masks.begin() + static_cast<std::ptrdiff_t>(tileY) * map.tilesAcross;
    return std::any_of(band, band + map.tilesAcross, [](RowMask mask) { return mask != 0; });
}

// The source band that lines up with band `tileY` of the destination, or -1
// when the tiles do not line up.
int SourceBand(const ChangeMap& src, int offsetX, int offsetY, int tileY) {
    if (offsetX % kTileWidth != 0 || offsetY % kTileHeight != 0) {
        return -1;
    }
    const int srcTileY = tileY + offsetY / kTileHeight;
    return srcTileY >= 0 && srcTileY < src.tilesDown ? srcTileY : -1;
}

}  // namespace

void StartChangeMap(Surface& surface, bool knownBlack) {
    ChangeMap& map = surface.changes;
    map.tilesAcross = (surface.width + kTileWidth - 1) / kTileWidth;
    map.tilesDown = (surface.height + kTileHeight - 1) / kTileHeight;
    const std::size_t tiles = static_cast<std::size_t>(map.tilesAcross) * map.tilesDown;
    map.inked.assign(tiles, knownBlack ? RowMask{0} : kAllRows);
    map.fresh.assign(tiles, kAllRows);
    map.bandInked.assign(static_cast<std::size_t>(map.tilesDown), knownBlack ? 0 : 1);
    map.bandFresh.assign(static_cast<std::size_t>(map.tilesDown), 1);
    map.freshFor = nullptr;
}

void MarkWritten(Surface& surface, const PixelRect& rect, bool mayInk) {
    if (IsEmpty(rect)) {
        return;
    }
    ChangeMap& map = surface.changes;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        const RowMask rows = RowsWithin(tileY, rect.top, rect.bottom);
        map.bandFresh[tileY] = 1;
        map.bandInked[tileY] |= mayInk ? 1 : 0;
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            TileMask(map.fresh, map, tileX, tileY) |= rows;
            RowMask& inked = TileMask(map.inked, map, tileX, tileY);
            if (mayInk) {
                inked |= rows;
            } else if (SpansTile(surface, tileX, rect.left, rect.right)) {
                inked &= static_cast<RowMask>(~rows);
            }
        }
    }
}

void FillTracked(Surface& surface, const PixelRect& rect, std::uint32_t pixel) {
    if (IsEmpty(rect)) {
        return;
    }
    ChangeMap& map = surface.changes;
    const int lastX = (rect.right - 1) / kTileWidth;
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (pixel != 0) {
            std::fill(PixelAt(surface, rect.left, y), PixelAt(surface, rect.right, y), pixel);
            continue;
        }
        const int tileY = y / kTileHeight;
        if (!map.bandInked[tileY]) {
            continue;
        }
        const auto bit = static_cast<RowMask>(1u << (y % kTileHeight));
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            if ((TileMask(map.inked, map, tileX, tileY) & bit) != 0) {
                const int left = std::max(tileX * kTileWidth, rect.left);
                const int right = std::min((tileX + 1) * kTileWidth, rect.right);
                std::fill(PixelAt(surface, left, y), PixelAt(surface, right, y), pixel);
            }
        }
    }
    MarkWritten(surface, rect, pixel != 0);
}

void BlendTracked(Surface& dest, const Surface& src, const PixelRect& rect, int offsetX,
                  int offsetY, unsigned alpha) {
    if (IsEmpty(rect)) {
        return;
    }
    ChangeMap& map = dest.changes;
    const ChangeMap& srcMap = src.changes;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        const RowMask within = RowsWithin(tileY, rect.top, rect.bottom);
        const int tileTop = tileY * kTileHeight;
        // Where source and destination tiles line up, the source's map says
        // which of its rows are black; elsewhere every source row counts as
        // coloured. (The source lies wholly on its surface, so its tiles exist.)
        const int sourceBand = SourceBand(srcMap, offsetX, offsetY, tileY);
        if (!map.bandInked[tileY] && sourceBand >= 0 && !srcMap.bandInked[sourceBand]) {
            continue;  // black over black stays black
        }
        bool touched = false;
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            RowMask& inked = TileMask(map.inked, map, tileX, tileY);
            const RowMask sourceInked =
                sourceBand < 0 ? kAllRows
                               : srcMap.inked[static_cast<std::size_t>(sourceBand) *
                                                  srcMap.tilesAcross +
                                              tileX + offsetX / kTileWidth];
            const RowMask rows = within & (inked | sourceInked);
            if (rows == 0) {
                continue;
            }
            const auto sourceBlack = static_cast<RowMask>(~sourceInked);
            const int left = std::max(tileX * kTileWidth, rect.left);
            const int right = std::min((tileX + 1) * kTileWidth, rect.right);
            const bool spans = SpansTile(dest, tileX, left, right);
            for (unsigned pending = rows; pending != 0; pending &= pending - 1) {
                const int row = std::countr_zero(pending);
                const int y = tileTop + row;
                std::uint32_t* pixels = PixelAt(dest, left, y);
                const std::uint32_t any =
                    (sourceBlack >> row) & 1u
                        ? FadeRow(pixels, right - left, alpha)
                        : BlendRow(pixels, PixelAt(src, left + offsetX, y + offsetY),
                                   right - left, alpha);
                const auto bit = static_cast<RowMask>(1u << row);
                if (any != 0) {
                    inked |= bit;
                } else if (spans) {
                    inked &= static_cast<RowMask>(~bit);
                }
            }
            TileMask(map.fresh, map, tileX, tileY) |= rows;
            touched = true;
        }
        if (touched) {
            map.bandFresh[tileY] = 1;
        }
        map.bandInked[tileY] = AnyInBand(map.inked, map, tileY) ? 1 : 0;
    }
}

int CopyFreshRows(Surface& dest, Surface& src, const PixelRect& rect, PixelRect* copied,
                  int maxCopied) {
    ChangeMap& map = src.changes;
    int count = 0;
    const int firstX = rect.left / kTileWidth;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        if (!map.bandFresh[tileY]) {
            continue;
        }
        const RowMask within = RowsWithin(tileY, rect.top, rect.bottom);
        int tileX = firstX;
        while (tileX <= lastX) {
            if ((TileMask(map.fresh, map, tileX, tileY) & within) == 0) {
                ++tileX;
                continue;
            }
            const int runStart = tileX;
            RowMask rows = 0;
            for (; tileX <= lastX; ++tileX) {
                RowMask& fresh = TileMask(map.fresh, map, tileX, tileY);
                if ((fresh & within) == 0) {
                    break;
                }
                rows |= fresh & within;
                // A tile the copy covers only in part still owes the rest.
                if (SpansTile(src, tileX, rect.left, rect.right)) {
                    fresh &= static_cast<RowMask>(~within);
                }
            }
            const int tileTop = tileY * kTileHeight;
            const PixelRect run = {
                std::max(runStart * kTileWidth, rect.left),
                tileTop + std::countr_zero(static_cast<unsigned>(rows)),
                std::min(tileX * kTileWidth, rect.right),
                tileTop + 32 - std::countl_zero(static_cast<unsigned>(rows)),
            };
            CopyPixels(dest, src, run, 0, 0);
            if (count < maxCopied) {
                copied[count++] = run;
            }
        }
        map.bandFresh[tileY] = AnyInBand(map.fresh, map, tileY) ? 1 : 0;
    }
    return count;
}

void MarkAllCopied(Surface& src, const HWND__* to) {
    std::fill(src.changes.fresh.begin(), src.changes.fresh.end(), RowMask{0});
    std::fill(src.changes.bandFresh.begin(), src.changes.bandFresh.end(), std::uint8_t{0});
    src.changes.freshFor = to;
}
