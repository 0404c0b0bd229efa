// The format our pixels are converted to for a window of each kind of X
// visual: the channels where the visual's masks put them, red and blue
// never swapped (as on a VNC desktop in BGR), and no format at all where SDL
// has none, rather than a wrong one.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/x11/visual_format.h"

namespace {

struct VisualCase {
    const char* name;
    int visualClass;
    int depth;
    unsigned long red, green, blue;
    std::uint32_t expected;
};

void PrintTo(const VisualCase& c, std::ostream* out) {
    *out << c.name;
}

class VisualFormat : public testing::TestWithParam<VisualCase> {};

TEST_P(VisualFormat, PutsEachChannelWhereTheMasksSay) {
    Visual visual{};
    visual.c_class = GetParam().visualClass;
    visual.red_mask = GetParam().red;
    visual.green_mask = GetParam().green;
    visual.blue_mask = GetParam().blue;

    const std::uint32_t format = PixelFormatOfVisual(visual, GetParam().depth);

    EXPECT_STREQ(SDL_GetPixelFormatName(format), SDL_GetPixelFormatName(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    X11, VisualFormat,
    testing::Values(
        VisualCase{"rgb888", TrueColor, 24, 0xFF0000, 0xFF00, 0xFF, SDL_PIXELFORMAT_RGB888},
        VisualCase{"bgr888", TrueColor, 24, 0xFF, 0xFF00, 0xFF0000, SDL_PIXELFORMAT_BGR888},
        VisualCase{"rgb888_direct", DirectColor, 24, 0xFF0000, 0xFF00, 0xFF,
                   SDL_PIXELFORMAT_RGB888},
        VisualCase{"argb_32", TrueColor, 32, 0xFF0000, 0xFF00, 0xFF, SDL_PIXELFORMAT_RGB888},
        VisualCase{"rgb565", TrueColor, 16, 0xF800, 0x7E0, 0x1F, SDL_PIXELFORMAT_RGB565},
        VisualCase{"bgr565", TrueColor, 16, 0x1F, 0x7E0, 0xF800, SDL_PIXELFORMAT_BGR565},
        VisualCase{"rgb555", TrueColor, 15, 0x7C00, 0x3E0, 0x1F, SDL_PIXELFORMAT_RGB555},
        VisualCase{"rgb101010", DirectColor, 30, 0x3FF00000, 0xFFC00, 0x3FF,
                   SDL_PIXELFORMAT_ARGB2101010},
        VisualCase{"bgr101010", TrueColor, 30, 0x3FF, 0xFFC00, 0x3FF00000,
                   SDL_PIXELFORMAT_UNKNOWN},
        VisualCase{"palette", PseudoColor, 8, 0, 0, 0, SDL_PIXELFORMAT_UNKNOWN}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
