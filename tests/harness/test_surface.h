// What the drawing tests share: a memory surface made the renderer's way, and
// filling and reading pixels through nothing but the Win32 API, so that the
// same tests check Wine's GDI in the Windows build and our layer elsewhere.
#pragma once

#include "platform/win32.h"

#include <vector>

// A memory context holding a bitmap compatible with the screen's context.
// Everything it made is released with it: under Wine all tests share one
// process and its handle quota.
class MemorySurface {
public:
    MemorySurface(int width, int height);
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ initialBitmap_;
    int width_;
    int height_;
};

// The screen's context, GetDC(NULL), fetched once: GDI hands out a limited
// number of them.
HDC ScreenContext();

// FillRect with a brush of `color` made for the purpose.
void FillColor(HDC dc, const RECT& rect, COLORREF color);

// Ellipse with a brush of `color`; the context's previous brush is put back.
void DrawEllipse(HDC dc, const RECT& box, COLORREF color);

// Every pixel of the width x height rectangle at the origin, row by row.
std::vector<COLORREF> ReadPixels(HDC dc, int width, int height);

// The same pixels, of a memory context, read in one call where GDI is Wine's
// (a call per pixel there takes seconds on a screen-sized surface).
std::vector<COLORREF> ReadPixelsAtOnce(HDC dc, int width, int height);

// The colour of level `level` in every channel.
inline COLORREF Grey(int level) {
    return RGB(level, level, level);
}
