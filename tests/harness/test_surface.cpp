/*
 * Wraps GDI drawing and pixel reading for tests. Surfaces are built on the one cached screen
 * context, and objects selected into a context are swapped out again before they are deleted.
 */
#include "harness/test_surface.h"

HDC ScreenContext() {
    static HDC const screen = GetDC(nullptr);
    return screen;
}

// The initializers run in the order the members are declared, and SelectObject needs both the
// context and the bitmap to exist already.
MemorySurface::MemorySurface(int width, int height)
    : dc_(CreateCompatibleDC(ScreenContext())),
      // Compatible with the screen: a bitmap compatible with the new memory
      // context would be monochrome under GDI.
      bitmap_(CreateCompatibleBitmap(ScreenContext(), width, height)),
      initialBitmap_(SelectObject(dc_, bitmap_)),
      width_(width),
      height_(height) {}

MemorySurface::~MemorySurface() {
    // GDI does not delete a bitmap that is still selected, so the first one goes back in before
    // the deletion.
    SelectObject(dc_, initialBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawEllipse(HDC dc, const RECT& box, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ previous = SelectObject(dc, brush);
    // The brush only fills; the outline comes from whatever pen the context holds.
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, previous);
    DeleteObject(brush);
}

std::vector<COLORREF> ReadPixels(HDC dc, int width, int height) {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(GetPixel(dc, x, y));
        }
    }
    return pixels;
}

std::vector<COLORREF> ReadPixelsAtOnce(HDC dc, int width, int height) {
#if defined(_WIN32)
    std::vector<COLORREF> pixels;
    pixels.resize(static_cast<std::size_t>(width) * height);
    const MemorySurface copy(width, height);
    BitBlt(copy.dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(copy.dc(), static_cast<HBITMAP>(GetCurrentObject(copy.dc(), OBJ_BITMAP)), 0, height,
              pixels.data(), &info, DIB_RGB_COLORS);
    for (COLORREF& pixel : pixels) {
        // A 32-bit DIB pixel is 0x00RRGGBB and a COLORREF 0x00BBGGRR, so red and blue change
        // places: 0x00FF9632 becomes 0x003296FF.
        pixel = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    return pixels;
#else
    return ReadPixels(dc, width, height);
#endif
}
