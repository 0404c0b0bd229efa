// A copy to a window sends the rows whose pixels changed, not every row that
// was written: a fade that leaves black black and a disc drawn again in its
// own colour write rows that the window already shows as they are. Rows at
// the top and bottom of a run of tiles that did not change are left out, a
// run in which nothing changed is not sent, and a frame in which nothing
// changed sends nothing at all: each row sent is work for the display server.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/fresh_rows.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tracked_fill.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr std::uint32_t kColour = 0x00C08040u;
constexpr std::uint32_t kOtherColour = 0x00204080u;

// Which pixels a list of rectangles covers, one flag a pixel.
std::vector<bool> Covered(const std::vector<PixelRect>& rects) {
    std::vector<bool> covered(kWidth * kHeight);
    for (const PixelRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                covered[static_cast<std::size_t>(y) * kWidth + x] = true;
            }
        }
    }
    return covered;
}

TEST(ChangedRows, ACopyNamesOnlyTheRowsWhosePixelsChanged) {
    struct Fill {
        PixelRect rect;
        std::uint32_t pixel;
    };
    struct Case {
        const char* what;
        std::vector<Fill> shown;      // drawn and copied whole before the frame
        std::vector<Fill> drawn;      // the frame's fills
        std::vector<PixelRect> sent;  // what the copy should name, in tiles' rows
    };
    const Case cases[] = {
        {"a fill in the colour already shown",
         {{{32, 16, 64, 48}, kColour}},
         {{{32, 16, 64, 48}, kColour}},
         {}},
        {"black over black", {}, {{{0, 0, kWidth, kHeight}, 0}}, {}},
        {"one row of a tile changed", {}, {{{40, 21, 44, 22}, kColour}}, {{32, 21, 48, 22}}},
        {"the first pixel of one tile and the last of another",
         {},
         {{{16, 5, 17, 6}, kColour}, {{79, 40, 80, 41}, kColour}},
         {{16, 5, 32, 6}, {64, 40, 80, 41}}},
        {"the top and bottom rows of a tile changed, its middle written the same",
         {{{32, 16, 48, 32}, kColour}},
         {{{32, 16, 48, 32}, kColour},
          {{32, 16, 48, 17}, kOtherColour},
          {{32, 31, 48, 32}, kOtherColour}},
         {{32, 16, 48, 32}}},
        {"rows written the same at the top and bottom of a run",
         {{{32, 0, 80, 4}, kColour}, {{32, 12, 80, 16}, kColour}},
         {{{32, 0, 80, 16}, kColour}},
         {{32, 4, 80, 12}}},
        // One rectangle, not two: a second costs the server more than the
        // tile's pixels.
        {"a tile written the same within a run",
         {{{48, 0, 64, 16}, kColour}},
         {{{32, 0, 80, 16}, kColour}},
         {{32, 0, 80, 16}}},
        {"a column whose middle band was written the same",
         {{{0, 16, 16, 32}, kColour}},
         {{{0, 0, 16, 48}, kColour}},
         {{0, 0, 16, 16}, {0, 32, 16, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> srcPixels(kWidth * kHeight);
        std::vector<std::uint32_t> destPixels(kWidth * kHeight);
        Surface src;
        Surface dest;
        AttachPixels(src, srcPixels.data(), kWidth, kHeight, kWidth, true);
        AttachPixels(dest, destPixels.data(), kWidth, kHeight, kWidth, true);
        for (const Fill& fill : c.shown) {
            FillTracked(src, fill.rect, fill.pixel);
        }
        destPixels = srcPixels;
        MarkAllCopied(src, nullptr);
        for (const Fill& fill : c.drawn) {
            FillTracked(src, fill.rect, fill.pixel);
        }
        std::vector<PixelRect> copied(64);
        const int count = CopyFreshRows(dest, src, {0, 0, kWidth, kHeight}, copied.data(),
                                        static_cast<int>(copied.size()));
        copied.resize(static_cast<std::size_t>(count));
        EXPECT_EQ(destPixels, srcPixels) << "the window does not show the frame";
        EXPECT_TRUE(Covered(copied) == Covered(c.sent))
            << "the copy named " << count << " rectangle(s), not the " << c.sent.size()
            << " that changed";
        // What was copied is fresh no more: the next copy names nothing.
        EXPECT_EQ(CopyFreshRows(dest, src, {0, 0, kWidth, kHeight}, copied.data(),
                                static_cast<int>(copied.size())),
                  0);
    }
}

}  // namespace
