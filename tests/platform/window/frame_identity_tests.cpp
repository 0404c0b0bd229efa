// The layer keeps track of which parts of a surface hold colour and which
// changed since the last present, so that a frame costs what changes on the
// screen. These tests hold its pixels to those of doing everything plainly
// (plain_frames.h), on a window: what a present copies, the rows changed
// since the last one, is the window part's.
#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "harness/plain_frames.h"
#include "harness/test_windows.h"
#include "platform/win32.h"
#include "render/renderer.h"

namespace {

class FrameIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(FrameIdentity, EveryPixelOfBackBufferAndWindowMatchesThePlainRenderer) {
    const IdentityCase c = GetParam();
    HWND window = CreateQuietWindow(c.width, c.height);
    ASSERT_NE(window, nullptr) << "needs SDL_VIDEODRIVER=offscreen";
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, c.width, c.height);
    ExpectPlainFrames(c, surfaces, [](const RenderSurfaces& s) { return RunFramePass(s); });
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, FrameIdentity, testing::ValuesIn(kIdentityCases));

}  // namespace
