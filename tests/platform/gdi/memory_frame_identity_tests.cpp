// The program's frames drawn on memory contexts alone, the screen's copy
// included, held to the plain way of drawing them (plain_frames.h): the
// fade that skips black rows, the discs and the copies of the GDI part,
// without any window or display library.
#include <gtest/gtest.h>

#include "app/frame_pass.h"
#include "harness/plain_frames.h"
#include "harness/test_surface.h"
#include "platform/win32.h"
#include "render/renderer.h"

namespace {

class MemoryFrameIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(MemoryFrameIdentity, EveryPixelOfBackBufferAndCopyMatchesThePlainRenderer) {
    const IdentityCase c = GetParam();
    // Surfaces made the program's way, compatible with the screen's context,
    // and copied at the end of each frame to a memory context in the
    // window's place.
    RenderSurfaces surfaces = CreateRenderSurfaces(nullptr, c.width, c.height);
    ASSERT_TRUE(RenderSurfacesMade(surfaces));
    const MemorySurface shown(c.width, c.height);
    surfaces.windowDC = shown.dc();
    ExpectPlainFrames(c, surfaces, [](const RenderSurfaces& s) { return StepAndDraw(s); });
    ReleaseRenderSurfaces(surfaces);
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, MemoryFrameIdentity, testing::ValuesIn(kIdentityCases));

}  // namespace
