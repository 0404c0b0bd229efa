// The program's start where no display can be opened: one clear line and a
// failing exit, not an animation nobody can see or end. CTest runs these with
// SDL_VIDEODRIVER naming a video driver that does not exist, so our layer
// cannot open a display and the program's CreateWindowExW fails as it would
// on a machine whose display is gone.
#include <gtest/gtest.h>

#include <string>

#include "app/frame_loop.h"
#include "platform/win32.h"
#include "support/test_windows.h"

namespace {

TEST(ProgramStart, WithoutItsWindowSaysSoAndFails) {
    // Were a window possible here, WinMain would open a full-screen one and
    // animate until Escape: the test would never end.
    ASSERT_EQ(CreateQuietWindow(8, 8), nullptr)
        << "a window could be made: run this with SDL_VIDEODRIVER set to a driver that does not "
           "exist";

    testing::internal::CaptureStderr();
    const int result = WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(errors, "Quorandel: Quorandel could not open its window.\n");
    EXPECT_TRUE(g_running) << "the frame loop never ran";
}

}  // namespace
