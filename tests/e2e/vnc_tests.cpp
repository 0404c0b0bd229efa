// The native program on VNC desktops (TigerVNC's Xvnc), as a viewer of
// them sees it: a desktop of two monitors whose primary one is anywhere in
// the X screen, and screens whose pixels keep blue in the low bits (BGR).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/monitor_layout.h"
#include "harness/rfb_client.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// Starts the native program on `screen` and waits for its window.
::testing::AssertionResult StartProgram(ChildProcess& program, VirtualScreen& screen,
                                        Window& window, const std::string& logPrefix) {
    if (!program.Start({QUORANDEL_NATIVE_PROGRAM},
                       EnvironmentWithoutDisplay({"DISPLAY=" + screen.Name()}),
                       logPrefix + "-program")) {
        return ::testing::AssertionFailure() << "could not start " QUORANDEL_NATIVE_PROGRAM;
    }
    const bool shown = PollUntil(60s, [&] {
        window = FindViewableWindow(screen.Connection(), "Quorandel").value_or(0);
        return window != 0 || program.WaitForEnd(0ms).has_value();
    });
    if (!shown || !program.Running()) {
        return ::testing::AssertionFailure()
               << "no window titled Quorandel appeared\nthe program's stderr:\n"
               << program.Errors();
    }
    return ::testing::AssertionSuccess();
}

// A desktop of two monitors side by side, made as a VNC viewer lays them
// out, with one of them (or none) the primary monitor.
struct TwoMonitorsCase {
    const char* name;
    int primary;  // 0 or 1, or -1 for none
};

void PrintTo(const TwoMonitorsCase& c, std::ostream* out) {
    *out << c.name;
}

class OnTwoMonitors : public testing::TestWithParam<TwoMonitorsCase> {};

TEST_P(OnTwoMonitors, FillsThePrimaryMonitorFramedOnItsMiddle) {
    const std::string prefix = LogPrefix();
    // A lower monitor on the left, so that a window placed by the wrong one
    // shows in the wrong size, and one reaching past its bottom is seen.
    const std::vector<WindowBox> monitors = {{0, 0, 1280, 720}, {1280, 0, 1024, 768}};
    VirtualScreen screen;
    ScreenOptions options;
    options.vncPixelFormat = "rgb888";
    ASSERT_TRUE(screen.Start(2304, 768, prefix + "-xvnc", options)) << screen.Error();
    RfbClient viewer;
    ASSERT_TRUE(viewer.Connect(screen.RfbSocket())) << viewer.Error();
    const int primary = GetParam().primary;
    ASSERT_TRUE(LayOutMonitors(screen, viewer, 2304, 768, monitors, primary));
    Display* x = screen.Connection();
    // Without a primary monitor, the first output stands for it.
    const WindowBox expected = monitors[primary >= 0 ? primary : 0];

    ChildProcess program;
    Window window = 0;
    ASSERT_TRUE(StartProgram(program, screen, window, prefix));

    const WindowBox box = BoxOf(x, window);
    EXPECT_EQ(box.x, expected.x);
    EXPECT_EQ(box.y, expected.y);
    EXPECT_EQ(box.width, expected.width);
    EXPECT_EQ(box.height, expected.height);
    ExpectDiscsWithTrailsFramedOnTheMiddle(
        [&] {
            const std::optional<Screenshot> desktop = viewer.Capture();
            Screenshot shot;
            if (!desktop) {
                ADD_FAILURE() << "the VNC viewer saw nothing: " << viewer.Error();
                return shot;
            }
            shot.bits = desktop->bits;
            shot.width = expected.width;
            shot.height = expected.height;
            for (int row = 0; row < expected.height; ++row) {
                const auto from = desktop->pixels.begin() +
                                  static_cast<std::ptrdiff_t>(expected.y + row) * desktop->width +
                                  expected.x;
                shot.pixels.insert(shot.pixels.end(), from, from + expected.width);
            }
            return shot;
        },
        prefix + "-last.ppm");
}

INSTANTIATE_TEST_SUITE_P(Native, OnTwoMonitors,
                         testing::Values(TwoMonitorsCase{"primary_right", 1},
                                         TwoMonitorsCase{"primary_left", 0},
                                         TwoMonitorsCase{"no_primary", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A VNC desktop in each pixel format a viewer may meet, blue in the low
// bits or the high ones: the discs in their own colours, with their trails,
// framed on the middle, as the viewer sees them (what the server sends, not
// what reads back through the window's own visual, which would hide a swap).
struct PixelFormatCase {
    const char* format;
    int depth;
};

void PrintTo(const PixelFormatCase& c, std::ostream* out) {
    *out << c.format;
}

class OnAVncDesktop : public testing::TestWithParam<PixelFormatCase> {};

TEST_P(OnAVncDesktop, ShowsTheDiscsInTheirColoursWithFadingTrails) {
    const std::string prefix = LogPrefix();
    VirtualScreen screen;
    ScreenOptions options;
    options.vncPixelFormat = GetParam().format;
    options.depth = GetParam().depth;
    ASSERT_TRUE(screen.Start(1024, 768, prefix + "-xvnc", options)) << screen.Error();
    RfbClient viewer;
    ASSERT_TRUE(viewer.Connect(screen.RfbSocket())) << viewer.Error();
    ChildProcess program;
    Window window = 0;
    ASSERT_TRUE(StartProgram(program, screen, window, prefix));

    ExpectDiscsWithTrailsFramedOnTheMiddle(
        [&] {
            std::optional<Screenshot> shot = viewer.Capture();
            if (!shot) {
                ADD_FAILURE() << "the VNC viewer saw nothing: " << viewer.Error();
            }
            return shot.value_or(Screenshot{});
        },
        prefix + "-last.ppm");
}

INSTANTIATE_TEST_SUITE_P(Native, OnAVncDesktop,
                         testing::Values(PixelFormatCase{"rgb888", 24},
                                         PixelFormatCase{"bgr888", 24},
                                         PixelFormatCase{"rgb565", 16},
                                         PixelFormatCase{"bgr565", 16}),
                         [](const auto& info) { return std::string(info.param.format); });

// The screen made larger while the program runs (as a VNC viewer's window
// is, or RandR to a new mode), and its window stretched over the new screen
// as a window manager does: the program keeps the size it read at its start,
// its picture the old top-left area, and all beyond it is black, never the
// white of an X window's background or whatever memory held. The parameter:
// the server's pixel format.
class OnAScreenMadeLarger : public testing::TestWithParam<const char*> {};

TEST_P(OnAScreenMadeLarger, ShowsBlackBeyondItsPicture) {
    const std::string prefix = LogPrefix();
    constexpr WindowBox kBefore = {0, 0, 800, 600};
    constexpr WindowBox kAfter = {0, 0, 1024, 768};
    VirtualScreen screen;
    ScreenOptions options;
    options.vncPixelFormat = GetParam();
    options.depth = options.vncPixelFormat == "bgr565" ? 16 : 24;
    ASSERT_TRUE(screen.Start(kBefore.width, kBefore.height, prefix + "-xvnc", options))
        << screen.Error();
    RfbClient viewer;
    ASSERT_TRUE(viewer.Connect(screen.RfbSocket())) << viewer.Error();
    // A white desktop, which a window showing its background or nothing
    // at all lets through.
    Display* x = screen.Connection();
    XSetWindowBackground(x, screen.Root(), WhitePixel(x, DefaultScreen(x)));
    XClearWindow(x, screen.Root());
    ChildProcess program;
    Window window = 0;
    ASSERT_TRUE(StartProgram(program, screen, window, prefix));
    ASSERT_TRUE(PollUntil(30s,
                          [&] {
                              const std::optional<Screenshot> shot = viewer.Capture();
                              return shot && FindDisc(*shot, kBodyColours[0]).count > 0;
                          }))
        << "no disc was drawn\n"
        << program.Errors();

    ASSERT_TRUE(viewer.SetDesktopLayout(kAfter.width, kAfter.height, {kAfter})) << viewer.Error();
    XMoveResizeWindow(x, window, 0, 0, kAfter.width, kAfter.height);
    XSync(x, False);

    // Frames go on in the old area; what lies beyond it is black from the
    // moment the window covers it (its background is black), every look.
    ExpectBlackBeyondThePicture(
        [&] {
            std::optional<Screenshot> shot = viewer.Capture();
            if (!shot) {
                ADD_FAILURE() << "the VNC viewer saw nothing: " << viewer.Error();
            }
            return shot.value_or(Screenshot{});
        },
        3s, kAfter.width, kAfter.height, kBefore.width, kBefore.height, prefix + "-stray.ppm");
    EXPECT_TRUE(program.Running()) << program.Errors();
}

INSTANTIATE_TEST_SUITE_P(Native, OnAScreenMadeLarger, testing::Values("rgb888", "bgr565"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
