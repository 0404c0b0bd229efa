// After start-up the program allocates nothing: not per frame, not per restart.
// Every allocation of the process is counted (allocation_counting.h), the
// layer's and SDL's included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "allocation_counting.h"
#include "app/frame_loop.h"
#include "platform/win32.h"
#include "quiet_window.h"
#include "render/renderer.h"

namespace {

TEST(Allocation, NoneInThousandsOfFramesAndRestarts) {
    HWND window = CreateQuietWindow(640, 480);
    ASSERT_NE(window, nullptr) << "needs SDL_VIDEODRIVER=offscreen";
    ShowWindow(window, SW_SHOW);
    std::srand(2);
    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, 640, 480);
    // Start-up ends with the first presented frame.
    while (RunFramePass(surfaces) != PassEnd::Drawn) {
    }

    const long before = AllocationsSoFar();
    int drawn = 0;
    int restarts = 0;
    for (int pass = 0; pass < 20000; ++pass) {
        if (RunFramePass(surfaces) == PassEnd::Drawn) {
            ++drawn;
        } else {
            ++restarts;
        }
        // Input arrives now and then, as it does on a desktop.
        if (pass % 500 == 0) {
            PostMessageW(window, WM_KEYUP, 'A', 0);
        }
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0) << "over " << drawn << " frames and " << restarts
                                         << " restarts";
    EXPECT_GT(restarts, 3);
    // The counter works: it sees what it should.
    const long counted = AllocationsSoFar();
    int* volatile block = new int(1);
    delete block;
    EXPECT_GT(AllocationsSoFar(), counted);
}

}  // namespace
