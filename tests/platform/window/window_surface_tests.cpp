// The window's context: drawing on it reads back, and bitmaps compatible with
// it hold colours exactly (the renderer's back buffer and fade layer are such).
#include "harness/test_surface.h"
#include "harness/window_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using WindowSurface = WindowTest;

TEST_F(WindowSurface, CompatibleBitmapHoldsColoursExactly) {
    HDC windowDc = GetDC(window_);
    ASSERT_NE(windowDc, nullptr);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 8, 8);
    HGDIOBJ initialBitmap = SelectObject(memoryDc, bitmap);
    for (COLORREF color :
         {RGB(12, 34, 56), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(1, 254, 127)}) {
        FillColor(memoryDc, {2, 2, 6, 6}, color);
        EXPECT_EQ(GetPixel(memoryDc, 3, 4), color);
    }
    SelectObject(memoryDc, initialBitmap);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
}

TEST_F(WindowSurface, DrawingOnTheWindowReadsBack) {
    HDC windowDc = GetDC(window_);
    FillColor(windowDc, {0, 0, width_, height_}, 0);
    FillColor(windowDc, {10, 20, 30, 40}, RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(windowDc, 10, 20), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(windowDc, 29, 39), RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(windowDc, 30, 39), 0u);
    EXPECT_EQ(GetPixel(windowDc, width_, 0), CLR_INVALID);
}

// A window that shows a whole frame, then gets what changed on it in parts
// whose edges fall anywhere: each part's copy must bring exactly its own
// pixels, and leave the rest still owed to the next copy that covers it.
TEST_F(WindowSurface, CopiesInPartsShowEveryPartOfTheChangedFrame) {
    HDC windowDc = GetDC(window_);
    MemorySurface back(width_, height_);
    FillColor(back.dc(), {0, 0, width_, height_}, 0);
    ASSERT_TRUE(BitBlt(windowDc, 0, 0, width_, height_, back.dc(), 0, 0, SRCCOPY));

    FillColor(back.dc(), {0, 0, width_, height_}, RGB(200, 100, 50));
    ASSERT_TRUE(BitBlt(windowDc, 0, 0, 30, 50, back.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(windowDc, 29, 49), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(windowDc, 30, 49), 0u);
    EXPECT_EQ(GetPixel(windowDc, 29, 50), 0u);
    ASSERT_TRUE(BitBlt(windowDc, 30, 0, width_ - 30, height_, back.dc(), 30, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(windowDc, 0, 50, 30, height_ - 50, back.dc(), 0, 50, SRCCOPY));
    const std::vector<COLORREF> shown = ReadPixels(windowDc, width_, height_);
    const std::vector<COLORREF> composed = ReadPixels(back.dc(), width_, height_);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i], composed[i]) << "at (" << i % width_ << ", " << i / width_ << ")";
    }
}

// GetDC hands out a window's context until ReleaseDC gives it back, and
// GetGuiResources counts it meanwhile, so that a context never given back
// shows. A window that goes reclaims what it handed out: destroyed with two
// of its contexts still out, it leaves the process holding what it held before.
TEST_F(WindowSurface, DestroyedWithContextsHandedOutLeavesTheCountAsBefore) {
    const DWORD held = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    ASSERT_NE(GetDC(window_), nullptr);
    ASSERT_NE(GetDC(window_), nullptr);
    ASSERT_TRUE(DestroyWindow(window_));
    DrainMessages();
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), held);
}

// A context is given back by the window it came from: ReleaseDC naming
// another window releases nothing, and the context is still out until its
// own window gives it back. Native only for the other window: Wine releases
// a context whichever window it is named with.
TEST_F(WindowSurface, ReleaseDCGivenAnotherWindowReleasesNothing) {
    HWND other = CreateTestWindow(40, 30);
    ASSERT_NE(other, nullptr);
    const DWORD held = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
#if !defined(_WIN32)
    EXPECT_EQ(ReleaseDC(other, dc), 0);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), held + 1);
#endif
    EXPECT_EQ(ReleaseDC(window_, dc), 1);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), held);
    DestroyWindow(other);
    DrainMessages();
}

// A window that goes gives up what its context had selected: a brush that
// could not be deleted while selected into it can be once the window is gone.
// Were it still counted as selected, windows made and destroyed one after
// another would use up the brushes. Native only: our layer's tables hold 4096
// objects, so a leak shows within 5000 windows; GDI's quota of 10000 would
// take longer to use up than Wine makes windows.
#if !defined(_WIN32)
TEST_F(WindowSurface, DestroyingAWindowDeselectsItsBrush) {
    for (int round = 0; round < 5000; ++round) {
        HWND window = CreateTestWindow(8, 8);
        ASSERT_NE(window, nullptr) << "round " << round;
        HBRUSH brush = CreateSolidBrush(RGB(round % 256, 0, 0));
        ASSERT_NE(brush, nullptr) << "round " << round;
        SelectObject(GetDC(window), brush);
        ASSERT_FALSE(DeleteObject(brush)) << "round " << round;
        DestroyWindow(window);
        ASSERT_TRUE(DeleteObject(brush)) << "round " << round;
    }
}
#endif

}  // namespace
