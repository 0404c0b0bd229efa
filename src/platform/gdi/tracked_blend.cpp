#include "platform/gdi/tracked_blend.h"

#include <algorithm>
#include <bit>

#include "platform/gdi/blend.h"

static_assert(kMaxBlockTiles == kTilesPerWord,
              "a blend's blocks lie within one word of a band's tile bits");

namespace {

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

}  // namespace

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
            return sourceBlack ? RowMask{0}
                   : sourceBand < 0
                       ? kAllRows
                       : MaskOf(srcMap.inked, srcMap, tileX + sourceTileOffset, sourceBand);
        };
        // A word of tiles at a time: its tiles that need rows, gathered into
        // blocks of neighbours that need the same ones, then what the blocks
        // left coloured.
        for (int index = firstX / kTilesPerWord; index <= lastX / kTilesPerWord; ++index) {
            const int groupX = index * kTilesPerWord;
            std::uint64_t& inkedWord = WordAt(map.inked, map, tileY, index);
            std::uint64_t candidates =
                inkedWord | (sourceBlack      ? std::uint64_t{0}
                             : sourceBand < 0 ? ~std::uint64_t{0}
                                              : OccupiedFrom(srcMap.inked, srcMap, sourceBand,
                                                             groupX + sourceTileOffset));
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
                const RowMask left = SpansTile(map, tileX, rect.left, rect.right)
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
