// The drawing operations on software surfaces: FillRect, Ellipse, AlphaBlend,
// BitBlt and GetPixel.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/blend.h"
#include "platform/ellipse_raster.h"
#include "platform/layer.h"

namespace {

// A window's content was drawn on directly: show it, and let the next copy
// from any surface be a whole one, since the window no longer mirrors it.
void AfterDrawingOnWindow(HDC dc, const PixelRect& rect) {
    if (dc->kind != DcKind::Window || IsEmpty(rect)) {
        return;
    }
    dc->window->lastSource = nullptr;
    const SDL_Rect shown = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    PresentWindow(dc->window, &shown, 1);
}

void FillSpan(Surface& surface, int y, int left, int right, std::uint32_t pixel) {
    left = std::max(left, 0);
    right = std::min(right, surface.width);
    if (y < 0 || y >= surface.height || left >= right) {
        return;
    }
    std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    std::fill(row + left, row + right, pixel);
}

// Tiles that the source of a blend knows to be black, when the source and
// destination tiles line up; otherwise nothing is known of the source.
bool SourceTileBlack(const Surface& src, int offsetX, int offsetY, int tileX, int tileY) {
    if (offsetX % kTileWidth != 0 || offsetY % kTileHeight != 0) {
        return false;
    }
    const int srcTileX = tileX + offsetX / kTileWidth;
    const int srcTileY = tileY + offsetY / kTileHeight;
    if (srcTileX < 0 || srcTileY < 0 || srcTileX >= src.tilesAcross || srcTileY >= src.tilesDown) {
        return false;
    }
    return src.inked[static_cast<std::size_t>(srcTileY) * src.tilesAcross + srcTileX] == 0;
}

// Clips a copy of width x height from (xSrc, ySrc) to (xDest, yDest) to both
// surfaces; returns the destination rectangle and moves the source origin.
PixelRect ClipCopy(const Surface& dest, int xDest, int yDest, int width, int height,
                   const Surface& src, int& xSrc, int& ySrc) {
    PixelRect rect = ClipToSurface(dest, {xDest, yDest, xDest + width, yDest + height});
    const int offsetX = xSrc - xDest;
    const int offsetY = ySrc - yDest;
    rect.left = std::max(rect.left, -offsetX);
    rect.top = std::max(rect.top, -offsetY);
    rect.right = std::min(rect.right, src.width - offsetX);
    rect.bottom = std::min(rect.bottom, src.height - offsetY);
    xSrc = rect.left + offsetX;
    ySrc = rect.top + offsetY;
    return rect;
}

std::uint32_t* PixelAt(const Surface& surface, int x, int y) {
    return surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch + x;
}

// Copies the fresh tiles of `src` within `rect` (destination coordinates,
// `offset` to the source) to a window that already shows the rest, gathering
// the rows of tiles it touched as rectangles to present.
int CopyFreshTiles(Surface& dest, Surface& src, const PixelRect& rect, int offsetX, int offsetY,
                   SDL_Rect* rects, int maxRects) {
    int count = 0;
    const int firstY = (rect.top + offsetY) / kTileHeight;
    const int lastY = (rect.bottom - 1 + offsetY) / kTileHeight;
    const int firstX = (rect.left + offsetX) / kTileWidth;
    const int lastX = (rect.right - 1 + offsetX) / kTileWidth;
    for (int tileY = firstY; tileY <= lastY; ++tileY) {
        const int top = std::max(tileY * kTileHeight, rect.top + offsetY);
        const int bottom = std::min((tileY + 1) * kTileHeight, rect.bottom + offsetY);
        int tileX = firstX;
        while (tileX <= lastX) {
            if (!TileFlag(src.fresh, src, tileX, tileY)) {
                ++tileX;
                continue;
            }
            const int runStart = tileX;
            while (tileX <= lastX && TileFlag(src.fresh, src, tileX, tileY)) {
                TileFlag(src.fresh, src, tileX, tileY) = 0;
                ++tileX;
            }
            const int left = std::max(runStart * kTileWidth, rect.left + offsetX);
            const int right = std::min(tileX * kTileWidth, rect.right + offsetX);
            for (int y = top; y < bottom; ++y) {
                std::memcpy(PixelAt(dest, left - offsetX, y - offsetY), PixelAt(src, left, y),
                            static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
            }
            if (count < maxRects) {
                rects[count++] = {left - offsetX, top - offsetY, right - left, bottom - top};
            }
        }
    }
    return count;
}

}  // namespace

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    HDC dc = DcFromHandle(hdc);
    Surface* surface = dc == nullptr ? nullptr : DrawingSurface(dc);
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->width || y >= surface->height) {
        return CLR_INVALID;
    }
    return ColorFromPixel(*PixelAt(*surface, x, y) & 0x00FFFFFFu);
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
    HDC dc = DcFromHandle(hdc);
    GdiObject* brush = ObjectFromHandle(brushHandle);
    Surface* surface = dc == nullptr ? nullptr : DrawingSurface(dc);
    if (surface == nullptr || rect == nullptr || brush == nullptr || brush->kind != GdiKind::Brush) {
        return 0;
    }
    // The rectangle leaves out its right column and bottom row.
    const PixelRect fill = ClipToSurface(*surface, {rect->left, rect->top, rect->right, rect->bottom});
    for (int y = fill.top; y < fill.bottom; ++y) {
        FillSpan(*surface, y, fill.left, fill.right, brush->brushPixel);
    }
    MarkWritten(*surface, fill, brush->brushPixel != 0);
    AfterDrawingOnWindow(dc, fill);
    return 1;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    HDC dc = DcFromHandle(hdc);
    Surface* surface = dc == nullptr ? nullptr : DrawingSurface(dc);
    if (surface == nullptr) {
        return FALSE;
    }
    // Rows below the surface are never drawn, so only those down to its
    // bottom edge are asked for. (An ellipse taller than the row buffer, far
    // beyond any disc, loses the rows past it.)
    static EllipseSpan spans[8192];
    const int wanted = std::clamp(std::min(bottom, surface->height + 1) - top, 0, 8192);
    const int count = EllipseSpans(left, top, right, bottom, spans, wanted);
    const std::uint32_t pen = 0;  // the default pen: solid black, one pixel
    const std::uint32_t fill = dc->brush->brushPixel;
    PixelRect touched = {surface->width, surface->height, 0, 0};
    for (int i = 0; i < count; ++i) {
        const EllipseSpan& span = spans[i];
        if (span.y < 0 || span.y >= surface->height) {
            continue;
        }
        FillSpan(*surface, span.y, span.outerLeft, span.innerLeft, pen);
        FillSpan(*surface, span.y, span.innerLeft, span.innerRight, fill);
        FillSpan(*surface, span.y, span.innerRight, span.outerRight, pen);
        touched.left = std::min(touched.left, span.outerLeft);
        touched.right = std::max(touched.right, span.outerRight);
        touched.top = std::min(touched.top, span.y);
        touched.bottom = std::max(touched.bottom, span.y + 1);
    }
    touched = ClipToSurface(*surface, touched);
    MarkWritten(*surface, touched, true);
    AfterDrawingOnWindow(dc, touched);
    return TRUE;
}

BOOL WINAPI AlphaBlend(HDC destHandle, int xDest, int yDest, int widthDest, int heightDest,
                       HDC srcHandle, int xSrc, int ySrc, int widthSrc, int heightSrc,
                       BLENDFUNCTION blend) {
    HDC destDc = DcFromHandle(destHandle);
    HDC srcDc = DcFromHandle(srcHandle);
    Surface* dest = destDc == nullptr ? nullptr : DrawingSurface(destDc);
    Surface* src = srcDc == nullptr ? nullptr : DrawingSurface(srcDc);
    // Only what the program asks for: a constant alpha, no stretching.
    if (dest == nullptr || src == nullptr || blend.BlendOp != AC_SRC_OVER ||
        blend.AlphaFormat != 0 || widthDest != widthSrc || heightDest != heightSrc ||
        widthDest < 0 || heightDest < 0) {
        return FALSE;
    }
    // As in GDI, the source rectangle must lie on the source surface.
    if (xSrc < 0 || ySrc < 0 || xSrc + widthSrc > src->width || ySrc + heightSrc > src->height) {
        return FALSE;
    }
    const int offsetX = xSrc - xDest;
    const int offsetY = ySrc - yDest;
    const PixelRect rect = ClipCopy(*dest, xDest, yDest, widthDest, heightDest, *src, xSrc, ySrc);
    if (IsEmpty(rect)) {
        return TRUE;
    }
    const unsigned alpha = blend.SourceConstantAlpha;
    for (int tileY = rect.top / kTileHeight; tileY <= (rect.bottom - 1) / kTileHeight; ++tileY) {
        const int top = std::max(tileY * kTileHeight, rect.top);
        const int bottom = std::min((tileY + 1) * kTileHeight, rect.bottom);
        for (int tileX = rect.left / kTileWidth; tileX <= (rect.right - 1) / kTileWidth; ++tileX) {
            const int left = std::max(tileX * kTileWidth, rect.left);
            const int right = std::min((tileX + 1) * kTileWidth, rect.right);
            const bool sourceBlack = SourceTileBlack(*src, offsetX, offsetY, tileX, tileY);
            std::uint8_t& inked = TileFlag(dest->inked, *dest, tileX, tileY);
            if (sourceBlack && !inked) {
                continue;  // black over black stays black
            }
            std::uint32_t any = 0;
            for (int y = top; y < bottom; ++y) {
                std::uint32_t* row = PixelAt(*dest, left, y);
                any |= sourceBlack ? FadeRow(row, right - left, alpha)
                                   : BlendRow(row, PixelAt(*src, left + offsetX, y + offsetY),
                                              right - left, alpha);
            }
            TileFlag(dest->fresh, *dest, tileX, tileY) = 1;
            const bool wholeTile = left == tileX * kTileWidth && top == tileY * kTileHeight &&
                                   right == std::min((tileX + 1) * kTileWidth, dest->width) &&
                                   bottom == std::min((tileY + 1) * kTileHeight, dest->height);
            if (any != 0) {
                inked = 1;
            } else if (wholeTile) {
                inked = 0;
            }
        }
    }
    AfterDrawingOnWindow(destDc, rect);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC destHandle, int xDest, int yDest, int width, int height, HDC srcHandle,
                   int xSrc, int ySrc, DWORD rop) {
    HDC destDc = DcFromHandle(destHandle);
    HDC srcDc = DcFromHandle(srcHandle);
    Surface* dest = destDc == nullptr ? nullptr : DrawingSurface(destDc);
    Surface* src = srcDc == nullptr ? nullptr : DrawingSurface(srcDc);
    if (dest == nullptr || src == nullptr || rop != SRCCOPY) {
        return FALSE;
    }
    const int offsetX = xSrc - xDest;
    const int offsetY = ySrc - yDest;
    const PixelRect rect = ClipCopy(*dest, xDest, yDest, width, height, *src, xSrc, ySrc);
    if (IsEmpty(rect)) {
        return TRUE;
    }

    if (destDc->kind == DcKind::Window && destDc->window->lastSource == src &&
        src->freshFor == destDc->window && !destDc->window->needsFull && offsetX == 0 &&
        offsetY == 0) {
        // The window already shows this surface as it was at the last copy:
        // only what changed since then needs to travel.
        HWND window = destDc->window;
        const int count =
            CopyFreshTiles(*dest, *src, rect, offsetX, offsetY, window->presentRects.data(),
                           static_cast<int>(window->presentRects.size()));
        PresentWindow(window, window->presentRects.data(), count);
        return TRUE;
    }

    for (int y = rect.top; y < rect.bottom; ++y) {
        std::memcpy(PixelAt(*dest, rect.left, y), PixelAt(*src, rect.left + offsetX, y + offsetY),
                    static_cast<std::size_t>(rect.right - rect.left) * sizeof(std::uint32_t));
    }
    if (destDc->kind == DcKind::Window) {
        HWND window = destDc->window;
        const bool whole = offsetX == 0 && offsetY == 0 && rect.left == 0 && rect.top == 0 &&
                           rect.right == dest->width && rect.bottom == dest->height &&
                           src->width == dest->width && src->height == dest->height;
        // A whole copy makes the window mirror the source from here on.
        window->lastSource = whole ? src : nullptr;
        window->needsFull = !whole;
        if (whole) {
            std::fill(src->fresh.begin(), src->fresh.end(), 0);
            src->freshFor = window;
        }
        const SDL_Rect shown = {rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top};
        PresentWindow(window, &shown, 1);
        return TRUE;
    }
    MarkWritten(*dest, rect, true);
    return TRUE;
}
