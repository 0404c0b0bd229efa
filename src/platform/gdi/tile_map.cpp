/*
 * Sizes a surface's change map and folds each write into it. StartChangeMap must run first, since
 * MarkWritten finds tiles through the dimensions it stores.
 */
#include "platform/gdi/tile_map.h"

#include <utility>

void StartChangeMap(ChangeMap& map, int width, int height, bool knownBlack) {
    map.width = width;
    map.tilesAcross = TilesAcross(width);
    map.tilesDown = TilesDown(height);
    map.wordsAcross = (map.tilesAcross + kTilesPerWord - 1) / kTilesPerWord;
    const std::size_t tiles = static_cast<std::size_t>(map.tilesAcross) * map.tilesDown;
    std::vector<std::uint64_t> everyTile;
    for (int band = 0; band < map.tilesDown; ++band) {
        for (int index = 0; index < map.wordsAcross; ++index) {
            // With 70 tiles across, word 0 is full and word 1 has only its low 6 bits set, so no
            // bit stands for a tile off the surface.
            everyTile.push_back(TilesWithin(index, 0, map.tilesAcross - 1));
        }
    }
    map.inked.masks.assign(tiles, knownBlack ? RowMask{0} : kAllRows);
    map.inked.occupied = knownBlack ? std::vector<std::uint64_t>(everyTile.size()) : everyTile;
    map.fresh.masks.assign(tiles, kAllRows);
    map.fresh.occupied = std::move(everyTile);
}

void MarkWritten(ChangeMap& map, const PixelRect& rect, bool mayInk) {
    if (IsEmpty(rect)) {
        return;
    }
    // The right and bottom edges are exclusive: a right of 32 ends in column 1, not 2.
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        const RowMask rows = RowsWithin(tileY, rect.top, rect.bottom);
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            SetMask(map.fresh, map, tileX, tileY, MaskOf(map.fresh, map, tileX, tileY) | rows);
            const RowMask inked = MaskOf(map.inked, map, tileX, tileY);
            if (mayInk) {
                SetMask(map.inked, map, tileX, tileY, inked | rows);
            } else if (SpansTile(map, tileX, rect.left, rect.right)) {
                SetMask(map.inked, map, tileX, tileY, inked & static_cast<RowMask>(~rows));
            }
        }
    }
}
