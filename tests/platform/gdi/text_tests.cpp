// The one line of text a screen saver shows of its frame rate: TextOutW with
// the context's colours and background mode, within the extent that
// GetTextExtentPoint32W measures. Under Wine the system's font, whose edges
// are smoothed: greys between the white ink and the black paper; natively our
// layer's bitmap font, which has only the two, and whose own rules follow.
#include "harness/test_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kInk = RGB(255, 255, 255);
constexpr COLORREF kPaper = RGB(0, 0, 0);
constexpr COLORREF kGround = RGB(40, 90, 160);
constexpr int kWidth = 200;
constexpr int kHeight = 60;
constexpr int kLeft = 7;
constexpr int kTop = 5;

struct Drawn {
    std::vector<COLORREF> pixels;
    SIZE extent;
};

// The text drawn at (kLeft, kTop) over a ground of kGround.
Drawn Written(const std::wstring& text, int mode) {
    MemorySurface surface(kWidth, kHeight);
    FillColor(surface.dc(), {0, 0, kWidth, kHeight}, kGround);
    SetTextColor(surface.dc(), kInk);
    SetBkColor(surface.dc(), kPaper);
    SetBkMode(surface.dc(), mode);
    Drawn drawn{};
    EXPECT_TRUE(GetTextExtentPoint32W(surface.dc(), text.c_str(), static_cast<int>(text.size()),
                                      &drawn.extent));
    EXPECT_TRUE(TextOutW(surface.dc(), kLeft, kTop, text.c_str(), static_cast<int>(text.size())));
    drawn.pixels = ReadPixels(surface.dc(), kWidth, kHeight);
    return drawn;
}

// White, black or, where a smoothed font blends the two, a grey between.
bool InkOrPaper(COLORREF pixel) {
#if defined(_WIN32)
    return GetRValue(pixel) == GetGValue(pixel) && GetGValue(pixel) == GetBValue(pixel);
#else
    return pixel == kInk || pixel == kPaper;
#endif
}

bool Inside(const SIZE& extent, int x, int y) {
    return x >= kLeft && x < kLeft + extent.cx && y >= kTop && y < kTop + extent.cy;
}

TEST(Text, OpaqueFillsItsExtentWithInkAndPaperAndNothingElse) {
    const Drawn drawn = Written(L"FPS: 61.3", OPAQUE);
    ASSERT_GT(drawn.extent.cx, 9 * 4);
    ASSERT_GT(drawn.extent.cy, 6);
    ASSERT_LT(kLeft + drawn.extent.cx, kWidth);
    int ink = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF pixel = drawn.pixels[static_cast<std::size_t>(y) * kWidth + x];
            if (!Inside(drawn.extent, x, y)) {
                ASSERT_EQ(pixel, kGround) << "outside the extent at " << x << ", " << y;
                continue;
            }
            ASSERT_TRUE(InkOrPaper(pixel))
                << std::hex << pixel << std::dec << " at " << x << ", " << y;
            ink += GetRValue(pixel) >= 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 9 * 6) << "every character but the blank inks some pixels";
}

TEST(Text, TransparentLeavesTheGroundBetweenTheStrokes) {
    const Drawn opaque = Written(L"42", OPAQUE);
    const Drawn transparent = Written(L"42", TRANSPARENT);
    int ink = 0;
    for (std::size_t i = 0; i < opaque.pixels.size(); ++i) {
        // Between the strokes the ground; on them the ink, where it is whole.
        if (opaque.pixels[i] == kPaper || opaque.pixels[i] == kGround) {
            ASSERT_EQ(transparent.pixels[i], kGround) << "at " << i % kWidth << ", " << i / kWidth;
        } else if (opaque.pixels[i] == kInk) {
            ASSERT_EQ(transparent.pixels[i], kInk) << "at " << i % kWidth << ", " << i / kWidth;
            ++ink;
        }
    }
    EXPECT_GT(ink, 0);
}

TEST(Text, EachDigitHasAShapeOfItsOwn) {
    std::vector<std::vector<COLORREF>> shapes;
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
        const std::vector<COLORREF> shape = Written(std::wstring(1, digit), OPAQUE).pixels;
        for (const auto& other : shapes) {
            EXPECT_NE(shape, other) << "digit " << static_cast<char>(digit);
        }
        shapes.push_back(shape);
    }
}

TEST(Text, ClipsToTheSurfaceWhereverItStarts) {
    MemorySurface surface(20, 10);
    FillColor(surface.dc(), {0, 0, 20, 10}, kGround);
    const std::wstring text = L"FPS: 123.4";
    const int length = static_cast<int>(text.size());
    for (const POINT at : {POINT{-15, -4}, POINT{12, 6}, POINT{INT_MAX - 5, 0},
                           POINT{INT_MIN + 5, INT_MIN + 5}, POINT{0, INT_MAX}}) {
        EXPECT_TRUE(TextOutW(surface.dc(), at.x, at.y, text.c_str(), length));
    }
    EXPECT_TRUE(TextOutW(surface.dc(), 0, 0, text.c_str(), 0));
}

#if !defined(_WIN32)
// Our layer's font: cells of 12 x 18, lower case drawn as upper, and what it
// lacks as one hollow box for all.
TEST(LayerFont, MeasuresCellsAndDrawsLowerAsUpperAndTheUnknownAsABox) {
    EXPECT_EQ(Written(L"ab1", OPAQUE).extent.cx, 36);
    EXPECT_EQ(Written(L"ab1", OPAQUE).extent.cy, 18);
    EXPECT_EQ(Written(L"fps", OPAQUE).pixels, Written(L"FPS", OPAQUE).pixels);
    const std::vector<COLORREF> box = Written(L"#", OPAQUE).pixels;
    EXPECT_EQ(Written(L"\u00e9", OPAQUE).pixels, box);
    EXPECT_NE(Written(L"0", OPAQUE).pixels, box);
    // The box's top row: the cell's blank row above it, then five units of ink.
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(box[static_cast<std::size_t>(kTop + 2) * kWidth + kLeft + x],
                  x < 10 ? kInk : kPaper)
            << x;
    }
}
#endif

}  // namespace
