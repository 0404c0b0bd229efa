// The drawing operations on software surfaces, with GDI's rules: what each
// one clips, which brush and pen it uses, which raster operation it accepts.
// What their pixels cost is the change tracking's business.
#include <SDL.h>

#include <algorithm>
#include <utility>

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
    NeedWholeCopy(dc->window);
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

// Clips a copy of width x height from (xSrc, ySrc) to (xDest, yDest) to both
// surfaces; returns the destination rectangle.
PixelRect ClipCopy(const Surface& dest, int xDest, int yDest, int width, int height,
                   const Surface& src, int offsetX, int offsetY) {
    PixelRect rect = ClipToSurface(dest, {xDest, yDest, xDest + width, yDest + height});
    rect.left = std::max(rect.left, -offsetX);
    rect.top = std::max(rect.top, -offsetY);
    rect.right = std::min(rect.right, src.width - offsetX);
    rect.bottom = std::min(rect.bottom, src.height - offsetY);
    return rect;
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
    FillTracked(*surface, fill, brush->brushPixel);
    AfterDrawingOnWindow(dc, fill);
    return 1;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    const auto [dc, surface] = TargetOf(hdc);
    if (surface == nullptr) {
        return FALSE;
    }
    // GDI puts the corners of the box in order.
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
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
    const PixelRect rect = ClipCopy(*dest, xDest, yDest, widthDest, heightDest, *src, offsetX,
                                    offsetY);
    if (IsEmpty(rect)) {
        return TRUE;
    }
    BlendTracked(*dest, *src, rect, offsetX, offsetY, blend.SourceConstantAlpha);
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
    const PixelRect rect = ClipCopy(*dest, xDest, yDest, width, height, *src, offsetX, offsetY);
    if (IsEmpty(rect)) {
        return TRUE;
    }
    if (destDc->kind == DcKind::Window) {
        CopyToWindow(destDc->window, *src, rect, offsetX, offsetY);
        return TRUE;
    }
    CopyPixels(*dest, *src, rect, offsetX, offsetY);
    MarkWritten(*dest, rect, true);
    return TRUE;
}
