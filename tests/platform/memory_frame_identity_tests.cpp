// The program's frames drawn on memory contexts alone, the screen's copy
// included, held to the plain way of drawing them (plain_frames.h): the
// fade that skips black rows, the discs and the copies of the GDI room,
// without any window or display library.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/frame_pass.h"
#include "app/view_framing.h"
#include "plain_frames.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "support/test_surface.h"

namespace {

class MemoryFrameIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(MemoryFrameIdentity, EveryPixelOfBackBufferAndCopyMatchesThePlainRenderer) {
    const IdentityCase c = GetParam();
    // Surfaces made the program's way, compatible with the screen's context,
    // and copied at the end of each frame to a memory context in the
    // window's place.
    RenderSurfaces surfaces = CreateRenderSurfaces(nullptr, c.width, c.height);
    ASSERT_NE(surfaces.backBitmap, nullptr);
    ASSERT_NE(surfaces.fadeBitmap, nullptr);
    const MemorySurface shown(c.width, c.height);
    surfaces.windowDC = shown.dc();
    std::srand(c.seed);
    ResetBodies();
    PlainRenderer plain(c.width, c.height);

    int drawn = 0;
    int restarts = 0;
    for (int pass = 0; pass < kIdentityPasses; ++pass) {
        if (StepAndDraw(surfaces) == PassEnd::Restarted) {
            ++restarts;
            continue;
        }
        ++drawn;
        plain.Frame(g_bodies, ComputeViewFrame(g_bodies, c.width, c.height).view);
        const long back = FirstDifference(surfaces.backDC, plain.back, c.width, c.height);
        ASSERT_EQ(back, -1) << "back buffer differs after pass " << pass << " at ("
                            << back % c.width << ", " << back / c.width << ")";
        const long copy = FirstDifference(shown.dc(), plain.window, c.width, c.height);
        ASSERT_EQ(copy, -1) << "the copy differs after pass " << pass << " at ("
                            << copy % c.width << ", " << copy / c.width << ")";
    }
    EXPECT_GT(drawn, kIdentityMinDrawn);
    EXPECT_GT(restarts, 0);
    ReleaseRenderSurfaces(surfaces);
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, MemoryFrameIdentity, testing::ValuesIn(kIdentityCases));

}  // namespace
