// The layer keeps track of which parts of a surface hold colour and which
// changed since the last present, so that a frame costs what changes on the
// screen. These tests hold its pixels to those of doing everything plainly
// (plain_frames.h), on a window: what a present copies, the rows changed
// since the last one, is the window room's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/frame_loop.h"
#include "app/view_framing.h"
#include "plain_frames.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "support/test_windows.h"

namespace {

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
    for (int pass = 0; pass < kIdentityPasses; ++pass) {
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
    EXPECT_GT(drawn, kIdentityMinDrawn);
    EXPECT_GT(restarts, 0);
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, FrameIdentity, testing::ValuesIn(kIdentityCases));

}  // namespace
