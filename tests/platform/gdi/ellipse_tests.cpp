// The discs' coarse geometry: a disc of radius r covers exactly the box
// (cx - r, cy - r) .. (cx + r - 1, cy + r - 1), filled with the brush inside a
// black outline; at the surface's edges it is clipped to what the whole disc
// would paint there; later discs cover earlier ones. The exact pixels of the
// outline are held to Wine's GDI by the ellipse probe (ellipse_probe.cpp).
#include "harness/test_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const COLORREF kBackground = Grey(90);
const COLORREF kBrush = RGB(200, 30, 40);

struct Disc {
    int cx;
    int cy;
    int r;
};

RECT BoxOf(const Disc& disc) {
    return {disc.cx - disc.r, disc.cy - disc.r, disc.cx + disc.r, disc.cy + disc.r};
}

// A surface painted with the background all over.
void PaintBackground(const MemorySurface& surface) {
    FillColor(surface.dc(), {0, 0, surface.width(), surface.height()}, kBackground);
}

TEST(Ellipse, DiscSpansTwiceItsRadiusFilledInsideABlackOutline) {
    const Disc discs[] = {
        {10, 10, 2}, {21, 30, 3}, {40, 41, 5}, {64, 15, 7}, {70, 70, 23}, {70, 69, 55},
    };
    for (const Disc& disc : discs) {
        SCOPED_TRACE(testing::Message()
                     << "radius " << disc.r << " at (" << disc.cx << ", " << disc.cy << ")");
        MemorySurface surface(140, 140);
        PaintBackground(surface);
        const RECT box = BoxOf(disc);
        DrawEllipse(surface.dc(), box, kBrush);

        // What changed: only the pen's black and the brush's colour, in one
        // run per row, black at both ends; together exactly the box.
        RECT painted = {140, 140, 0, 0};
        for (int y = 0; y < 140; ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < 140; ++x) {
                const COLORREF pixel = GetPixel(surface.dc(), x, y);
                if (pixel == kBackground) {
                    continue;
                }
                ASSERT_TRUE(pixel == 0 || pixel == kBrush) << "at (" << x << ", " << y << ")";
                ASSERT_TRUE(first < 0 || last == x - 1) << "a gap in row " << y;
                first = first < 0 ? x : first;
                last = x;
            }
            if (first < 0) {
                continue;
            }
            EXPECT_EQ(GetPixel(surface.dc(), first, y), 0u) << "row " << y;
            EXPECT_EQ(GetPixel(surface.dc(), last, y), 0u) << "row " << y;
            painted = {std::min<LONG>(painted.left, first), std::min<LONG>(painted.top, y),
                       std::max<LONG>(painted.right, last + 1), y + 1};
        }
        EXPECT_EQ(painted.left, box.left);
        EXPECT_EQ(painted.top, box.top);
        EXPECT_EQ(painted.right, box.right);
        EXPECT_EQ(painted.bottom, box.bottom);

        EXPECT_EQ(GetPixel(surface.dc(), disc.cx, disc.cy), kBrush);
        // The middle row and column reach the box's edges.
        EXPECT_EQ(GetPixel(surface.dc(), box.left, disc.cy), 0u);
        EXPECT_EQ(GetPixel(surface.dc(), box.right - 1, disc.cy), 0u);
        EXPECT_EQ(GetPixel(surface.dc(), disc.cx, box.top), 0u);
        EXPECT_EQ(GetPixel(surface.dc(), disc.cx, box.bottom - 1), 0u);
    }
}

// A disc partly off the surface paints, on the surface, exactly what the same
// disc paints there when all of it lies on a larger surface.
TEST(Ellipse, ClippedAtEveryEdgeAndCornerToWhatTheWholeDiscPaints) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    constexpr int kMargin = 12;
    const Disc discs[] = {
        {2, 15, 6},  {0, 15, 6},  {-4, 15, 6}, {38, 15, 6}, {40, 15, 6},  {44, 15, 6}, {20, 1, 6},
        {20, -3, 6}, {20, 29, 6}, {20, 33, 6}, {0, 0, 6},   {-3, -3, 6},  {40, 0, 6},  {43, -2, 6},
        {0, 30, 6},  {-2, 33, 6}, {40, 30, 6}, {43, 33, 6}, {20, 15, 25},  // larger than the
                                                                           // surface every way
    };
    for (const Disc& disc : discs) {
        SCOPED_TRACE(testing::Message()
                     << "radius " << disc.r << " at (" << disc.cx << ", " << disc.cy << ")");
        MemorySurface clipped(kWidth, kHeight);
        PaintBackground(clipped);
        DrawEllipse(clipped.dc(), BoxOf(disc), kBrush);

        const int margin = std::max(kMargin, disc.r + 6);
        MemorySurface whole(kWidth + 2 * margin, kHeight + 2 * margin);
        PaintBackground(whole);
        DrawEllipse(whole.dc(), BoxOf({disc.cx + margin, disc.cy + margin, disc.r}), kBrush);

        bool anyPainted = false;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF pixel = GetPixel(clipped.dc(), x, y);
                ASSERT_EQ(pixel, GetPixel(whole.dc(), x + margin, y + margin))
                    << "at (" << x << ", " << y << ")";
                anyPainted = anyPainted || pixel != kBackground;
            }
        }
        EXPECT_TRUE(anyPainted);
    }
}

TEST(Ellipse, WhollyOffTheSurfaceChangesNothing) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    const Disc discs[] = {
        {-6, 15, 6},  // the box ends where the surface begins
        {46, 15, 6},  // the box begins where the surface ends
        {20, -6, 6},     {20, 36, 6},     {-6, -6, 6},   {46, 36, 6},
        {-100, -100, 6}, {100000, 15, 6}, {20, -60, 55},
    };
    for (const Disc& disc : discs) {
        SCOPED_TRACE(testing::Message()
                     << "radius " << disc.r << " at (" << disc.cx << ", " << disc.cy << ")");
        MemorySurface surface(kWidth, kHeight);
        PaintBackground(surface);
        DrawEllipse(surface.dc(), BoxOf(disc), kBrush);
        const std::vector<COLORREF> pixels = ReadPixels(surface.dc(), kWidth, kHeight);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBackground),
                  static_cast<std::ptrdiff_t>(pixels.size()));
    }
}

TEST(Ellipse, LaterDiscsCoverEarlierOnes) {
    MemorySurface surface(120, 60);
    const COLORREF colors[] = {RGB(255, 50, 100), RGB(50, 150, 255), RGB(255, 255, 200)};
    // In a row, each 15 pixels right of the one before, radius 20.
    for (int i = 0; i < 3; ++i) {
        DrawEllipse(surface.dc(), BoxOf({30 + 15 * i, 30, 20}), colors[i]);
    }
    struct Probe {
        int x;
        COLORREF color;
    };
    const Probe probes[] = {
        {15, colors[0]},  // only the first
        {35, colors[1]},  // the first and the second
        {45, colors[2]},  // all three
        {75, colors[2]},  // only the last
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(GetPixel(surface.dc(), probe.x, 30), probe.color) << "at x " << probe.x;
    }
}

// GDI puts a box's corners in order before drawing, whichever two are given.
TEST(Ellipse, BoxWithSwappedCornersIsTheOrderedBox) {
    const RECT ordered = {12, 9, 41, 30};
    const RECT swapped[] = {
        {ordered.right, ordered.top, ordered.left, ordered.bottom},
        {ordered.left, ordered.bottom, ordered.right, ordered.top},
        {ordered.right, ordered.bottom, ordered.left, ordered.top},
    };
    MemorySurface expected(50, 40);
    PaintBackground(expected);
    DrawEllipse(expected.dc(), ordered, kBrush);
    for (const RECT& box : swapped) {
        SCOPED_TRACE(testing::Message() << "box (" << box.left << ", " << box.top << ") .. ("
                                        << box.right << ", " << box.bottom << ")");
        MemorySurface surface(50, 40);
        PaintBackground(surface);
        DrawEllipse(surface.dc(), box, kBrush);
        EXPECT_EQ(ReadPixels(surface.dc(), 50, 40), ReadPixels(expected.dc(), 50, 40));
    }
}

}  // namespace
