#include "platform/gdi/surface.h"

#include <cstring>

void AttachPixels(Surface& surface, std::uint32_t* pixels, int width, int height, int pitch,
                  bool knownBlack) {
    surface.pixels = pixels;
    surface.width = width;
    surface.height = height;
    surface.pitch = pitch;
    StartChangeMap(surface.changes, width, height, knownBlack);
    surface.freshFor = nullptr;
}

PixelRect ClipToSurface(const Surface& surface, PixelRect rect) {
    return Intersection(rect, {0, 0, surface.width, surface.height});
}

void CopyPixels(Surface& dest, const Surface& src, const PixelRect& rect, int offsetX,
                int offsetY) {
    const std::size_t bytes =
        static_cast<std::size_t>(rect.right - rect.left) * sizeof(std::uint32_t);
    // Within one surface the rectangles may overlap, and the copy is as
    // through a temporary: each source row is read before a row of the copy
    // lands on it (bottom up when the source lies above), and memmove keeps
    // each row whole where the columns overlap.
    if (dest.pixels == src.pixels && offsetY < 0) {
        for (int y = rect.bottom - 1; y >= rect.top; --y) {
            std::memmove(PixelAt(dest, rect.left, y),
                         PixelAt(src, rect.left + offsetX, y + offsetY), bytes);
        }
        return;
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::memmove(PixelAt(dest, rect.left, y), PixelAt(src, rect.left + offsetX, y + offsetY),
                     bytes);
    }
}
