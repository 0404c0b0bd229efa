// The savers' frames where their drawing surfaces cannot be made: they end
// at once, saying so to the saver's start, rather than animate nothing in a
// black window until the host ends them. A quit message is queued first, so
// that frames run by mistake end at their first pass and the test with them.
#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "app/saver_frames.h"
#include "harness/test_windows.h"
#include "platform/win32.h"
#include "used_up_gdi.h"

namespace {

void TakeEverythingQueued() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
}

TEST(SaverSurfaces, ThatCannotBeMadeEndTheFramesBeforeAnyPass) {
    HWND window = CreateQuietWindow(64, 48);
    ASSERT_NE(window, nullptr);
    g_running = true;
    PostQuitMessage(0);
    bool ran = false;
    {
        const UsedUpGdiObjects usedUp;
        ASSERT_TRUE(usedUp.Held());
        ran = RunFramesFollowingSize(window, SaverSettings{});
    }

    EXPECT_FALSE(ran) << "the frames ran without their surfaces";
    EXPECT_TRUE(g_running) << "a frame pass ran";
    TakeEverythingQueued();
    g_running = true;
    DestroyWindow(window);
}

}  // namespace
