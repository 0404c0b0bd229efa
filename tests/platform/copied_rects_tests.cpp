// What a present names as copied: rectangles that hold exactly the pixels
// that changed, a trail that runs down the screen one rectangle a stretch,
// not one a band of tiles. Every rectangle is a put request to the X server
// and a damaged rectangle to a compositor, so joining two that do not line
// up would send pixels that did not change, and joining wrongly would leave
// changed ones unsent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/gdi/fresh_rows.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tracked_fill.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;

bool Before(const PixelRect& a, const PixelRect& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
}
bool Same(const PixelRect& a, const PixelRect& b) {
    return !Before(a, b) && !Before(b, a);
}

TEST(CopiedRects, JoinARunToTheOneAboveOnlyWhereTheyLineUp) {
    struct Case {
        const char* what;
        std::vector<PixelRect> drawn;   // coloured fills, in tiles of 16
        std::vector<PixelRect> copied;  // the rectangles the copy should name
    };
    const Case cases[] = {
        {"a column down three bands", {{32, 16, 64, 64}}, {{32, 16, 64, 64}}},
        {"a column that widens in its middle band",
         {{32, 16, 64, 32}, {32, 32, 80, 48}, {32, 48, 64, 64}},
         {{32, 16, 64, 32}, {32, 32, 80, 48}, {32, 48, 64, 64}}},
        {"a column that stops short of its band's bottom",
         {{32, 16, 64, 28}, {32, 32, 64, 48}},
         {{32, 16, 64, 28}, {32, 32, 64, 48}}},
        {"a column that starts below its band's top",
         {{32, 16, 64, 32}, {32, 36, 64, 48}},
         {{32, 16, 64, 32}, {32, 36, 64, 48}}},
        {"two columns, and one after a band left out",
         {{0, 0, 32, 32}, {64, 0, 96, 32}, {0, 64, 32, 80}},
         {{0, 0, 32, 32}, {64, 0, 96, 32}, {0, 64, 32, 80}}},
        {"two open above, one carried on and one not",
         {{0, 0, 32, 32}, {64, 0, 96, 16}, {64, 16, 128, 32}},
         {{0, 0, 32, 32}, {64, 0, 96, 16}, {64, 16, 128, 32}}},
        {"columns ending at the screen's right edge and bottom",
         {{144, 48, kWidth, kHeight}, {0, 80, 16, kHeight}},
         {{144, 48, kWidth, kHeight}, {0, 80, 16, kHeight}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> srcPixels(kWidth * kHeight);
        std::vector<std::uint32_t> destPixels(kWidth * kHeight);
        Surface src;
        Surface dest;
        AttachPixels(src, srcPixels.data(), kWidth, kHeight, kWidth, true);
        AttachPixels(dest, destPixels.data(), kWidth, kHeight, kWidth, true);
        MarkAllCopied(src, nullptr);
        for (const PixelRect& rect : c.drawn) {
            FillTracked(src, rect, 0x00C08040u);
        }
        std::vector<PixelRect> copied(64);
        const int count = CopyFreshRows(dest, src, {0, 0, kWidth, kHeight}, copied.data(),
                                        static_cast<int>(copied.size()));
        copied.resize(static_cast<std::size_t>(count));
        std::vector<PixelRect> wanted = c.copied;
        std::sort(copied.begin(), copied.end(), Before);
        std::sort(wanted.begin(), wanted.end(), Before);
        ASSERT_EQ(copied.size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_TRUE(Same(copied[i], wanted[i]))
                << "rectangle " << i << " is {" << copied[i].left << ", " << copied[i].top << ", "
                << copied[i].right << ", " << copied[i].bottom << "}";
        }
        EXPECT_EQ(destPixels, srcPixels);
    }
}

}  // namespace
