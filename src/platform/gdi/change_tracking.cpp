#include "platform/gdi/change_tracking.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/blend.h"
#include "platform/gdi/surface.h"

static_assert(kTileHeight == 16, "a row mask holds one bit per row of a tile");
static_assert(kMaxBlockTiles == 64, "a blend's blocks lie within one word of a band's tile bits");

namespace {

constexpr int kTilesPerWord = 64;

// The bits of the tile rows [first, end).
RowMask RowBits(int first, int end) {
    return static_cast<RowMask>(((1u << end) - 1u) & ~((1u << first) - 1u));
}
constexpr RowMask kAllRows = 0xFFFF;

RowMask MaskOf(const TileRows& rows, const ChangeMap& map, int tileX, int tileY) {
    return rows.masks[static_cast<std::size_t>(tileY) * map.tilesAcross + tileX];
}

// A tile's mask to change in place: its bit in the band's words is then the
// caller's to keep (SetMask keeps both).
RowMask& MaskAt(TileRows& rows, const ChangeMap& map, int tileX, int tileY) {
    return rows.masks[static_cast<std::size_t>(tileY) * map.tilesAcross + tileX];
}

// Word `index` of band `tileY`'s bits.
std::uint64_t& WordAt(TileRows& rows, const ChangeMap& map, int tileY, int index) {
    return rows.occupied[static_cast<std::size_t>(tileY) * map.wordsAcross + index];
}

// Sets a tile's mask, and its bit with it.
void SetMask(TileRows& rows, const ChangeMap& map, int tileX, int tileY, RowMask mask) {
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

// The bits of the 64 tiles of band `tileY` from tile column `firstTile` on
// (which may lie left of the surface), bit 0 for `firstTile`; tiles off the
// surface have none.
std::uint64_t OccupiedFrom(const TileRows& rows, const ChangeMap& map, int tileY, int firstTile) {
    const std::uint64_t* band = rows.occupied.data() + static_cast<std::size_t>(tileY) * map.wordsAcross;
    const auto word = [&](int index) {
        return index >= 0 && index < map.wordsAcross ? band[index] : std::uint64_t{0};
    };
    const int index =
        firstTile >= 0 ? firstTile / kTilesPerWord : -((kTilesPerWord - 1 - firstTile) / kTilesPerWord);
    const int shift = firstTile - index * kTilesPerWord;
    if (shift == 0) {
        return word(index);
    }
    return (word(index) >> shift) | (word(index + 1) << (kTilesPerWord - shift));
}

// The bits, within word `index` of a band, of the tile columns [firstX, lastX].
std::uint64_t TilesWithin(int index, int firstX, int lastX) {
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
int NextOccupied(const TileRows& rows, const ChangeMap& map, int tileY, int tileX, int lastX) {
    for (; tileX <= lastX; tileX += kTilesPerWord) {
        const std::uint64_t bits = OccupiedFrom(rows, map, tileY, tileX);
        if (bits != 0) {
            return std::min(tileX + std::countr_zero(bits), lastX + 1);
        }
    }
    return lastX + 1;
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

// The source band that lines up with band `tileY` of the destination, or -1
// when the tiles do not line up.
int SourceBand(const ChangeMap& src, int offsetX, int offsetY, int tileY) {
    if (offsetX % kTileWidth != 0 || offsetY % kTileHeight != 0) {
        return -1;
    }
    const int srcTileY = tileY + offsetY / kTileHeight;
    return srcTileY >= 0 && srcTileY < src.tilesDown ? srcTileY : -1;
}

// One BlendTracked call: `src` over `dest` within `rect`, the source pixel of
// (x, y) at (x + offsetX, y + offsetY).
struct BlendCall {
    Surface& dest;
    const Surface& src;
    const PixelRect& rect;
    int offsetX;
    int offsetY;
    unsigned alpha;
};

// Neighbouring tiles of a word of a band (offsets [first, end) from its
// first tile column) whose blocks take the same rows from the same kind of
// source, gathered so that one kernel call blends them all.
struct PendingBlock {
    int first = 0;
    int end = 0;
    RowMask rows = 0;
};

// Blends a gathered block of the word from tile column `groupX`, with a
// black source or the source's own pixels, into `kept` (one mask per tile of
// the word).
void BlendPending(const BlendCall& blend, int tileTop, int groupX, const PendingBlock& block,
                  bool blackSource, RowMask* kept) {
    if (block.rows == 0) {
        return;
    }
    const int left = std::max((groupX + block.first) * kTileWidth, blend.rect.left);
    const int right = std::min((groupX + block.end) * kTileWidth, blend.rect.right);
    const int top = tileTop + std::countr_zero(static_cast<unsigned>(block.rows));
    const int firstPiece = (groupX + block.first + 1) * kTileWidth - left;
    std::uint32_t* pixels = PixelAt(blend.dest, left, top);
    if (blackSource) {
        FadeBlock(pixels, blend.dest.pitch, right - left, firstPiece, block.rows, blend.alpha,
                  kept + block.first);
    } else {
        BlendBlock(pixels, blend.dest.pitch,
                   PixelAt(blend.src, left + blend.offsetX, top + blend.offsetY), blend.src.pitch,
                   right - left, firstPiece, block.rows, blend.alpha, kept + block.first);
    }
}

// Adds the tile at `offset` with `rows` to `block`, which is blended first
// and started anew when the tile does not carry it on.
void Gather(const BlendCall& blend, int tileTop, int groupX, PendingBlock& block, int offset,
            RowMask rows, bool blackSource, RowMask* kept) {
    if (rows != 0 && rows == block.rows && offset == block.end) {
        ++block.end;
        return;
    }
    BlendPending(blend, tileTop, groupX, block, blackSource, kept);
    block = {offset, offset + 1, rows};
}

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

// Copies to `dest` the rows `rows` of tile (tileX, band at tileTop) within
// `rect` whose pixels differ from what `dest` holds there, and returns which
// those were: the rest already show what `src` holds.
RowMask CopyChangedRows(Surface& dest, const Surface& src, const PixelRect& rect, int tileX,
                        int tileTop, RowMask rows) {
    const int left = std::max(tileX * kTileWidth, rect.left);
    const std::size_t bytes =
        static_cast<std::size_t>(std::min((tileX + 1) * kTileWidth, rect.right) - left) *
        sizeof(std::uint32_t);
    RowMask changed = 0;
    for (unsigned each = rows; each != 0; each &= each - 1) {
        const int row = std::countr_zero(each);
        const std::uint32_t* from = PixelAt(src, left, tileTop + row);
        std::uint32_t* to = PixelAt(dest, left, tileTop + row);
        if (std::memcmp(to, from, bytes) != 0) {
            std::memcpy(to, from, bytes);
            changed |= static_cast<RowMask>(1u << row);
        }
    }
    return changed;
}

}  // namespace

void StartChangeMap(Surface& surface, bool knownBlack) {
    ChangeMap& map = surface.changes;
    map.tilesAcross = (surface.width + kTileWidth - 1) / kTileWidth;
    map.tilesDown = (surface.height + kTileHeight - 1) / kTileHeight;
    map.wordsAcross = (map.tilesAcross + kTilesPerWord - 1) / kTilesPerWord;
    const std::size_t tiles = static_cast<std::size_t>(map.tilesAcross) * map.tilesDown;
    std::vector<std::uint64_t> everyTile;
    for (int band = 0; band < map.tilesDown; ++band) {
        for (int index = 0; index < map.wordsAcross; ++index) {
            everyTile.push_back(TilesWithin(index, 0, map.tilesAcross - 1));
        }
    }
    map.inked.masks.assign(tiles, knownBlack ? RowMask{0} : kAllRows);
    map.inked.occupied = knownBlack ? std::vector<std::uint64_t>(everyTile.size()) : everyTile;
    map.fresh.masks.assign(tiles, kAllRows);
    map.fresh.occupied = std::move(everyTile);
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
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            SetMask(map.fresh, map, tileX, tileY, MaskOf(map.fresh, map, tileX, tileY) | rows);
            const RowMask inked = MaskOf(map.inked, map, tileX, tileY);
            if (mayInk) {
                SetMask(map.inked, map, tileX, tileY, inked | rows);
            } else if (SpansTile(surface, tileX, rect.left, rect.right)) {
                SetMask(map.inked, map, tileX, tileY, inked & static_cast<RowMask>(~rows));
            }
        }
    }
}

void FillTracked(Surface& surface, const PixelRect& rect, std::uint32_t pixel) {
    if (IsEmpty(rect)) {
        return;
    }
    ChangeMap& map = surface.changes;
    const int firstX = rect.left / kTileWidth;
    const int lastX = (rect.right - 1) / kTileWidth;
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (pixel != 0) {
            std::fill(PixelAt(surface, rect.left, y), PixelAt(surface, rect.right, y), pixel);
            continue;
        }
        const int tileY = y / kTileHeight;
        const auto bit = static_cast<RowMask>(1u << (y % kTileHeight));
        for (int tileX = NextOccupied(map.inked, map, tileY, firstX, lastX); tileX <= lastX;
             tileX = NextOccupied(map.inked, map, tileY, tileX + 1, lastX)) {
            if ((MaskOf(map.inked, map, tileX, tileY) & bit) != 0) {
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
    const BlendCall blend = {dest, src, rect, offsetX, offsetY, alpha};
    const int firstX = rect.left / kTileWidth;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        const RowMask within = RowsWithin(tileY, rect.top, rect.bottom);
        const int tileTop = tileY * kTileHeight;
        // Where source and destination tiles line up, the source's map says
        // which of its rows are black; elsewhere every source row counts as
        // coloured. (The source lies wholly on its surface, so its tiles exist.)
        // A source band all black, as the fade's layer always is, needs no
        // look at its tiles.
        const int sourceBand = SourceBand(srcMap, offsetX, offsetY, tileY);
        const int sourceTileOffset = offsetX / kTileWidth;
        const bool sourceBlack = sourceBand >= 0 && !AnyInBand(srcMap.inked, srcMap, sourceBand);
        if (sourceBlack && !AnyInBand(map.inked, map, tileY)) {
            continue;  // black over black stays black
        }
        const auto sourceRows = [&](int tileX) {
            return sourceBlack      ? RowMask{0}
                   : sourceBand < 0 ? kAllRows
                                    : MaskOf(srcMap.inked, srcMap, tileX + sourceTileOffset, sourceBand);
        };
        // A word of tiles at a time: its tiles that need rows, gathered into
        // blocks of neighbours that need the same ones, then what the blocks
        // left coloured.
        for (int index = firstX / kTilesPerWord; index <= lastX / kTilesPerWord; ++index) {
            const int groupX = index * kTilesPerWord;
            std::uint64_t& inkedWord = WordAt(map.inked, map, tileY, index);
            std::uint64_t candidates =
                inkedWord |
                (sourceBlack      ? std::uint64_t{0}
                 : sourceBand < 0 ? ~std::uint64_t{0}
                                  : OccupiedFrom(srcMap.inked, srcMap, sourceBand, groupX + sourceTileOffset));
            candidates &= TilesWithin(index, firstX, lastX);
            RowMask blended[kTilesPerWord];
            RowMask kept[kTilesPerWord];
            std::uint64_t touched = 0;
            PendingBlock fading;
            PendingBlock fromSource;
            for (; candidates != 0; candidates &= candidates - 1) {
                const int offset = std::countr_zero(candidates);
                const int tileX = groupX + offset;
                const RowMask sourceInked = sourceRows(tileX);
                const RowMask rows = within & (MaskOf(map.inked, map, tileX, tileY) | sourceInked);
                if (rows == 0) {
                    continue;
                }
                touched |= std::uint64_t{1} << offset;
                blended[offset] = rows;
                kept[offset] = 0;
                Gather(blend, tileTop, groupX, fading, offset,
                       static_cast<RowMask>(rows & ~sourceInked), true, kept);
                Gather(blend, tileTop, groupX, fromSource, offset,
                       static_cast<RowMask>(rows & sourceInked), false, kept);
            }
            BlendPending(blend, tileTop, groupX, fading, true, kept);
            BlendPending(blend, tileTop, groupX, fromSource, false, kept);
            // Each blended row of a tile follows what its block found, but
            // only a tile the rectangle spans may lose one; and every row
            // blended is fresh. The word's bits follow at the end.
            std::uint64_t stillInked = 0;
            for (std::uint64_t each = touched; each != 0; each &= each - 1) {
                const int offset = std::countr_zero(each);
                const int tileX = groupX + offset;
                RowMask& inked = MaskAt(map.inked, map, tileX, tileY);
                const RowMask left = SpansTile(dest, tileX, rect.left, rect.right)
                                         ? static_cast<RowMask>(inked & ~blended[offset])
                                         : inked;
                inked = left | kept[offset];
                stillInked |= std::uint64_t{inked != 0} << offset;
                MaskAt(map.fresh, map, tileX, tileY) |= blended[offset];
            }
            inkedWord = (inkedWord & ~touched) | stillInked;
            WordAt(map.fresh, map, tileY, index) |= touched;
        }
    }
}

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
            // A run of neighbouring tiles whose fresh rows hold pixels that
            // differ from what `dest` holds; the tiles whose fresh rows did
            // not change after all (a fade that left black black, a disc
            // drawn again in its own colour) end it and name nothing.
            int runStart = -1;
            RowMask rows = 0;
            for (; tileX <= lastX; ++tileX) {
                const RowMask fresh = MaskOf(map.fresh, map, tileX, tileY);
                if ((fresh & within) == 0) {
                    break;
                }
                const RowMask changed = CopyChangedRows(dest, src, rect, tileX, tileTop, fresh & within);
                // A tile the copy covers only in part still owes the rest.
                if (SpansTile(src, tileX, rect.left, rect.right)) {
                    SetMask(map.fresh, map, tileX, tileY, fresh & static_cast<RowMask>(~within));
                }
                if (changed == 0) {
                    if (runStart >= 0) {
                        break;
                    }
                    continue;
                }
                if (runStart < 0) {
                    runStart = tileX;
                }
                rows |= changed;
            }
            if (runStart >= 0) {
                const PixelRect run = {
                    std::max(runStart * kTileWidth, rect.left),
                    tileTop + std::countr_zero(static_cast<unsigned>(rows)),
                    std::min(tileX * kTileWidth, rect.right),
                    tileTop + 32 - std::countl_zero(static_cast<unsigned>(rows)),
                };
                if (const int below = CarriedOn(copied, cursor, openEnd, run, tileTop); below >= 0) {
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
    src.changes.freshFor = to;
}
