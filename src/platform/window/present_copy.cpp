// What a present copies: the whole of a surface the first time, then, while
// the window mirrors that surface, only the rows that changed since
// (platform/gdi/fresh_rows.h keeps which).
#include "platform/gdi/fresh_rows.h"
#include "platform/window/presentation.h"
#include "platform/window/window_record.h"

void CopyToWindow(WindowRecord* window, Surface& src, const PixelRect& rect, int offsetX,
                  int offsetY) {
    if (!WindowPixelsWritable(window)) {
        // The server still reads the last frame: this one is not shown, and
        // what it changed stays fresh for the next copy.
        return;
    }
    Surface& dest = window->surface;
    if (window->mirrors == &src && src.freshFor == window->handle && offsetX == 0 && offsetY == 0) {
        // The window already shows this surface as it was at the last copy:
        // only what changed since then needs to travel.
        const int count = CopyFreshRows(dest, src, rect, window->copiedRects.data(),
                                        static_cast<int>(window->copiedRects.size()));
        PresentWindow(window, window->copiedRects.data(), count);
        return;
    }
    CopyPixels(dest, src, rect, offsetX, offsetY);
    const bool whole = offsetX == 0 && offsetY == 0 && rect.left == 0 && rect.top == 0 &&
                       rect.right == dest.width && rect.bottom == dest.height &&
                       src.width == dest.width && src.height == dest.height;
    // A whole copy makes the window mirror the source from here on.
    window->mirrors = whole ? &src : nullptr;
    if (whole) {
        MarkAllCopied(src, window->handle);
    }
    PresentWindow(window, &rect, 1);
}

void NeedWholeCopy(WindowRecord* window) {
    window->mirrors = nullptr;
}

void ShowDrawnOn(WindowRecord* window, const PixelRect& rect) {
    NeedWholeCopy(window);
    PresentWindow(window, &rect, 1);
}
