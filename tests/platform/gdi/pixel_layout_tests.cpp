// Our XRGB pixels as a screen of each kind of TrueColor or DirectColor
// visual keeps them: each channel where the visual's masks put it, red and
// blue never swapped (as on a VNC desktop in BGR), narrower channels taking
// our top bits and 10-bit ones ours in their top bits; no layout at all for
// masks nothing here fills, rather than a wrong one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gdi/pixel_layout.h"
#include "platform/gdi/surface.h"

namespace {

struct LayoutCase {
    const char* name;
    int bitsPerPixel;
    std::uint32_t red, green, blue;
    std::uint32_t expected;  // 0x00FF8040 as the screen keeps it
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class PixelLayoutOfMasks : public testing::TestWithParam<LayoutCase> {};

TEST_P(PixelLayoutOfMasks, PutsEachChannelWhereTheMasksSay) {
    const LayoutCase& c = GetParam();
    const PixelLayout layout = LayoutFromMasks(c.bitsPerPixel, c.red, c.green, c.blue);
    ASSERT_EQ(layout.bytesPerPixel, c.bitsPerPixel <= 16 ? 2 : 4);

    std::uint32_t ours = 0x00FF8040;
    Surface from;
    AttachPixels(from, &ours, 1, 1, 1, false);
    std::uint8_t shown[4] = {};
    ConvertRect(from, {0, 0, 1, 1}, layout, shown, 4);

    std::uint32_t pixel = 0;
    if (layout.bytesPerPixel == 2) {
        std::uint16_t narrow = 0;
        std::memcpy(&narrow, shown, 2);
        pixel = narrow;
    } else {
        std::memcpy(&pixel, shown, 4);
    }
    EXPECT_EQ(pixel, c.expected) << std::hex << "0x" << pixel << " for 0x" << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, PixelLayoutOfMasks,
    testing::Values(LayoutCase{"rgb888", 32, 0xFF0000, 0xFF00, 0xFF, 0x00FF8040},
                    LayoutCase{"bgr888", 32, 0xFF, 0xFF00, 0xFF0000, 0x004080FF},
                    LayoutCase{"rgb565", 16, 0xF800, 0x7E0, 0x1F, 0xFC08},
                    LayoutCase{"bgr565", 16, 0x1F, 0x7E0, 0xF800, 0x441F},
                    LayoutCase{"rgb555", 16, 0x7C00, 0x3E0, 0x1F, 0x7E08},
                    LayoutCase{"rgb101010", 32, 0x3FF00000, 0xFFC00, 0x3FF, 0x3FC80100},
                    LayoutCase{"bgr101010", 32, 0x3FF, 0xFFC00, 0x3FF00000, 0x100803FC}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelLayoutOfMasks, NoneForMasksNothingFills) {
    EXPECT_EQ(LayoutFromMasks(8, 0, 0, 0).bytesPerPixel, 0);                  // a palette
    EXPECT_EQ(LayoutFromMasks(32, 0xFF00FF, 0xFF00, 0xFF).bytesPerPixel, 0);  // not one run
}

}  // namespace
