#include "harness/test_surface.h"

HDC ScreenContext() {
    static HDC const screen = GetDC(nullptr);
    return screen;
}

MemorySurface::MemorySurface(int width, int height)
    : dc_(CreateCompatibleDC(ScreenContext())),
      // Compatible with the screen: a bitmap compatible with the new memory
      // context would be monochrome under GDI.
      bitmap_(CreateCompatibleBitmap(ScreenContext(), width, height)),
      initialBitmap_(SelectObject(dc_, bitmap_)),
      width_(width),
      height_(height) {}

MemorySurface::~MemorySurface() {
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
