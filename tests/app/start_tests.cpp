// The program's start where no display can be opened, or its surfaces cannot
// be made: one clear line and a failing exit, not an animation nobody can see
// or end, or a black screen. CTest runs these with
// SDL_VIDEODRIVER naming a video driver that does not exist, so our layer
// cannot open a display and the program's CreateWindowExW fails as it would
// on a machine whose display is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "harness/test_windows.h"
#include "platform/win32.h"

namespace {

// WinMain returns 1 with `line` on stderr, without running the frame loop.
void ExpectStartFails(const std::string& line) {
    testing::internal::CaptureStderr();
    const int result = WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(errors, line);
    EXPECT_TRUE(g_running) << "the frame loop never ran";
}

TEST(ProgramStart, WithoutItsWindowSaysSoAndFails) {
    // Were a window possible here, WinMain would open a full-screen one and
    // animate until Escape: the test would never end.
    ASSERT_EQ(CreateQuietWindow(8, 8), nullptr)
        << "a window could be made: run this with SDL_VIDEODRIVER set to a driver that does not "
           "exist";
    ExpectStartFails("Quorandel: Quorandel could not open its window.\n");
}

// Where the window opens but its drawing surfaces cannot be made (here the
// process has used up its GDI objects; a screen too large for the memory
// does the same), the program says so and fails rather than animate on a
// black screen. Runs with SDL_VIDEODRIVER=offscreen, so that the window
// opens.
TEST(ProgramSurfaces, ThatCannotBeMadeAreReportedAndFail) {
    std::vector<HBRUSH> held;
    for (HBRUSH brush = CreateSolidBrush(0); brush != nullptr; brush = CreateSolidBrush(0)) {
        held.push_back(brush);
    }
    ASSERT_FALSE(held.empty());
    ExpectStartFails("Quorandel: Quorandel could not make its drawing surfaces.\n");
    for (HBRUSH brush : held) {
        DeleteObject(brush);
    }
}

}  // namespace
