// The drawing operations on software surfaces, with GDI's rules: what each
// one clips, which brush and pen it uses, which raster operation it accepts.
// What their pixels cost is the change tracking's business.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/gdi/ellipse_shapes.h"
#include "platform/gdi/gdi_records.h"
#include "platform/gdi/tracked_blend.h"
#include "platform/gdi/tracked_fill.h"
#include "platform/gdi/window_seam.h"

namespace {

// A context and the pixels it draws on; the surface is null for a handle that
// names nothing live or a context without pixels.
struct Target {
    DeviceContext* dc;
    Surface* surface;
};

Target TargetOf(HDC handle) {
    DeviceContext* dc = DcFromHandle(handle);
    return {dc, dc == nullptr ? nullptr : DrawingSurface(*dc)};
}

// A window's content was drawn on directly: show it, and let the next copy
// from any surface be a whole one, since the window no longer mirrors it.
void AfterDrawingOnWindow(const DeviceContext& dc, const PixelRect& rect) {
    if (dc.kind != DcKind::Window || IsEmpty(rect)) {
        return;
    }
    ConnectedWindows().drawnOn(dc.window, rect);
}

// Coordinates and their sums, which may pass the ends of an int.
using Wide = std::int64_t;

// A copy of width x height from (xSrc, ySrc) to (xDest, yDest), clipped to
// both surfaces: the destination rectangle, and the offset from it to the
// source.
struct ClippedCopy {
    PixelRect rect;  // empty when nothing of the copy lies on both
    int offsetX;
    int offsetY;
};

ClippedCopy ClipCopy(const Surface& dest, int xDest, int yDest, int width, int height,
                     const Surface& src, int xSrc, int ySrc) {
    const Wide offsetX = Wide{xSrc} - xDest;
    const Wide offsetY = Wide{ySrc} - yDest;
    const Wide left = std::max({Wide{xDest}, Wide{0}, -offsetX});
    const Wide top = std::max({Wide{yDest}, Wide{0}, -offsetY});
    const Wide right = std::min({Wide{xDest} + width, Wide{dest.width}, src.width - offsetX});
    const Wide bottom = std::min({Wide{yDest} + height, Wide{dest.height}, src.height - offsetY});
    if (left >= right || top >= bottom) {
        return {{0, 0, 0, 0}, 0, 0};
    }
    // Lying on both surfaces, the rectangle and the offsets are within them.
    return {{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
             static_cast<int>(bottom)},
            static_cast<int>(offsetX),
            static_cast<int>(offsetY)};
}

// Whether two rectangles of width x height, at (xA, yA) and (xB, yB), overlap.
bool Overlap(int xA, int yA, int xB, int yB, int width, int height) {
    return std::abs(Wide{xA} - xB) < width && std::abs(Wide{yA} - yB) < height;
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
    if (surface == nullptr || rect == nullptr || brush == nullptr ||
        brush->kind != GdiKind::Brush) {
        return 0;
    }
    // The rectangle leaves out its right column and bottom row.
    const PixelRect fill =
        ClipToSurface(*surface, {rect->left, rect->top, rect->right, rect->bottom});
    FillTracked(*surface, fill, brush->brushPixel);
    AfterDrawingOnWindow(*dc, fill);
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
    const Wide width = Wide{right} - left;
    const Wide height = Wide{bottom} - top;
    if (width > kEllipseMaxSide || height > kEllipseMaxSide) {
        return TRUE;  // too large for the exact arithmetic: nothing, as EllipseSpans gives
    }
    // A box that meets the surface lies within kEllipseMaxSide of it, so from
    // here on its columns and rows are ints.
    if (right <= 0 || left >= surface->width || bottom <= 0 || top >= surface->height) {
        return TRUE;
    }
    // Rows below the surface are never drawn, so only those down to its
    // bottom edge are wanted.
    const EllipseShape shape =
        EllipseShapeOfSize(static_cast<int>(width), static_cast<int>(height),
                           std::min(surface->height + 1 - top, bottom - top));
    const std::uint32_t pen = 0;  // the default pen: solid black, one pixel
    const std::uint32_t fill = dc->brush->brushPixel;
    // (The width is taken by value: clang before 16, emscripten's, cannot
    // capture a structured binding.)
    const auto column = [left, surfaceWidth = surface->width](int offset) {
        return std::clamp(left + offset, 0, surfaceWidth);
    };
    PixelRect touched = {surface->width, surface->height, 0, 0};
    for (int i = 0; i < shape.count; ++i) {
        const EllipseSpan& span = shape.spans[i];
        const int y = top + span.y;
        if (y < 0 || y >= surface->height) {
            continue;
        }
        // The pen's ends and the brush between, each clipped to the surface.
        std::uint32_t* row = surface->pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        const int outerLeft = column(span.outerLeft);
        const int innerLeft = column(span.innerLeft);
        const int innerRight = column(span.innerRight);
        const int outerRight = column(span.outerRight);
        std::fill(row + outerLeft, row + innerLeft, pen);
        std::fill(row + innerLeft, row + innerRight, fill);
        std::fill(row + innerRight, row + outerRight, pen);
        touched.left = std::min(touched.left, outerLeft);
        touched.right = std::max(touched.right, outerRight);
        touched.top = std::min(touched.top, y);
        touched.bottom = std::max(touched.bottom, y + 1);
    }
    // Already on the surface, as its rows and columns are; empty when no row was.
    MarkWritten(surface->changes, touched, true);
    AfterDrawingOnWindow(*dc, touched);
    return TRUE;
}

BOOL WINAPI AlphaBlend(HDC destHandle, int xDest, int yDest, int widthDest, int heightDest,
                       HDC srcHandle, int xSrc, int ySrc, int widthSrc, int heightSrc,
                       BLENDFUNCTION blend) {
    const auto [destDc, dest] = TargetOf(destHandle);
    Surface* src = TargetOf(srcHandle).surface;
    // Only what the program asks for: a constant alpha, no stretching; and,
    // as Win32 documents, BlendFlags of 0.
    if (dest == nullptr || src == nullptr || blend.BlendOp != AC_SRC_OVER ||
        blend.BlendFlags != 0 || blend.AlphaFormat != 0 || widthDest != widthSrc ||
        heightDest != heightSrc || widthDest < 0 || heightDest < 0) {
        return FALSE;
    }
    // As in GDI, the source rectangle must lie on the source surface.
    if (xSrc < 0 || ySrc < 0 || Wide{xSrc} + widthSrc > src->width ||
        Wide{ySrc} + heightSrc > src->height) {
        return FALSE;
    }
    // Within one bitmap, as Win32 documents, the rectangles must not overlap.
    if (dest == src && Overlap(xDest, yDest, xSrc, ySrc, widthDest, heightDest)) {
        return FALSE;
    }
    const ClippedCopy copy = ClipCopy(*dest, xDest, yDest, widthDest, heightDest, *src, xSrc, ySrc);
    if (IsEmpty(copy.rect)) {
        return TRUE;
    }
    BlendTracked(*dest, *src, copy.rect, copy.offsetX, copy.offsetY, blend.SourceConstantAlpha);
    AfterDrawingOnWindow(*destDc, copy.rect);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC destHandle, int xDest, int yDest, int width, int height, HDC srcHandle,
                   int xSrc, int ySrc, DWORD rop) {
    const auto [destDc, dest] = TargetOf(destHandle);
    Surface* src = TargetOf(srcHandle).surface;
    if (dest == nullptr || src == nullptr || rop != SRCCOPY) {
        return FALSE;
    }
    const ClippedCopy copy = ClipCopy(*dest, xDest, yDest, width, height, *src, xSrc, ySrc);
    if (IsEmpty(copy.rect)) {
        return TRUE;
    }
    if (destDc->kind == DcKind::Window) {
        ConnectedWindows().copyTo(destDc->window, *src, copy.rect, copy.offsetX, copy.offsetY);
        return TRUE;
    }
    CopyPixels(*dest, *src, copy.rect, copy.offsetX, copy.offsetY);
    MarkWritten(dest->changes, copy.rect, true);
    return TRUE;
}
