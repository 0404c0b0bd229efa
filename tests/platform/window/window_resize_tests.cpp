// A window whose size SDL changes gets a new window surface from SDL, and
// the old one is freed: drawing on the window and copying to it must follow
// SDL's surface, not write into the pixels of the one that was replaced.
// (Native only: it resizes the window through SDL, as a desktop would.)
#include <SDL.h>
#include <gtest/gtest.h>

#include "harness/test_surface.h"
#include "harness/test_windows.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window/window_record.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kGrownWidth = 160;
constexpr int kGrownHeight = 120;
constexpr COLORREF kColour = RGB(200, 100, 50);

class ResizedWindow : public testing::Test {
protected:
    void SetUp() override {
        window_ = CreateQuietWindow(kWidth, kHeight);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        windowDc_ = GetDC(window_);
        // Drawn on and shown at the first size, then grown.
        FillColor(windowDc_, {0, 0, kWidth, kHeight}, 0);
        SDL_SetWindowSize(SdlWindowOf(WindowFromHandle(window_)->display), kGrownWidth,
                          kGrownHeight);
    }
    void TearDown() override { DestroyWindow(window_); }

    HWND window_ = nullptr;
    HDC windowDc_ = nullptr;
};

TEST_F(ResizedWindow, DrawingReachesTheWholeNewSurface) {
    FillColor(windowDc_, {0, 0, kGrownWidth, kGrownHeight}, kColour);

    EXPECT_EQ(GetPixel(windowDc_, kGrownWidth - 1, kGrownHeight - 1), kColour);
    EXPECT_EQ(GetPixel(windowDc_, kGrownWidth, 0), CLR_INVALID);
    const SDL_Surface* shown =
        SDL_GetWindowSurface(SdlWindowOf(WindowFromHandle(window_)->display));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->w, kGrownWidth);
    EXPECT_EQ(static_cast<const std::uint32_t*>(shown->pixels)[0] & 0xFFFFFFu,
              (200u << 16) | (100u << 8) | 50u);
}

TEST_F(ResizedWindow, ACopyToItShowsOnTheNewSurface) {
    HDC memoryDc = CreateCompatibleDC(windowDc_);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc_, kGrownWidth, kGrownHeight);
    HGDIOBJ initial = SelectObject(memoryDc, bitmap);
    FillColor(memoryDc, {0, 0, kGrownWidth, kGrownHeight}, kColour);

    BitBlt(windowDc_, 0, 0, kGrownWidth, kGrownHeight, memoryDc, 0, 0, SRCCOPY);

    EXPECT_EQ(GetPixel(windowDc_, kGrownWidth - 1, kGrownHeight - 1), kColour);
    SelectObject(memoryDc, initial);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
}

}  // namespace
