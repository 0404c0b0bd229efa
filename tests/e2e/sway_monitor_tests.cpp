// The hack started by hand on sway, on the smaller of two outputs, its
// window tiled over all of it (no borders): its frames are that output's
// full-screen ones, the farthest disc 384 pixels out (framed for the larger
// output, 288). A window on Wayland learns its output only once its surface
// entered it, after its size.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "harness/scene_checks.h"
#include "sway_test.h"

namespace {

using namespace std::chrono_literals;

TEST_F(OnSwayWithTwoOutputs, TheHackOnTheSmallerOutputIsFramedForIt) {
    ASSERT_TRUE(
        Run({SWAYMSG_PROGRAM, "output", "HEADLESS-1", "mode", "1600x900", "pos", "0", "0"}));
    ASSERT_TRUE(
        Run({SWAYMSG_PROGRAM, "output", "HEADLESS-2", "mode", "1024x768", "pos", "1600", "0"}));
    ASSERT_TRUE(Run({SWAYMSG_PROGRAM, "focus", "output", "HEADLESS-2"}));
    ASSERT_TRUE(Run({SWAYMSG_PROGRAM, "default_border", "none"}));
    // In place of the program's copy, of the same name, which this test
    // does not start.
    const std::string hack = user_.Copy(QUORANDEL_HACK);
    ASSERT_NE(hack, "") << user_.Error();
    ASSERT_TRUE(user_.Start(program_run_, {hack}, Environment(), logPrefix_ + "-hack"));
    ASSERT_TRUE(
        PollUntil(
            30s,
            [this] {
                return Run({SWAYMSG_PROGRAM, "[title=Quorandel] nop"}) || !program_run_.Running();
            }) &&
        program_run_.Running())
        << "the hack's window did not come\n"
        << program_run_.Errors();
    ExpectFarthestDiscReaching([this] { return ShotOf("HEADLESS-2"); }, 384,
                               logPrefix_ + "-smaller.ppm", "\n" + program_run_.Errors());
}

}  // namespace
