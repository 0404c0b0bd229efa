// Copying a back buffer to its window again and again: the window shows the
// back buffer as it is after every copy, whatever drew on it in between. Our
// layer sends a window only the rows that changed since the last copy, so a
// change the map of changes missed would leave the window showing the old
// pixels there.
#include "harness/test_surface.h"
#include "harness/window_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr BLENDFUNCTION kFadeBlend = {AC_SRC_OVER, 0, 35, 0};

using WindowCopy = WindowTest;

// Whether the window shows what `back` holds, read back through a copy of
// the window into a memory surface.
testing::AssertionResult ShowsBack(HWND window, const MemorySurface& back) {
    MemorySurface shown(back.width(), back.height());
    BitBlt(shown.dc(), 0, 0, back.width(), back.height(), GetDC(window), 0, 0, SRCCOPY);
    const std::vector<COLORREF> want = ReadPixels(back.dc(), back.width(), back.height());
    const std::vector<COLORREF> got = ReadPixels(shown.dc(), back.width(), back.height());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (got[i] != want[i]) {
            return testing::AssertionFailure()
                   << "at (" << i % back.width() << ", " << i / back.width()
                   << ") the window shows " << std::hex << got[i] << " for " << want[i];
        }
    }
    return testing::AssertionSuccess();
}

void CopyWhole(HWND window, const MemorySurface& back) {
    BitBlt(GetDC(window), 0, 0, back.width(), back.height(), back.dc(), 0, 0, SRCCOPY);
}

TEST_F(WindowCopy, ShowsEveryChangeOfTheBackBufferWhateverDrewIt) {
    struct ChangeCase {
        const char* how;
        std::function<void(const MemorySurface& back)> change;
    };
    MemorySurface source(40, 40);
    FillColor(source.dc(), {0, 0, 40, 40}, RGB(30, 90, 200));
    MemorySurface fade(width_, height_);
    FillColor(fade.dc(), {0, 0, width_, height_}, 0);
    HWND other = CreateTestWindow(width_, height_);
    ASSERT_NE(other, nullptr);
    const ChangeCase cases[] = {
        {"a black FillRect over colour",
         [&](const MemorySurface& back) {
             FillColor(back.dc(), {20, 20, 60, 40}, 0);
         }},
        {"a coloured FillRect",
         [&](const MemorySurface& back) {
             FillColor(back.dc(), {70, 50, 90, 70}, RGB(10, 200, 30));
         }},
        {"an Ellipse",
         [&](const MemorySurface& back) {
             DrawEllipse(back.dc(), {30, 60, 70, 100}, RGB(250, 250, 0));
         }},
        {"a copy of part of another bitmap",
         [&](const MemorySurface& back) {
             BitBlt(back.dc(), 50, 10, 30, 20, source.dc(), 5, 5, SRCCOPY);
         }},
        {"a fade of part of it",
         [&](const MemorySurface& back) {
             AlphaBlend(back.dc(), 10, 10, 50, 50, fade.dc(), 0, 0, 50, 50, kFadeBlend);
         }},
        {"a fade of all of it",
         [&](const MemorySurface& back) {
             AlphaBlend(back.dc(), 0, 0, width_, height_, fade.dc(), 0, 0, width_, height_,
                        kFadeBlend);
         }},
        {"a FillRect, copied to another window, then another FillRect",
         [&](const MemorySurface& back) {
             FillColor(back.dc(), {20, 90, 60, 110}, RGB(0, 120, 60));
             CopyWhole(other, back);
             FillColor(back.dc(), {100, 30, 140, 50}, RGB(200, 0, 100));
         }},
        {"the window drawn on itself",
         [&](const MemorySurface&) {
             FillColor(GetDC(window_), {5, 5, 25, 25}, RGB(0, 255, 255));
         }},
        {"part of it copied to the window at another place",
         [&](const MemorySurface& back) {
             BitBlt(GetDC(window_), 10, 10, 50, 50, back.dc(), 40, 30, SRCCOPY);
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.how);
        MemorySurface back(width_, height_);
        FillColor(back.dc(), {0, 0, width_, height_}, RGB(255, 255, 255));
        FillColor(back.dc(), {15, 15, 100, 80}, RGB(120, 40, 10));
        CopyWhole(window_, back);
        ASSERT_TRUE(ShowsBack(window_, back));
        // A second copy, from which on only what changed travels.
        CopyWhole(window_, back);
        c.change(back);
        CopyWhole(window_, back);
        EXPECT_TRUE(ShowsBack(window_, back));
    }
    DestroyWindow(other);
}

}  // namespace
