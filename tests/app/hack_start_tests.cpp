// The XScreenSaver hack's start where its window opens (started by hand, on
// SDL's offscreen driver here) but its drawing surfaces cannot be made: one
// line on stderr and status 1, not a black window. A quit message is queued
// first, so that a hack animating by mistake ends at its first frame.
#include <gtest/gtest.h>

#include <string>

#include "app/hack/hack_start.h"
#include "platform/win32.h"
#include "used_up_gdi.h"

namespace {

TEST(HackStart, WithoutItsDrawingSurfacesSaysSoInOneLineAndFails) {
    char name[] = "quorandel";
    char* argv[] = {name, nullptr};
    PostQuitMessage(0);
    const UsedUpGdiObjects usedUp;
    ASSERT_TRUE(usedUp.Held());

    testing::internal::CaptureStderr();
    const int status = RunHack(1, argv);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "quorandel: cannot make its drawing surfaces\n");
}

}  // namespace
