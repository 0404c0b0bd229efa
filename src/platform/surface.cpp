#include "platform/surface.h"

#include <algorithm>

void AttachPixels(Surface& surface, std::uint32_t* pixels, int width, int height, int pitch,
                  bool knownBlack) {
    surface.pixels = pixels;
    surface.width = width;
    surface.height = height;
    surface.pitch = pitch;
    surface.tilesAcross = (width + kTileWidth - 1) / kTileWidth;
    surface.tilesDown = (height + kTileHeight - 1) / kTileHeight;
    const std::size_t tiles = static_cast<std::size_t>(surface.tilesAcross) * surface.tilesDown;
    surface.inked.assign(tiles, knownBlack ? 0 : 1);
    surface.fresh.assign(tiles, 1);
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
    const int firstX = rect.left / kTileWidth;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int firstY = rect.top / kTileHeight;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = firstY; tileY <= lastY; ++tileY) {
        const int top = tileY * kTileHeight;
        const bool coversRows =
            rect.top <= top && rect.bottom >= std::min(top + kTileHeight, surface.height);
        for (int tileX = firstX; tileX <= lastX; ++tileX) {
            const int left = tileX * kTileWidth;
            const bool covers = coversRows && rect.left <= left &&
                                rect.right >= std::min(left + kTileWidth, surface.width);
            TileFlag(surface.fresh, surface, tileX, tileY) = 1;
            std::uint8_t& inked = TileFlag(surface.inked, surface, tileX, tileY);
            if (mayInk) {
                inked = 1;
            } else if (covers) {
                inked = 0;
            }
        }
    }
}
