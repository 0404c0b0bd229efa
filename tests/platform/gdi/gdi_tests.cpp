// Surfaces and GDI objects: what FillRect covers, that compatible bitmaps hold
// colours exactly, the rules of selection and deletion, and that the
// renderer's brush of every frame never exhausts the handles.
#include "harness/test_surface.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kPaint = RGB(12, 34, 56);

TEST(FillRect, LeavesOutTheRightColumnAndBottomRow) {
    struct Probe {
        int x;
        int y;
        bool painted;
    };
    struct FillCase {
        const char* what;
        RECT rect;
        Probe probes[4];
    };
    const FillCase cases[] = {
        {"inside", {2, 3, 6, 7}, {{2, 3, true}, {5, 6, true}, {6, 3, false}, {2, 7, false}}},
        {"before the surface",
         {-5, -4, 3, 2},
         {{0, 0, true}, {2, 1, true}, {3, 0, false}, {0, 2, false}}},
        {"past the surface",
         {8, 7, 20, 30},
         {{8, 7, true}, {9, 9, true}, {7, 7, false}, {8, 6, false}}},
        {"one pixel", {4, 4, 5, 5}, {{4, 4, true}, {5, 4, false}, {4, 5, false}, {3, 4, false}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySurface surface(10, 10);
        FillColor(surface.dc(), {0, 0, 10, 10}, 0);
        FillColor(surface.dc(), c.rect, kPaint);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(GetPixel(surface.dc(), probe.x, probe.y), probe.painted ? kPaint : 0u)
                << "at (" << probe.x << ", " << probe.y << ")";
        }
    }
}

TEST(CompatibleBitmap, OfTheScreenHoldsEveryColourExactly) {
    MemorySurface surface(4, 4);
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0),     RGB(0, 0, 255),
                               RGB(1, 2, 3),   RGB(254, 253, 252), RGB(255, 255, 255),
                               kPaint,         RGB(0, 0, 0)};
    for (COLORREF color : colors) {
        FillColor(surface.dc(), {1, 1, 3, 3}, color);
        EXPECT_EQ(GetPixel(surface.dc(), 2, 2), color);
    }
}

TEST(SelectObject, ReturnsThePreviousObject) {
    MemorySurface surface(4, 4);
    HBRUSH first = CreateSolidBrush(RGB(1, 1, 1));
    HBRUSH second = CreateSolidBrush(RGB(2, 2, 2));
    HGDIOBJ initialBrush = SelectObject(surface.dc(), first);
    EXPECT_NE(initialBrush, nullptr);
    EXPECT_EQ(SelectObject(surface.dc(), second), first);
    EXPECT_EQ(SelectObject(surface.dc(), initialBrush), second);

    HBITMAP other = CreateCompatibleBitmap(ScreenContext(), 2, 2);
    HGDIOBJ surfaceBitmap = SelectObject(surface.dc(), other);
    EXPECT_NE(surfaceBitmap, nullptr);
    EXPECT_EQ(SelectObject(surface.dc(), surfaceBitmap), other);

    DeleteObject(other);
    DeleteObject(second);
    DeleteObject(first);
}

TEST(SelectObject, PutsABitmapIntoOneContextAtATime) {
    MemorySurface owner(4, 4);
    MemorySurface other(4, 4);
    HBITMAP bitmap = CreateCompatibleBitmap(ScreenContext(), 3, 3);
    HGDIOBJ ownerBitmap = SelectObject(owner.dc(), bitmap);
    EXPECT_EQ(SelectObject(other.dc(), bitmap), nullptr);
    // Once given back, it can go elsewhere.
    SelectObject(owner.dc(), ownerBitmap);
    HGDIOBJ otherBitmap = SelectObject(other.dc(), bitmap);
    EXPECT_NE(otherBitmap, nullptr);
    SelectObject(other.dc(), otherBitmap);
    DeleteObject(bitmap);
}

TEST(GetPixel, OutsideTheSurfaceIsInvalid) {
    MemorySurface surface(5, 3);
    FillColor(surface.dc(), {0, 0, 5, 3}, kPaint);
    const POINT outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {5, 3}, {-1, -1}, {100000, 1}};
    for (const POINT& point : outside) {
        EXPECT_EQ(GetPixel(surface.dc(), point.x, point.y), CLR_INVALID)
            << "at (" << point.x << ", " << point.y << ")";
    }
    EXPECT_EQ(GetPixel(surface.dc(), 0, 0), kPaint);
    EXPECT_EQ(GetPixel(surface.dc(), 4, 2), kPaint);
}

// Windows documents that DeleteObject fails for an object selected into a
// context, so a program that deletes its brush while it is selected leaks it.
// Our layer does as documented. (Wine's GDI defers the deletion instead and
// reports success, so the failure is checked on our layer only.)
TEST(Brushes, SelectedAreNotDeletedUntilDeselected) {
    MemorySurface surface(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ initialBrush = SelectObject(surface.dc(), red);
#if !defined(_WIN32)
    EXPECT_FALSE(DeleteObject(red));
    // Still there, and still the context's fill.
    ASSERT_TRUE(Ellipse(surface.dc(), 0, 0, 20, 20));
    EXPECT_EQ(GetPixel(surface.dc(), 10, 10), RGB(255, 0, 0));
#endif
    EXPECT_EQ(SelectObject(surface.dc(), initialBrush), red);
    EXPECT_TRUE(DeleteObject(red));
    // Deleted, the brush is gone: its handle no longer selects.
    EXPECT_EQ(SelectObject(surface.dc(), red), nullptr);
}

// The renderer's pattern for every disc of every frame. A handle that the
// bookkeeping failed to give back would, after some thousands of frames, make
// CreateSolidBrush fail.
TEST(Brushes, RenderersPatternNeverRunsOutOfHandles) {
    MemorySurface surface(8, 8);
    const DWORD held = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int frame = 0; frame < 100000; ++frame) {
        const COLORREF color = RGB(frame % 256, (frame / 256) % 256, 77);
        HBRUSH brush = CreateSolidBrush(color);
        ASSERT_NE(brush, nullptr) << "frame " << frame;
        HGDIOBJ previous = SelectObject(surface.dc(), brush);
        ASSERT_NE(previous, nullptr) << "frame " << frame;
        ASSERT_TRUE(Ellipse(surface.dc(), 0, 0, 8, 8)) << "frame " << frame;
        ASSERT_EQ(SelectObject(surface.dc(), previous), brush) << "frame " << frame;
        ASSERT_TRUE(DeleteObject(brush)) << "frame " << frame;
        if (frame % 9973 == 0) {
            ASSERT_EQ(GetPixel(surface.dc(), 4, 4), color) << "frame " << frame;
        }
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), held);
}

}  // namespace
