// What Win32 documents at the edges of the operations the program calls:
// handles that were deleted, stock objects, a context's end, copies within
// one bitmap, bitmaps too large to make and coordinates at the ends of the
// integers. Under Wine these hold Wine's GDI to the same rules, except where
// noted.
#include "harness/test_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A colour for every pixel, so that any copy shows where each came from.
COLORREF Pattern(int x, int y) {
    return RGB(x & 0xFF, y & 0xFF, (x * 7 + y * 3) & 0xFF);
}

void PaintPattern(const MemorySurface& surface) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            FillColor(surface.dc(), {x, y, x + 1, y + 1}, Pattern(x, y));
        }
    }
}

TEST(Handles, OfADeletedBrushNameNothingOnceItsPlaceIsTaken) {
    MemorySurface surface(4, 4);
    HBRUSH old = CreateSolidBrush(kRed);
    ASSERT_TRUE(DeleteObject(old));
    HBRUSH fresh = CreateSolidBrush(kBlue);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // A use after delete fails, and leaves the new brush alone.
    EXPECT_FALSE(DeleteObject(old));
    EXPECT_EQ(SelectObject(surface.dc(), old), nullptr);
    const RECT all = {0, 0, 4, 4};
#if !defined(_WIN32)
    // (Wine's FillRect reports success whatever the brush.)
    EXPECT_EQ(FillRect(surface.dc(), &all, old), 0);
#endif
    EXPECT_NE(FillRect(surface.dc(), &all, fresh), 0);
    EXPECT_EQ(GetPixel(surface.dc(), 1, 1), kBlue);
    EXPECT_TRUE(DeleteObject(fresh));
}

TEST(Handles, OfADeletedBitmapOrContextNameNothingOnceTheirPlacesAreTaken) {
    HBITMAP oldBitmap = CreateCompatibleBitmap(ScreenContext(), 4, 4);
    HDC oldDc = CreateCompatibleDC(ScreenContext());
    ASSERT_TRUE(DeleteObject(oldBitmap));
    ASSERT_TRUE(DeleteDC(oldDc));
    MemorySurface surface(4, 4);
    FillColor(surface.dc(), {0, 0, 4, 4}, kBlue);

    EXPECT_FALSE(DeleteDC(oldDc));
    EXPECT_EQ(GetPixel(oldDc, 1, 1), CLR_INVALID);
    EXPECT_FALSE(DeleteObject(oldBitmap));
    EXPECT_EQ(SelectObject(surface.dc(), oldBitmap), nullptr);
    EXPECT_EQ(GetPixel(surface.dc(), 1, 1), kBlue);
}

// Each kind of handle names its own kind only. A brush's handle given to
// DeleteDC deletes no context, a context's given to DeleteObject deletes no
// brush, however their tables' places and reuses line up: one kind is made
// and deleted over and over, as many at a time as the other kind holds and
// last made first deleted, so that its handles come through every number the
// held ones carry.
TEST(Handles, OfOneKindNeverReachAnObjectOfAnother) {
    constexpr int kHeld = 64;
    constexpr int kRounds = 256;
    MemorySurface surface(4, 4);
    const RECT all = {0, 0, 4, 4};

    std::vector<HDC> heldDcs;
    for (int i = 0; i < kHeld; ++i) {
        heldDcs.push_back(CreateCompatibleDC(ScreenContext()));
        ASSERT_NE(heldDcs.back(), nullptr);
    }
    std::vector<HBRUSH> brushes(kHeld);
    for (int round = 0; round < kRounds; ++round) {
        for (HBRUSH& brush : brushes) {
            brush = CreateSolidBrush(kRed);
            ASSERT_NE(brush, nullptr);
            ASSERT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush))) << "round " << round;
        }
        for (auto brush = brushes.rbegin(); brush != brushes.rend(); ++brush) {
            ASSERT_TRUE(DeleteObject(*brush)) << "round " << round;
        }
    }
    for (HDC dc : heldDcs) {
        EXPECT_TRUE(DeleteDC(dc)) << "a held context was deleted through a brush's handle";
    }

    std::vector<HBRUSH> heldBrushes;
    for (int i = 0; i < kHeld; ++i) {
        heldBrushes.push_back(CreateSolidBrush(RGB(0, i, 255)));
        ASSERT_NE(heldBrushes.back(), nullptr);
    }
    std::vector<HDC> dcs(kHeld);
    for (int round = 0; round < kRounds; ++round) {
        for (HDC& dc : dcs) {
            dc = CreateCompatibleDC(ScreenContext());
            ASSERT_NE(dc, nullptr);
        }
        for (auto dc = dcs.rbegin(); dc != dcs.rend(); ++dc) {
            // (GDI's DeleteObject deletes a context as DeleteDC would.)
            const BOOL deletedAsObject = DeleteObject(*dc);
#if !defined(_WIN32)
            EXPECT_FALSE(deletedAsObject) << "round " << round;
#endif
            if (!deletedAsObject) {
                ASSERT_TRUE(DeleteDC(*dc)) << "round " << round;
            }
        }
    }
    for (int i = 0; i < kHeld; ++i) {
        SCOPED_TRACE(i);
        FillRect(surface.dc(), &all, heldBrushes[i]);
        EXPECT_EQ(GetPixel(surface.dc(), 1, 1), RGB(0, i, 255))
            << "a held brush was deleted through a context's handle";
        EXPECT_TRUE(DeleteObject(heldBrushes[i]));
    }
}

TEST(StockObjects, DeletingOneChangesNothing) {
    for (const int stock : {BLACK_BRUSH, WHITE_BRUSH}) {
        SCOPED_TRACE(stock);
        HGDIOBJ brush = GetStockObject(stock);
        DeleteObject(brush);
        EXPECT_EQ(GetStockObject(stock), brush);
        MemorySurface surface(4, 4);
        FillColor(surface.dc(), {0, 0, 4, 4}, kRed);
        const RECT all = {0, 0, 4, 4};
        EXPECT_NE(FillRect(surface.dc(), &all, static_cast<HBRUSH>(brush)), 0);
        EXPECT_EQ(GetPixel(surface.dc(), 2, 2),
                  stock == BLACK_BRUSH ? RGB(0, 0, 0) : RGB(255, 255, 255));
        HGDIOBJ previous = SelectObject(surface.dc(), brush);
        EXPECT_NE(previous, nullptr);
        EXPECT_EQ(SelectObject(surface.dc(), previous), brush);
    }
}

TEST(DeleteDC, GivesUpItsBitmapToBeSelectedElsewhereAndDeleted) {
    HDC first = CreateCompatibleDC(ScreenContext());
    HBITMAP bitmap = CreateCompatibleBitmap(ScreenContext(), 4, 4);
    ASSERT_NE(SelectObject(first, bitmap), nullptr);
    FillColor(first, {0, 0, 4, 4}, kRed);
    ASSERT_TRUE(DeleteDC(first));

    HDC second = CreateCompatibleDC(ScreenContext());
    HGDIOBJ initial = SelectObject(second, bitmap);
    ASSERT_NE(initial, nullptr) << "the deleted context still holds the bitmap";
    EXPECT_EQ(GetPixel(second, 3, 3), kRed);
    SelectObject(second, initial);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(second);
}

struct OverlapCase {
    const char* what;
    int xDest;
    int yDest;
    int width;
    int height;
    int xSrc;
    int ySrc;
};

TEST(BitBlt, WithinOneBitmapCopiesAsThroughATemporary) {
    const OverlapCase cases[] = {
        {"right, as a scroll", 8, 0, 200, 64, 0, 0},
        {"left", 0, 0, 200, 64, 8, 0},
        {"down", 0, 5, 256, 70, 0, 0},
        {"up", 0, 0, 256, 70, 0, 5},
        {"down and right", 3, 2, 230, 60, 0, 0},
        {"up and left", 0, 0, 230, 60, 3, 2},
    };
    constexpr int kWidth = 256;
    constexpr int kHeight = 80;
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySurface surface(kWidth, kHeight);
        PaintPattern(surface);
        ASSERT_TRUE(BitBlt(surface.dc(), c.xDest, c.yDest, c.width, c.height, surface.dc(), c.xSrc,
                           c.ySrc, SRCCOPY));
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool copied =
                    x >= c.xDest && x < c.xDest + c.width && y >= c.yDest && y < c.yDest + c.height;
                const COLORREF expected =
                    copied ? Pattern(x - c.xDest + c.xSrc, y - c.yDest + c.ySrc) : Pattern(x, y);
                if (GetPixel(surface.dc(), x, y) != expected && wrong++ == 0) {
                    ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AlphaBlend, FailsForOverlappingRectanglesOfOneBitmap) {
    const BLENDFUNCTION half = {AC_SRC_OVER, 0, 128, 0};
    MemorySurface surface(64, 32);
    PaintPattern(surface);
    const std::vector<COLORREF> before = ReadPixels(surface.dc(), 64, 32);
    EXPECT_FALSE(AlphaBlend(surface.dc(), 4, 0, 32, 32, surface.dc(), 0, 0, 32, 32, half));
    EXPECT_FALSE(AlphaBlend(surface.dc(), 0, 0, 32, 32, surface.dc(), 0, 0, 32, 32, half));
    EXPECT_EQ(ReadPixels(surface.dc(), 64, 32), before);
    // Apart, they blend.
    EXPECT_TRUE(AlphaBlend(surface.dc(), 32, 0, 32, 32, surface.dc(), 0, 0, 32, 32, half));
}

// Windows documents that BlendFlags must be 0; Wine's GDI ignores them, so
// this holds our layer only.
#if !defined(_WIN32)
TEST(AlphaBlend, FailsForBlendFlagsOtherThanZero) {
    MemorySurface dest(8, 8);
    MemorySurface src(8, 8);
    FillColor(dest.dc(), {0, 0, 8, 8}, kRed);
    FillColor(src.dc(), {0, 0, 8, 8}, kBlue);
    for (const BYTE flags : {1, 2, 0x80, 0xFF}) {
        EXPECT_FALSE(AlphaBlend(dest.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 8, 8,
                                BLENDFUNCTION{AC_SRC_OVER, flags, 128, 0}))
            << "flags " << int{flags};
    }
    EXPECT_EQ(GetPixel(dest.dc(), 3, 3), kRed);
}
#endif

TEST(CreateCompatibleBitmap, TooLargeToHoldGivesNull) {
    struct Size {
        int width;
        int height;
    };
    const Size sizes[] = {{1 << 17, 1 << 17}, {1 << 16, 1 << 16}, {INT_MAX, 2}, {2, INT_MAX}};
    for (const Size& size : sizes) {
        HBITMAP bitmap = CreateCompatibleBitmap(ScreenContext(), size.width, size.height);
        EXPECT_EQ(bitmap, nullptr) << size.width << " x " << size.height;
        DeleteObject(bitmap);
    }
}

// Coordinates whose sums pass the ends of an int draw nothing and take
// nothing; the sanitizers' build would stop at an overflow of the layer's.
TEST(ExtremeCoordinates, CopyBlendAndDrawNothingOutsideTheSurfaces) {
    const BLENDFUNCTION half = {AC_SRC_OVER, 0, 128, 0};
    MemorySurface dest(16, 16);
    MemorySurface src(16, 16);
    FillColor(dest.dc(), {0, 0, 16, 16}, kRed);
    FillColor(src.dc(), {0, 0, 16, 16}, kBlue);

    BitBlt(dest.dc(), INT_MAX - 4, 0, 100, 100, src.dc(), 0, 0, SRCCOPY);
    BitBlt(dest.dc(), 0, INT_MAX - 4, 100, 100, src.dc(), 0, 0, SRCCOPY);
    BitBlt(dest.dc(), INT_MIN + 4, INT_MIN + 4, 10, 10, src.dc(), INT_MAX - 4, INT_MAX - 4,
           SRCCOPY);
    // The source of AlphaBlend must lie on the source surface.
    EXPECT_FALSE(AlphaBlend(dest.dc(), 0, 0, 10, 10, src.dc(), INT_MAX - 4, 0, 10, 10, half));
    EXPECT_FALSE(AlphaBlend(dest.dc(), 0, 0, 10, 10, src.dc(), 0, INT_MAX - 4, 10, 10, half));
    AlphaBlend(dest.dc(), INT_MAX - 4, INT_MAX - 4, 10, 10, src.dc(), 0, 0, 10, 10, half);
    EXPECT_EQ(ReadPixels(dest.dc(), 16, 16), std::vector<COLORREF>(256, kRed));

    // Boxes far larger than the layer draws (win32.h): nothing of them on
    // our layer; Windows draws the part of them on the surface.
    const RECT boxes[] = {{0, INT_MIN, 10, 10},
                          {INT_MIN, 0, 10, 10},
                          {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          {0, 0, 10, INT_MAX}};
    for (const RECT& box : boxes) {
        DrawEllipse(dest.dc(), box, kBlue);
    }
#if !defined(_WIN32)
    EXPECT_EQ(ReadPixels(dest.dc(), 16, 16), std::vector<COLORREF>(256, kRed));
#endif
}

}  // namespace
