/*
 * Keeps the tile masks that let later work skip rows. AttachPixels sizes and fills them, and has
 * to run first because MarkWritten and AnyInBand index them without a check. A written rectangle
 * is clipped before MarkWritten records it in the masks and band flags together.
 */
#include "platform/surface.h"

#include <algorithm>

void AttachPixels(Surface& surface, std::uint32_t* pixels, int width, int height, int pitch,
                  bool knownBlack) {
    surface.pixels = pixels;
    surface.width = width;
    surface.height = height;
    surface.pitch = pitch;
    // Rounds up so a partial tile at the edge counts: width 100 gives (100 + 63) / 64 = 2.
    surface.tilesAcross = (width + kTileWidth - 1) / kTileWidth;
    surface.tilesDown = (height + kTileHeight - 1) / kTileHeight;
    const std::size_t tiles = static_cast<std::size_t>(surface.tilesAcross) * surface.tilesDown;
    surface.inked.assign(tiles, knownBlack ? RowMask{0} : RowBits(0, kTileHeight));
    // Every row starts fresh, even on a black surface.
    surface.fresh.assign(tiles, RowBits(0, kTileHeight));
    surface.bandInked.assign(static_cast<std::size_t>(surface.tilesDown), knownBlack ? 0 : 1);
    surface.bandFresh.assign(static_cast<std::size_t>(surface.tilesDown), 1);
}

PixelRect ClipToSurface(const Surface& surface, PixelRect rect) {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, surface.width);
    rect.bottom = std::min(rect.bottom, surface.height);
    return rect;
}

void MarkWritten(Surface& surface, const PixelRect& rect, bool mayInk) {
    if (IsEmpty(rect)) {
        return;
    }
    // The right edge is exclusive: 64 still ends in tile 0.
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        const RowMask rows = RowsWithin(tileY, rect.top, rect.bottom);
        surface.bandFresh[tileY] = 1;
        // This flag is never lowered here, so it can outlast the last inked row.
        surface.bandInked[tileY] |= mayInk ? 1 : 0;
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            TileMask(surface.fresh, surface, tileX, tileY) |= rows;
            RowMask& inked = TileMask(surface.inked, surface, tileX, tileY);
            if (mayInk) {
                inked |= rows;
            } else if (SpansTile(surface, tileX, rect.left, rect.right)) {
                // A black write over columns 0 to 31 of a wider tile proves nothing about the
                // rest, so its bits stay.
                inked &= static_cast<RowMask>(~rows);
            }
        }
    }
}

bool AnyInBand(const std::vector<RowMask>& masks, const Surface& surface, int tileY) {
    const auto band = masks.begin() + static_cast<std::ptrdiff_t>(tileY) * surface.tilesAcross;
    return std::any_of(band, band + surface.tilesAcross, [](RowMask mask) { return mask != 0; });
}
