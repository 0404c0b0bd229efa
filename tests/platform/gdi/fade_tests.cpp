// The trail fade: AlphaBlend of an all-black layer over the back buffer at a
// constant alpha of 35, frame after frame, and AlphaBlend of a general source.
//
// Wine's GDI, which the Windows build's tests run on, and our layer
// legitimately differ in one respect: GDI rounds each channel to nearest,
// which leaves levels 1..3 standing for ever (3 * 220/255 is 2.59, which rounds
// back to 3), while our layer truncates so that trails fade out to exact
// black. Our layer is held to its exact formula; Wine's GDI only to what GDI
// guarantees, a result within one level of the exact quotient.
#include "harness/figures.h"
#include "harness/test_surface.h"

#include "render/trail_extent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr BLENDFUNCTION kFadeBlend = {AC_SRC_OVER, 0, 35, 0};

int Channel(COLORREF color, int channel) {
    return static_cast<int>((color >> (8 * channel)) & 0xFFu);
}

// Whether every channel of `after` is `source` blended over `before` with
// `alpha`: (s*a + d*(255-a)) / 255, truncated on our layer; within one level
// of the exact quotient under Wine's GDI.
testing::AssertionResult BlendedByFormula(const std::vector<COLORREF>& source,
                                          const std::vector<COLORREF>& before,
                                          const std::vector<COLORREF>& after, unsigned alpha,
                                          int width) {
    int mismatches = 0;
    testing::AssertionResult result = testing::AssertionFailure();
    for (std::size_t i = 0; i < after.size(); ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            const int s = Channel(source[i], channel);
            const int d = Channel(before[i], channel);
            const int got = Channel(after[i], channel);
            const unsigned product = s * alpha + d * (255 - alpha);
#if defined(_WIN32)
            const bool ok = std::fabs(got - product / 255.0) < 1.0;
#else
            const bool ok = got == static_cast<int>(product / 255);
#endif
            if (!ok && mismatches++ == 0) {
                result << "first at (" << i % width << ", " << i / width << ") channel " << channel
                       << ": source " << s << " over " << d << " at alpha " << alpha << " gave "
                       << got << ", formula " << product / 255.0 << "; ";
            }
        }
    }
    if (mismatches == 0) {
        return testing::AssertionSuccess();
    }
    return result << mismatches << " channels off in all";
}

bool AllBlack(const std::vector<COLORREF>& pixels) {
    for (COLORREF pixel : pixels) {
        if (pixel != 0) {
            return false;
        }
    }
    return true;
}

// Paints every channel through all levels 0..255, each channel on its own
// pattern so that a mix-up of channels shows; `shift` gives another pattern.
void PaintLevels(const MemorySurface& surface, int shift) {
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const int red = (x + 7 * y + shift) % 256;
            const int green = (3 * x + 11 * y + 50 + shift) % 256;
            const int blue = (5 * x + 13 * y + 128 + 3 * shift) % 256;
            FillColor(surface.dc(), {x, y, x + 1, y + 1}, RGB(red, green, blue));
        }
    }
}

void PaintBlack(const MemorySurface& surface) {
    const RECT whole = {0, 0, surface.width(), surface.height()};
    FillRect(surface.dc(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The renderer's pair: a back buffer and its all-black fade layer.
struct FadePair {
    FadePair(int width, int height) : back(width, height), fade(width, height) { PaintBlack(fade); }

    // One frame's fade, as the renderer does it, by the program's alpha or
    // another of the savers' trails.
    bool Fade(BYTE alpha = kFadeBlend.SourceConstantAlpha) const {
        BLENDFUNCTION blend = kFadeBlend;
        blend.SourceConstantAlpha = alpha;
        return AlphaBlend(back.dc(), 0, 0, back.width(), back.height(), fade.dc(), 0, 0,
                          fade.width(), fade.height(), blend) != FALSE;
    }

    MemorySurface back;
    MemorySurface fade;
};

// Wider than four tiles and taller than one, with a width that is no multiple
// of the four pixels a vector step takes.
constexpr int kLevelsWidth = 299;
constexpr int kLevelsHeight = 20;

TEST(Fade, FullChannelFallsBy220Over255EachFrame) {
    FadePair pair(7, 3);
    FillColor(pair.back.dc(), {0, 0, 7, 3}, RGB(255, 255, 255));

    ASSERT_TRUE(pair.Fade());
    const COLORREF first = GetPixel(pair.back.dc(), 3, 1);
    EXPECT_EQ(first, RGB(220, 220, 220));

    int previous = 220;
    for (int frame = 2; frame <= 5; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_TRUE(pair.Fade());
        const int level = GetRValue(GetPixel(pair.back.dc(), 3, 1));
        EXPECT_LT(std::fabs(level - previous * 220.0 / 255.0), 1.0);
        if (frame == 2) {
            EXPECT_NEAR(level, 190, 1);
        }
        previous = level;
    }
    // Five frames take a full channel below half (255 * 0.478 = 122).
    EXPECT_LT(previous, 128);
    EXPECT_GT(previous, 100);
}

TEST(Fade, EveryLevelFollowsTheFormulaFrameAfterFrame) {
    FadePair pair(kLevelsWidth, kLevelsHeight);
    PaintLevels(pair.back, 0);
    const std::vector<COLORREF> black(kLevelsWidth * kLevelsHeight, 0);
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const std::vector<COLORREF> before =
            ReadPixels(pair.back.dc(), kLevelsWidth, kLevelsHeight);
        ASSERT_TRUE(pair.Fade());
        const std::vector<COLORREF> after = ReadPixels(pair.back.dc(), kLevelsWidth, kLevelsHeight);
        ASSERT_TRUE(BlendedByFormula(black, before, after, 35, kLevelsWidth));
    }
}

TEST(Fade, LayerStaysBlack) {
    FadePair pair(kLevelsWidth, kLevelsHeight);
    PaintLevels(pair.back, 0);
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_TRUE(pair.Fade());
    }
    EXPECT_TRUE(AllBlack(ReadPixels(pair.fade.dc(), kLevelsWidth, kLevelsHeight)));
}

// Native only: Wine's GDI rounds to nearest, so under it levels 1..3 never
// fade out.
#if !defined(_WIN32)
TEST(Fade, EveryLevelReachesBlackAndFadesAgainWhenDrawnOn) {
    FadePair pair(kLevelsWidth, kLevelsHeight);
    PaintLevels(pair.back, 0);
    // 255 takes 28 frames to reach 0.
    for (int frame = 0; frame < 28; ++frame) {
        ASSERT_TRUE(pair.Fade());
    }
    ASSERT_TRUE(AllBlack(ReadPixels(pair.back.dc(), kLevelsWidth, kLevelsHeight)));

    // The surface is black now; what is drawn on it later must fade too.
    FillColor(pair.back.dc(), {60, 10, 70, 20}, RGB(255, 255, 255));
    ASSERT_TRUE(pair.Fade());
    EXPECT_EQ(GetPixel(pair.back.dc(), 60, 10), RGB(220, 220, 220));
    EXPECT_EQ(GetPixel(pair.back.dc(), 69, 19), RGB(220, 220, 220));
    EXPECT_EQ(GetPixel(pair.back.dc(), 59, 10), 0u);
}
#endif

// The screen savers fade only what the discs inked over the last
// FadesToSettle(alpha) frames: that many fades must take every level, in every
// channel, to a fixed point of this build's own fade, where a further fade
// changes nothing (black on our layer, a faint floor under GDI's rounding),
// at the program's fade and at each of the savers' longer trails.
class FadeSettling : public testing::TestWithParam<int> {};

TEST_P(FadeSettling, EveryLevelSettlesWithinTheSaversBound) {
    const BYTE alpha = static_cast<BYTE>(GetParam());
    FadePair pair(256, 3);
    for (int x = 0; x < 256; ++x) {
        FillColor(pair.back.dc(), {x, 0, x + 1, 1}, RGB(x, 255 - x, (x * 7) % 256));
        FillColor(pair.back.dc(), {x, 1, x + 1, 2}, RGB((x * 11) % 256, x, 255 - x));
        FillColor(pair.back.dc(), {x, 2, x + 1, 3}, RGB(255 - x, (x * 13) % 256, x));
    }
    std::vector<COLORREF> before = ReadPixels(pair.back.dc(), 256, 3);
    int fades = 0;
    for (;;) {
        ASSERT_TRUE(pair.Fade(alpha));
        const std::vector<COLORREF> after = ReadPixels(pair.back.dc(), 256, 3);
        if (after == before) {
            break;
        }
        ++fades;
        ASSERT_LE(fades, FadesToSettle(alpha)) << "a level still changes after the savers' bound";
        before = after;
    }
    RecordFigure("fades_to_settle", fades);
    // Every level had to settle: 255 takes more than a few fades.
    EXPECT_GT(fades, 20);
}

INSTANTIATE_TEST_SUITE_P(TrailFades, FadeSettling, testing::Values(35, 24, 16, 10, 6, 4, 2, 1),
                         [](const auto& info) { return "alpha_" + std::to_string(info.param); });

// The fade must reach every pixel that is not black, however the surface came
// to be as it is: a fade that wrongly took part of it for black and passed it
// by would leave colour there at full strength. Each case starts from a white
// surface three tiles of our layer (16 x 16) down and many across, and
// leaves its probe pixel white.
TEST(Fade, ReachesEveryPixelThatIsNotBlackWhateverDrewIt) {
    struct SurfaceCase {
        const char* how;
        std::function<void(HDC)> draw;
        POINT probe;
    };
    MemorySurface white(10, 10);
    FillColor(white.dc(), {0, 0, 10, 10}, RGB(255, 255, 255));
    FadePair blackPair(192, 48);
    const auto blacken = [](HDC dc) { FillColor(dc, {0, 0, 192, 48}, 0); };
    const BLENDFUNCTION opaque = {AC_SRC_OVER, 0, 255, 0};
    const BLENDFUNCTION unchanged = {AC_SRC_OVER, 0, 0, 0};
    const SurfaceCase cases[] = {
        {"made black, then FillRect",
         [&](HDC dc) {
             blacken(dc);
             FillColor(dc, {70, 20, 80, 30}, RGB(255, 255, 255));
         },
         {75, 25}},
        {"made black, then Ellipse",
         [&](HDC dc) {
             blacken(dc);
             DrawEllipse(dc, {65, 15, 85, 35}, RGB(255, 255, 255));
         },
         {75, 25}},
        {"made black, then BitBlt",
         [&](HDC dc) {
             blacken(dc);
             BitBlt(dc, 70, 20, 10, 10, white.dc(), 0, 0, SRCCOPY);
         },
         {75, 25}},
        {"made black, then AlphaBlend",
         [&](HDC dc) {
             blacken(dc);
             AlphaBlend(dc, 70, 20, 10, 10, white.dc(), 0, 0, 10, 10, opaque);
         },
         {75, 25}},
        {"made black and faded, then AlphaBlend",
         [&](HDC dc) {
             blacken(dc);
             AlphaBlend(dc, 0, 0, 192, 48, blackPair.fade.dc(), 0, 0, 192, 48, kFadeBlend);
             AlphaBlend(dc, 70, 20, 10, 10, white.dc(), 0, 0, 10, 10, opaque);
         },
         {75, 25}},
        {"part of a tile made black by FillRect",
         [&](HDC dc) {
             FillColor(dc, {90, 20, 100, 30}, 0);
         },
         {75, 25}},
        {"part of a tile made black by AlphaBlend",
         [&](HDC dc) { AlphaBlend(dc, 90, 20, 10, 10, blackPair.fade.dc(), 0, 0, 10, 10, opaque); },
         {75, 25}},
        {"a run of tiles from within one, blended over unchanged, colour in its second only",
         [&](HDC dc) {
             FillColor(dc, {70, 20, 110, 30}, 0);
             FillColor(dc, {80, 20, 86, 30}, RGB(255, 255, 255));
             AlphaBlend(dc, 70, 20, 40, 10, blackPair.fade.dc(), 0, 0, 40, 10, unchanged);
         },
         {83, 25}},
        {"a run of tiles made black by AlphaBlend past tiles black in some of its rows",
         [&](HDC dc) {
             FillColor(dc, {0, 16, 64, 24}, 0);
             AlphaBlend(dc, 0, 16, 100, 16, blackPair.fade.dc(), 0, 0, 100, 16, opaque);
         },
         {105, 20}},
        {"a band of tiles made black but for its first column",
         [&](HDC dc) {
             FillColor(dc, {65, 16, 192, 32}, 0);
         },
         {64, 25}},
        {"a band of tiles made black but for its last column",
         [&](HDC dc) {
             FillColor(dc, {0, 16, 127, 32}, 0);
         },
         {127, 25}},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.how);
        FadePair pair(192, 48);
        FillColor(pair.back.dc(), {0, 0, 192, 48}, RGB(255, 255, 255));
        c.draw(pair.back.dc());
        ASSERT_EQ(GetPixel(pair.back.dc(), c.probe.x, c.probe.y), RGB(255, 255, 255));
        ASSERT_TRUE(pair.Fade());
        EXPECT_EQ(GetPixel(pair.back.dc(), c.probe.x, c.probe.y), RGB(220, 220, 220));
    }
}

TEST(AlphaBlend, BlendsAnySourceByTheFormula) {
    MemorySurface source(kLevelsWidth, kLevelsHeight);
    MemorySurface dest(kLevelsWidth, kLevelsHeight);
    PaintLevels(source, 0);
    const std::vector<COLORREF> sourcePixels = ReadPixels(source.dc(), kLevelsWidth, kLevelsHeight);
    for (unsigned alpha : {0u, 1u, 35u, 128u, 254u, 255u}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        PaintLevels(dest, 101);
        const std::vector<COLORREF> before = ReadPixels(dest.dc(), kLevelsWidth, kLevelsHeight);
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        ASSERT_TRUE(AlphaBlend(dest.dc(), 0, 0, kLevelsWidth, kLevelsHeight, source.dc(), 0, 0,
                               kLevelsWidth, kLevelsHeight, blend));
        const std::vector<COLORREF> after = ReadPixels(dest.dc(), kLevelsWidth, kLevelsHeight);
        EXPECT_TRUE(BlendedByFormula(sourcePixels, before, after, alpha, kLevelsWidth));
    }
}

TEST(AlphaBlend, ChangesOnlyTheDestinationRectangleFromTheSourceRectangle) {
    struct RectCase {
        const char* what;
        RECT dest;
        POINT source;
    };
    // The source's top 16 rows are black, the rest run through the levels but
    // for every other tile of its bottom band, black too: a blend from there
    // meets black and coloured source tiles by turns along each row.
    constexpr int kHeight = 48;
    const RectCase cases[] = {
        {"across tile edges, 3 columns and 7 rows from its source", {61, 5, 211, 35}, {64, 12}},
        {"on tile edges, a tile from its source", {0, 0, 192, 32}, {64, 16}},
        {"on tile edges, from the black rows", {64, 16, 192, 32}, {128, 0}},
    };
    MemorySurface source(kLevelsWidth, kHeight);
    PaintLevels(source, 0);
    FillColor(source.dc(), {0, 0, kLevelsWidth, 16}, 0);
    for (int x = 0; x < kLevelsWidth; x += 32) {
        FillColor(source.dc(), {x, 32, x + 16, kHeight}, 0);
    }
    const std::vector<COLORREF> sourcePixels = ReadPixels(source.dc(), kLevelsWidth, kHeight);
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySurface dest(kLevelsWidth, kHeight);
        PaintLevels(dest, 101);
        const std::vector<COLORREF> before = ReadPixels(dest.dc(), kLevelsWidth, kHeight);
        const RECT& r = c.dest;
        ASSERT_TRUE(AlphaBlend(dest.dc(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                               source.dc(), c.source.x, c.source.y, r.right - r.left,
                               r.bottom - r.top, {AC_SRC_OVER, 0, 128, 0}));
        const std::vector<COLORREF> after = ReadPixels(dest.dc(), kLevelsWidth, kHeight);

        // Inside, each pixel is blended with the source pixel as far away as
        // the two rectangles are; outside, nothing changes.
        std::vector<COLORREF> insideSource;
        std::vector<COLORREF> insideBefore;
        std::vector<COLORREF> insideAfter;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kLevelsWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kLevelsWidth + x;
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                    const int sourceX = x - r.left + c.source.x;
                    const int sourceY = y - r.top + c.source.y;
                    insideSource.push_back(
                        sourcePixels[static_cast<std::size_t>(sourceY) * kLevelsWidth + sourceX]);
                    insideBefore.push_back(before[i]);
                    insideAfter.push_back(after[i]);
                } else {
                    ASSERT_EQ(after[i], before[i])
                        << "outside the rectangle at (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_TRUE(
            BlendedByFormula(insideSource, insideBefore, insideAfter, 128, r.right - r.left));
    }
}

// A source whose tiles line up with the destination's a whole number of tiles
// away: each destination tile takes the source tile as far off as the two
// rectangles are, not the source tile in its own place. The source is black
// but for one tile, over a black destination, so that a blend that read
// another tile's account of the source would leave the pixel black.
TEST(AlphaBlend, FromASourceWholeTilesAwayTakesTheSourceTileThatFar) {
    struct OffsetCase {
        const char* what;
        POINT dest;
        POINT source;
    };
    const OffsetCase cases[] = {
        {"one tile to the right", {0, 0}, {16, 0}},
        {"one tile to the left", {32, 16}, {16, 16}},
        {"three tiles to the right and a band down", {16, 0}, {64, 16}},
        {"beyond a word of tiles to the right", {0, 16}, {1040, 16}},
        {"beyond a word of tiles to the left", {1056, 0}, {16, 0}},
    };
    constexpr int kWidth = 1100;
    constexpr int kHeight = 48;
    constexpr COLORREF kInk = RGB(200, 120, 40);
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySurface source(kWidth, kHeight);
        MemorySurface dest(kWidth, kHeight);
        PaintBlack(source);
        PaintBlack(dest);
        FillColor(source.dc(), {c.source.x, c.source.y, c.source.x + 16, c.source.y + 16}, kInk);
        // The whole rectangle that lines the inked source tile up with the
        // destination's tile at `dest`.
        const int left = std::min(c.dest.x, c.source.x);
        const int top = std::min(c.dest.y, c.source.y);
        const int width = kWidth - std::max(c.dest.x, c.source.x) + left;
        const int height = kHeight - std::max(c.dest.y, c.source.y) + top;
        ASSERT_TRUE(AlphaBlend(dest.dc(), c.dest.x - left, c.dest.y - top, width, height,
                               source.dc(), c.source.x - left, c.source.y - top, width, height,
                               {AC_SRC_OVER, 0, 255, 0}));
        EXPECT_EQ(GetPixel(dest.dc(), c.dest.x, c.dest.y), kInk);
        EXPECT_EQ(GetPixel(dest.dc(), c.dest.x + 15, c.dest.y + 15), kInk);
    }
}

}  // namespace
