// A software drawing surface: 32-bit XRGB pixels (0x00RRGGBB) and the map of
// what they hold (tile_map.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/pixel_rect.h"
#include "platform/gdi/tile_map.h"
#include "platform/win32.h"

struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
    ChangeMap changes;
    // The window whose last copy the map's fresh rows count from
    // (fresh_rows.h); none until a whole copy.
    const HWND__* freshFor = nullptr;
};

// Points the surface at `pixels` and starts its map of changes; `knownBlack`
// says whether the pixels are all black.
void AttachPixels(Surface& surface, std::uint32_t* pixels, int width, int height, int pitch,
                  bool knownBlack);

// The part of `rect` that lies on the surface; empty when it lies off it.
PixelRect ClipToSurface(const Surface& surface, PixelRect rect);

inline std::uint32_t* PixelAt(const Surface& surface, int x, int y) {
    return surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch + x;
}

// Copies `rect` of `src`, offset by (offsetX, offsetY), to the same place of
// `dest`; both must hold their part of it. They may be one surface, the
// rectangles overlapping: the copy is as through a temporary.
void CopyPixels(Surface& dest, const Surface& src, const PixelRect& rect, int offsetX, int offsetY);

// The pixel word of a Win32 colour: red and blue trade places.
inline std::uint32_t PixelFromColor(COLORREF color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
inline COLORREF ColorFromPixel(std::uint32_t pixel) {
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
