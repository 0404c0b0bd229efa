// quorandel.scr /s under Wine on a desktop of two monitors (TigerVNC's
// Xvnc, which Wine sees as two through 32-bit XRandR): its one window
// covers both, the scene plays on the primary monitor framed for it, and the
// other monitor stays black, wherever that one lies: right of the primary,
// or left of it or above it, where the virtual screen's corner is left of or
// above the primary's top-left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/monitor_layout.h"
#include "harness/rfb_client.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "wine_programs.h"

namespace {

using namespace std::chrono_literals;

struct ScrLayout {
    const char* name;
    int width;  // the desktop's
    int height;
    WindowBox primary;
    WindowBox other;
};

void PrintTo(const ScrLayout& c, std::ostream* out) {
    *out << c.name;
}

class ScrUnderWineOnTwoMonitors : public testing::TestWithParam<ScrLayout> {
protected:
    // A Wine session keeps the monitors it found as it started: the saver
    // starts in a session of its own, once any earlier test's has ended, and
    // its session ends with the test, before the next one's starts on
    // another screen.
    void SetUp() override { WaitForTheWineSessionToEnd(); }
    void TearDown() override {
        saver_.Kill();
        WaitForTheWineSessionToEnd();
    }

    void WaitForTheWineSessionToEnd() {
        ChildProcess wineserver;
        if (wineserver.Start({QUORANDEL_WINESERVER, "-w"},
                             EnvironmentWithoutDisplay({"WINEPREFIX=" + WinePrefix()}),
                             logPrefix_ + "-wineserver")) {
            wineserver.WaitForEnd(30s);
        }
    }

    std::string SaverLog() const { return "\nthe saver's stderr:\n" + saver_.Errors(); }

    std::string logPrefix_ = LogPrefix();
    VirtualScreen screen_;
    RfbClient viewer_;
    ChildProcess saver_;
};

TEST_P(ScrUnderWineOnTwoMonitors, PlaysOnThePrimaryMonitorAndLeavesTheOtherBlack) {
    const ScrLayout& layout = GetParam();
    ScreenOptions options;
    options.vncPixelFormat = "rgb888";
    ASSERT_TRUE(screen_.Start(layout.width, layout.height, logPrefix_ + "-xvnc", options))
        << screen_.Error();
    ASSERT_TRUE(viewer_.Connect(screen_.RfbSocket())) << viewer_.Error();
    ASSERT_TRUE(LayOutMonitors(screen_, viewer_, layout.width, layout.height,
                               {layout.primary, layout.other}, 0));
    Display* x = screen_.Connection();
    const std::string scr = Win32Scr();
    ASSERT_EQ(access(scr.c_str(), R_OK), 0)
        << "the Windows saver is not at " << scr << ": build it first (make build-win32)";
    // The pointer rests on the primary monitor, as on an idle desktop.
    MovePointerTo(x, layout.primary.x + layout.primary.width / 2,
                  layout.primary.y + layout.primary.height / 2);
    ASSERT_TRUE(saver_.Start(
        {QUORANDEL_WINE, scr, "/s"},
        EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name(), "WINEPREFIX=" + WinePrefix(),
                                   "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="}),
        logPrefix_ + "-saver"));
    Window window = 0;
    ASSERT_TRUE(PollUntil(60s,
                          [&] {
                              window = FindViewableWindow(x, "Quorandel").value_or(0);
                              return window != 0 || !saver_.Running();
                          }) &&
                window != 0)
        << "no window titled Quorandel appeared" << SaverLog();

    // One window over the whole desktop.
    WindowBox box{};
    ASSERT_TRUE(PollUntil(10s,
                          [&] {
                              box = BoxOf(x, window);
                              return box.x == 0 && box.y == 0 && box.width == layout.width &&
                                     box.height == layout.height;
                          }))
        << "the window does not cover both monitors: " << box.width << " x " << box.height
        << " at (" << box.x << ", " << box.y << ")" << SaverLog();
    ASSERT_TRUE(PollUntil(30s, [&] { return ShowsAnyDisc(TakeScreenshot(x)); }))
        << "no disc was drawn" << SaverLog();
    // Full screen on the primary monitor: the farthest disc at half its height.
    ExpectFarthestDiscReaching([&] { return TakeScreenshotOf(x, layout.primary); },
                               layout.primary.height / 2.0, logPrefix_ + "-primary.ppm",
                               SaverLog());
    ExpectBlackBeyondThePicture([&] { return TakeScreenshotOf(x, layout.other); }, 3s,
                                layout.other.width, layout.other.height, 0, 0,
                                logPrefix_ + "-other.ppm");
    EXPECT_TRUE(saver_.Running()) << SaverLog();
}

// A 1600 x 900 primary monitor and a 1024 x 768 one: right of it, left of
// it, above it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ScrUnderWineOnTwoMonitors,
    testing::Values(
        ScrLayout{"other_on_the_right", 2624, 900, {0, 0, 1600, 900}, {1600, 0, 1024, 768}},
        ScrLayout{"other_on_the_left", 2624, 900, {1024, 0, 1600, 900}, {0, 0, 1024, 768}},
        ScrLayout{"other_above", 1600, 1668, {0, 768, 1600, 900}, {0, 0, 1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
