// The layer keeps track of which parts of a surface hold colour and which
// changed since the last present, so that a frame costs what changes on the
// screen. These tests hold its pixels to those of doing everything plainly:
// fading every pixel, drawing every disc, copying the whole frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "app/frame_loop.h"
#include "app/view_framing.h"
#include "platform/gdi/blend.h"
#include "platform/gdi/ellipse_raster.h"
#include "platform/win32.h"
#include "render/disc_placement.h"
#include "render/renderer.h"
#include "support/test_windows.h"

namespace {

// The straightforward renderer: the whole back buffer faded, the discs drawn,
// the whole of it copied to the window. Pixels are 0x00BBGGRR, as GetPixel
// reads them.
struct PlainRenderer {
    int width;
    int height;
    std::vector<std::uint32_t> back;
    std::vector<std::uint32_t> window;

    PlainRenderer(int w, int h)
        : width(w), height(h), back(static_cast<std::size_t>(w) * h, 0), window(back) {}

    void Fill(int y, int left, int right, std::uint32_t color) {
        for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
            back[static_cast<std::size_t>(y) * width + x] = color;
        }
    }

    void Frame(const std::vector<Body>& bodies, const ViewFrame& view) {
        for (std::uint32_t& pixel : back) {
            std::uint32_t faded = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                faded |= BlendChannel(0, (pixel >> shift) & 0xFFu, fadeBlend.SourceConstantAlpha)
                         << shift;
            }
            pixel = faded;
        }
        EllipseSpan spans[128];
        for (const Body& body : bodies) {
            const DiscPlacement disc = PlaceDisc(body, view, width, height);
            const int count = EllipseSpans(disc.screenX - disc.radius, disc.screenY - disc.radius,
                                           disc.screenX + disc.radius, disc.screenY + disc.radius,
                                           spans, 128);
            for (int i = 0; i < count; ++i) {
                const EllipseSpan& span = spans[i];
                if (span.y < 0 || span.y >= height) {
                    continue;
                }
                Fill(span.y, span.outerLeft, span.innerLeft, 0);
                Fill(span.y, span.innerLeft, span.innerRight, body.color);
                Fill(span.y, span.innerRight, span.outerRight, 0);
            }
        }
        window = back;
    }
};

// The first pixel where a context differs from the plain picture, or -1.
long FirstDifference(HDC dc, const std::vector<std::uint32_t>& expected, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) != expected[static_cast<std::size_t>(y) * width + x]) {
                return static_cast<long>(y) * width + x;
            }
        }
    }
    return -1;
}

struct IdentityCase {
    int width;
    int height;
    unsigned seed;
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " seed " << c.seed;
}

class FrameIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(FrameIdentity, EveryPixelOfBackBufferAndWindowMatchesThePlainRenderer) {
    const IdentityCase c = GetParam();
    HWND window = CreateQuietWindow(c.width, c.height);
    ASSERT_NE(window, nullptr) << "needs SDL_VIDEODRIVER=offscreen";
    std::srand(c.seed);
    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, c.width, c.height);
    PlainRenderer plain(c.width, c.height);

    int drawn = 0;
    int restarts = 0;
    for (int pass = 0; pass < 2500; ++pass) {
        if (RunFramePass(surfaces) == PassEnd::Restarted) {
            ++restarts;
            continue;
        }
        ++drawn;
        plain.Frame(g_bodies, ComputeViewFrame(g_bodies, c.width, c.height).view);
        const long back = FirstDifference(surfaces.backDC, plain.back, c.width, c.height);
        ASSERT_EQ(back, -1) << "back buffer differs after pass " << pass << " at ("
                            << back % c.width << ", " << back / c.width << ")";
        const long shown = FirstDifference(surfaces.windowDC, plain.window, c.width, c.height);
        ASSERT_EQ(shown, -1) << "window differs after pass " << pass << " at ("
                             << shown % c.width << ", " << shown / c.width << ")";
    }
    // The run must have had trails to fade and systems to replace.
    EXPECT_GT(drawn, 1000);
    EXPECT_GT(restarts, 0);
    DestroyWindow(window);
}

// Sizes that are not whole tiles, and seeds whose systems fly apart in the run.
INSTANTIATE_TEST_SUITE_P(SeededRuns, FrameIdentity,
                         testing::Values(IdentityCase{333, 211, 3}, IdentityCase{160, 120, 9},
                                         IdentityCase{517, 64, 5}));

}  // namespace
