// The program's start when its window cannot be made: one clear line and a
// failing exit, not an animation nobody can see or end. The layer holds a
// fixed number of windows; filling them makes the program's CreateWindowExW
// fail as a failing display would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "platform/win32.h"
#include "quiet_window.h"

namespace {

TEST(ProgramStart, WithoutItsWindowSaysSoAndFails) {
    std::vector<HWND> fillers;
    for (HWND window; fillers.size() < 1000 && (window = CreateQuietWindow(8, 8)) != nullptr;) {
        fillers.push_back(window);
    }
    ASSERT_FALSE(fillers.empty()) << "needs SDL_VIDEODRIVER=offscreen";
    ASSERT_LT(fillers.size(), 1000u);

    testing::internal::CaptureStderr();
    const int result = WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(errors, "Quorandel: Quorandel could not open its window.\n");
    EXPECT_TRUE(g_running) << "the frame loop never ran";
    for (HWND window : fillers) {
        DestroyWindow(window);
    }
}

}  // namespace
