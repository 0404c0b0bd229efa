// After start-up the program allocates nothing: not per frame, not per restart.
// Every allocation of the process is counted here, the layer's and SDL's
// included: operator new, and (outside AddressSanitizer, which owns malloc
// itself) the C allocator (harness/allocation_counter.h).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "app/frame_loop.h"
#include "harness/allocation_counter.h"
#include "harness/test_windows.h"
#include "platform/win32.h"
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

    const std::size_t before = AllocationCount();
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
    EXPECT_EQ(AllocationCount() - before, 0u)
        << "over " << drawn << " frames and " << restarts << " restarts";
    EXPECT_GT(restarts, 3);
    // The counter works: it sees what it should.
    const std::size_t counted = AllocationCount();
    int* volatile block = new int(1);
    delete block;
    EXPECT_GT(AllocationCount(), counted);
}

}  // namespace
