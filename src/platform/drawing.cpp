// The drawing operations on software surfaces: FillRect, Ellipse, AlphaBlend,
// BitBlt and GetPixel.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/blend.h"
#include "platform/ellipse_raster.h"
#include "platform/layer.h"

namespace {

// A context and the pixels it draws on; the surface is null for a handle that
// names nothing live or a context without pixels.
struct Target {
    HDC dc;
    Surface* surface;
};

Target TargetOf(HDC handle) {
    HDC dc = DcFromHandle(handle);
    return {dc, dc == nullptr ? nullptr : DrawingSurface(dc)};
}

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

// The source band that lines up with band `tileY` of the destination, or -1
// when the tiles do not line up.
int SourceBand(const Surface& src, int offsetX, int offsetY, int tileY) {
    if (offsetX % kTileWidth != 0 || offsetY % kTileHeight != 0) {
        return -1;
    }
    const int srcTileY = tileY + offsetY / kTileHeight;
    return srcTileY >= 0 && srcTileY < src.tilesDown ? srcTileY : -1;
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

// Copies what changed of `src` within `rect` to a window that shows `src` at
// the same place as it was at the last copy: for each run of tiles with fresh
// rows, the rows from the first fresh one to the last. Gathers the copied
// rectangles to present.
int CopyFreshRows(Surface& dest, Surface& src, const PixelRect& rect, SDL_Rect* rects,
                  int maxRects) {
    int count = 0;
    const int firstX = rect.left / kTileWidth;
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        if (!src.bandFresh[tileY]) {
            continue;
        }
        const RowMask within = RowsWithin(tileY, rect.top, rect.bottom);
        int tileX = firstX;
        while (tileX <= lastX) {
            if ((TileMask(src.fresh, src, tileX, tileY) & within) == 0) {
                ++tileX;
                continue;
            }
            const int runStart = tileX;
            RowMask rows = 0;
            for (; tileX <= lastX; ++tileX) {
                RowMask& fresh = TileMask(src.fresh, src, tileX, tileY);
                if ((fresh & within) == 0) {
                    break;
                }
                rows |= fresh & within;
                fresh &= static_cast<RowMask>(~within);
            }
            const int tileTop = tileY * kTileHeight;
            const int top = tileTop + std::countr_zero(static_cast<unsigned>(rows));
            const int bottom = tileTop + 32 - std::countl_zero(static_cast<unsigned>(rows));
            const int left = std::max(runStart * kTileWidth, rect.left);
            const int right = std::min(tileX * kTileWidth, rect.right);
            for (int y = top; y < bottom; ++y) {
                std::memcpy(PixelAt(dest, left, y), PixelAt(src, left, y),
                            static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
            }
            if (count < maxRects) {
                rects[count++] = {left, top, right - left, bottom - top};
            }
        }
        src.bandFresh[tileY] = AnyInBand(src.fresh, src, tileY) ? 1 : 0;
    }
    return count;
}

}  // namespace

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    const Surface* surface = TargetOf(hdc).surface;
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->width || y >= surface->height) {
        return CLR_INVALID;
    }
    return ColorFromPixel(*PixelAt(*surface, x, y) & 0x00FFFFFFu);
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
    const auto [dc, surface] = TargetOf(hdc);
    GdiObject* brush = ObjectFromHandle(brushHandle);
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
    const auto [dc, surface] = TargetOf(hdc);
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
    const auto [destDc, dest] = TargetOf(destHandle);
    Surface* src = TargetOf(srcHandle).surface;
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
    const int lastX = (rect.right - 1) / kTileWidth;
    const int lastY = (rect.bottom - 1) / kTileHeight;
    for (int tileY = rect.top / kTileHeight; tileY <= lastY; ++tileY) {
        const RowMask within = RowsWithin(tileY, rect.top, rect.bottom);
        const int tileTop = tileY * kTileHeight;
        // Where source and destination tiles line up, the source's map says
        // which of its rows are black; elsewhere every source row counts as
        // coloured. (The source lies wholly on its surface, so its tiles exist.)
        const int sourceBand = SourceBand(*src, offsetX, offsetY, tileY);
        if (!dest->bandInked[tileY] && sourceBand >= 0 && !src->bandInked[sourceBand]) {
            continue;  // black over black stays black
        }
        const RowMask* sourceInk =
            sourceBand < 0 ? nullptr
                           : src->inked.data() +
                                 static_cast<std::size_t>(sourceBand) * src->tilesAcross +
                                 offsetX / kTileWidth;
        bool touched = false;
        for (int tileX = rect.left / kTileWidth; tileX <= lastX; ++tileX) {
            RowMask& inked = TileMask(dest->inked, *dest, tileX, tileY);
            const RowMask sourceInked = sourceInk != nullptr ? sourceInk[tileX] : RowBits(0, 16);
            // Black over black stays black: only rows with colour on either
            // side change.
            const RowMask rows = within & (inked | sourceInked);
            if (rows == 0) {
                continue;
            }
            const auto sourceBlack = static_cast<RowMask>(~sourceInked);
            const int left = std::max(tileX * kTileWidth, rect.left);
            const int right = std::min((tileX + 1) * kTileWidth, rect.right);
            const bool spans = SpansTile(*dest, tileX, left, right);
            for (unsigned pending = rows; pending != 0; pending &= pending - 1) {
                const int row = std::countr_zero(pending);
                const int y = tileTop + row;
                std::uint32_t* pixels = PixelAt(*dest, left, y);
                const std::uint32_t any =
                    (sourceBlack >> row) & 1u
                        ? FadeRow(pixels, right - left, alpha)
                        : BlendRow(pixels, PixelAt(*src, left + offsetX, y + offsetY),
                                   right - left, alpha);
                const auto bit = static_cast<RowMask>(1u << row);
                if (any != 0) {
                    inked |= bit;
                } else if (spans) {
                    inked &= static_cast<RowMask>(~bit);
                }
            }
            TileMask(dest->fresh, *dest, tileX, tileY) |= rows;
            touched = true;
        }
        if (touched) {
            dest->bandFresh[tileY] = 1;
        }
        dest->bandInked[tileY] = AnyInBand(dest->inked, *dest, tileY) ? 1 : 0;
    }
    AfterDrawingOnWindow(destDc, rect);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC destHandle, int xDest, int yDest, int width, int height, HDC srcHandle,
                   int xSrc, int ySrc, DWORD rop) {
    const auto [destDc, dest] = TargetOf(destHandle);
    Surface* src = TargetOf(srcHandle).surface;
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
        const int count = CopyFreshRows(*dest, *src, rect, window->presentRects.data(),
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
            std::fill(src->fresh.begin(), src->fresh.end(), RowMask{0});
            std::fill(src->bandFresh.begin(), src->bandFresh.end(), std::uint8_t{0});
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
