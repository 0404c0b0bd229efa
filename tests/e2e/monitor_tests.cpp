// The hack on one monitor of several, as XScreenSaver runs it: one hack per
// monitor in a window of that monitor's size, and a preview pane on any of
// them. Each frames the scene for the monitor it is on, not the primary
// one: full screen where its window covers that monitor (the farthest disc
// out to half the monitor's height), that monitor's full-screen frame in
// miniature where it is smaller, following its window's resizes.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "hack_test.h"
#include "harness/monitor_layout.h"
#include "harness/rfb_client.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// A 1600 x 900 primary monitor and a smaller 1024 x 768 one beside it: a
// window framed for the primary shows its farthest disc 288 pixels out on
// the smaller one, not 384.
struct TwoMonitorsLayout {
    const char* name;
    WindowBox primary;
    WindowBox secondary;
};

void PrintTo(const TwoMonitorsLayout& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kDesktopWidth = 1600 + 1024;
constexpr int kDesktopHeight = 900;

class HackOnTwoMonitors : public HackTest, public testing::WithParamInterface<TwoMonitorsLayout> {
protected:
    void SetUp() override {
        ScreenOptions options;
        options.vncPixelFormat = "rgb888";
        ASSERT_TRUE(screen_.Start(kDesktopWidth, kDesktopHeight, logPrefix_ + "-xvnc", options))
            << screen_.Error();
        ASSERT_TRUE(viewer_.Connect(screen_.RfbSocket())) << viewer_.Error();
        ASSERT_TRUE(LayOutMonitors(screen_, viewer_, kDesktopWidth, kDesktopHeight,
                                   {GetParam().primary, GetParam().secondary}, 0));
    }

    // Another client's window at `box`, with the hack drawing in it.
    Window StartHackIn(const WindowBox& box) {
        Display* x = screen_.Connection();
        const Window host = MakeHostWindow(x, DefaultScreen(x), box, false);
        StartHack(screen_.Name(), {"--window-id", HexId(host)});
        EXPECT_TRUE(PollUntil(30s, [&] { return ChildBox(x, host).has_value(); }))
            << "no child window appeared in the host" << HackLog();
        return host;
    }

    // Resizes the host, keeping its top-left, and waits for the child to follow.
    void Resize(Window host, WindowBox& box, int width, int height) {
        Display* x = screen_.Connection();
        box.width = width;
        box.height = height;
        XResizeWindow(x, host, width, height);
        XSync(x, False);
        ASSERT_TRUE(PollUntil(10s,
                              [&] {
                                  const std::optional<WindowBox> now = ChildBox(x, host);
                                  return now && now->width == width && now->height == height;
                              }))
            << "the child did not follow the host to " << width << " x " << height << HackLog();
    }

    RfbClient viewer_;
};

TEST_P(HackOnTwoMonitors, FramesAWindowCoveringTheSmallerOneForItAndFollowsItsResizes) {
    Display* x = screen_.Connection();
    WindowBox box = GetParam().secondary;
    const Window host = StartHackIn(box);
    ASSERT_FALSE(HasFailure());
    const auto shoot = [&] { return TakeScreenshotOf(x, box); };
    // Full screen on its monitor: the farthest disc at half its height.
    ExpectFarthestDiscReaching(shoot, 384, logPrefix_ + "-covering.ppm", HackLog());

    // A preview of a taller shape than the monitor's: the monitor's frame in
    // miniature, scaled by 640 / 1024 (framed at its own size, 300 out).
    Resize(host, box, 640, 600);
    ExpectFarthestDiscReaching(shoot, 240, logPrefix_ + "-narrower.ppm", HackLog());

    // Its height alone changes: the frames follow it, framed on its middle.
    Resize(host, box, 640, 480);
    ExpectFarthestDiscReaching(shoot, 240, logPrefix_ + "-lower.ppm", HackLog());

    // And back over the whole monitor: full screen again.
    Resize(host, box, GetParam().secondary.width, GetParam().secondary.height);
    ExpectFarthestDiscReaching(shoot, 384, logPrefix_ + "-covering-again.ppm", HackLog());

    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, host).has_value(); });
}

// A pane on the smaller monitor shows that monitor's frame in miniature: by
// 640 / 1024, 240 out (the primary's frame would be 180 out).
TEST_P(HackOnTwoMonitors, ShowsAPaneOnTheSmallerOneAsAMiniatureOfItsFrame) {
    Display* x = screen_.Connection();
    const WindowBox& monitor = GetParam().secondary;
    const WindowBox box = {monitor.x + 100, monitor.y + 80, 640, 600};
    const Window host = StartHackIn(box);
    ASSERT_FALSE(HasFailure());
    ExpectFarthestDiscReaching([&] { return TakeScreenshotOf(x, box); }, 240,
                               logPrefix_ + "-pane.ppm", HackLog());
    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, host).has_value(); });
}

INSTANTIATE_TEST_SUITE_P(
    Native, HackOnTwoMonitors,
    testing::Values(
        TwoMonitorsLayout{"smaller_on_the_right", {0, 0, 1600, 900}, {1600, 0, 1024, 768}},
        TwoMonitorsLayout{"smaller_on_the_left", {1024, 0, 1600, 900}, {0, 0, 1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

// Screen 1 of a display of two X screens, smaller than screen 0: the hack on
// its root draws full-screen frames of screen 1, the farthest disc 300
// pixels out (framed for screen 0 and scaled down, 225).
TEST_F(HackTest, FramesTheRootOfTheSmallerSecondScreenForIt) {
    ASSERT_TRUE(screen_.Start(1280, 720, logPrefix_ + "-xvfb", {.secondScreen = {800, 600}}))
        << screen_.Error();
    Display* second = XOpenDisplay((screen_.Name() + ".1").c_str());
    ASSERT_NE(second, nullptr);
    StartHack(screen_.Name() + ".1", {"--root"});
    ExpectFarthestDiscReaching([&] { return TakeScreenshot(second); }, 300,
                               logPrefix_ + "-screen1.ppm", HackLog());
    ExpectSigtermEndsItCleanly(
        [&] { return ViewableChildrenOf(second, RootWindow(second, 1)).empty(); });
    XCloseDisplay(second);
}

}  // namespace
