/*
 * Fills a rectangle row by row, using the inked map to skip black tile rows when the fill is
 * black, then records the whole rectangle as written.
 */
#include "platform/gdi/tracked_fill.h"

#include <algorithm>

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
            // An occupied tile may be inked in other rows only, so row y is tested itself: y = 35
            // is bit 3 of band 2.
            if ((MaskOf(map.inked, map, tileX, tileY) & bit) != 0) {
                const int left = std::max(tileX * kTileWidth, rect.left);
                const int right = std::min((tileX + 1) * kTileWidth, rect.right);
                std::fill(PixelAt(surface, left, y), PixelAt(surface, right, y), pixel);
            }
        }
    }
    // Comes last because a black fill clears inked bits that the loop reads; earlier, coloured
    // pixels would be skipped.
    MarkWritten(map, rect, pixel != 0);
}
