// The XScreenSaver hack as the daemon, its settings' preview and a second X
// screen meet it: the real xscreensaver daemon blanking a virtual screen with
// it, a window of another client with it inside, and screen 1 of a display
// with two.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hack_test.h"
#include "harness/child_process.h"
#include "harness/figures.h"
#include "harness/frame_analysis.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

// Whether this client can take the keyboard and the pointer, as the daemon
// does: it cannot while another client holds either.
bool CanGrabKeyboardAndPointer(Display* display, Window root) {
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return keyboard && pointer;
}

// The settings' preview: a small window of another client, which the hack
// fills, refills at its new size when resized, and leaves on SIGTERM. On the
// screens of every way our pixels reach one, each of which must follow the
// window to its new size: 24 bits (straight), 16 (converted on the way) and
// 30 (our own X image, shared or sent with the requests).
struct PreviewCase {
    const char* name;
    int depth;
    bool sharedMemory;
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

class HackPreview : public HackTest, public testing::WithParamInterface<PreviewCase> {};

TEST_P(HackPreview, FillsAnotherClientsWindowAndFollowsItsSize) {
    ScreenOptions options;
    options.depth = GetParam().depth;
    options.sharedMemory = GetParam().sharedMemory;
    ASSERT_TRUE(screen_.Start(1024, 768, logPrefix_ + "-xvfb", options)) << screen_.Error();
    Display* x = screen_.Connection();
    WindowBox box = {100, 80, 400, 300};
    const Window host = MakeHostWindow(x, DefaultScreen(x), box, false);
    StartHack(screen_.Name(), {"--window-id", HexId(host)});

    ASSERT_TRUE(PollUntil(30s, [&] { return ChildBox(x, host).has_value(); }))
        << "no child window appeared in the host" << HackLog();
    const WindowBox child = *ChildBox(x, host);
    EXPECT_EQ(child.x, 0);
    EXPECT_EQ(child.y, 0);
    EXPECT_EQ(child.width, box.width);
    EXPECT_EQ(child.height, box.height);
    ExpectDiscsWithTrailsFramedOnTheMiddle([&] { return TakeScreenshotOf(x, box); },
                                           logPrefix_ + "-first.ppm");
    // A hack maps no window of its own over the saver's and grabs nothing.
    EXPECT_EQ(ViewableChildrenOf(x, screen_.Root()).size(), 1u)
        << "only the host is mapped" << HackLog();
    EXPECT_TRUE(CanGrabKeyboardAndPointer(x, screen_.Root())) << HackLog();

    box = {60, 40, 720, 540};
    XMoveResizeWindow(x, host, box.x, box.y, box.width, box.height);
    XSync(x, False);
    EXPECT_TRUE(PollUntil(10s,
                          [&] {
                              const std::optional<WindowBox> now = ChildBox(x, host);
                              return now && now->width == box.width && now->height == box.height;
                          }))
        << "the child did not follow the host to its new size" << HackLog();
    ExpectDiscsWithTrailsFramedOnTheMiddle([&] { return TakeScreenshotOf(x, box); },
                                           logPrefix_ + "-resized.ppm");

    // Its image is shared with the server where the server can share one.
    EXPECT_EQ(SharedSegmentsMadeBy(hack_.Pid()) > 0, GetParam().sharedMemory) << HackLog();

    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, host).has_value(); });
}

INSTANTIATE_TEST_SUITE_P(Native, HackPreview,
                         testing::Values(PreviewCase{"depth_24", 24, true},
                                         PreviewCase{"depth_16", 16, true},
                                         PreviewCase{"depth_30", 30, true},
                                         PreviewCase{"depth_30_unshared", 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings as xscreensaver-settings passes them to its preview: the hack
// takes them all and draws on, the discs with their trails framed as ever,
// and the frame rate in white in the top left corner, where the discs' colours
// never are white.
TEST_F(HackTest, TakesItsSettingsAndShowsTheFrameRateInTheCorner) {
    ASSERT_TRUE(screen_.Start(1024, 768, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    const WindowBox box = {100, 80, 400, 300};
    const Window host = MakeHostWindow(x, DefaultScreen(x), box, false);
    StartHack(screen_.Name(), {"--window-id", HexId(host), "--delay", "20000", "-trail", "4",
                               "--size", "300", "--fps"});
    ASSERT_TRUE(PollUntil(30s, [&] { return ChildBox(x, host).has_value(); })) << HackLog();
    ExpectDiscsWithTrailsFramedOnTheMiddle([&] { return TakeScreenshotOf(x, box); },
                                           logPrefix_ + "-settings.ppm");
    ExpectFrameRateShown(
        [&] {
            return TakeScreenshotOf(x, {box.x, box.y, 160, 40});
        },
        10s, 40, logPrefix_ + "-corner.ppm", HackLog());
    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, host).has_value(); });
}

// In a settings dialog's preview the hack shows its full-screen frame in
// miniature, on a 1920 x 1080 screen: the pane shows the scene, all three
// bodies in one look. (How often a preview's frames show the bodies is the preview pass's
// own test, tests/app/preview_pass_tests.cpp.) The panes: Windows' preview
// monitor, and xscreensaver-settings' pane.
struct PreviewPane {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PreviewPane& c, std::ostream* out) {
    *out << c.name;
}

class HackInAPreviewPane : public HackTest, public testing::WithParamInterface<PreviewPane> {};

TEST_P(HackInAPreviewPane, ShowsTheScene) {
    const PreviewPane& pane = GetParam();
    ASSERT_TRUE(screen_.Start(1920, 1080, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    const WindowBox box = {200, 100, pane.width, pane.height};
    const Window host = MakeHostWindow(x, DefaultScreen(x), box, false);
    StartHack(screen_.Name(), {"--window-id", HexId(host)});
    ASSERT_TRUE(PollUntil(30s,
                          [&] {
                              const Screenshot shot = TakeScreenshotOf(x, box);
                              return std::all_of(std::begin(kBodyColours), std::end(kBodyColours),
                                                 [&](const Rgb& colour) {
                                                     return FindDisc(shot, colour).count > 0;
                                                 });
                          }))
        << "the pane never showed all three bodies at once" << HackLog();
    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, host).has_value(); });
}

INSTANTIATE_TEST_SUITE_P(Panes, HackInAPreviewPane,
                         testing::Values(PreviewPane{"windows_preview_size", 152, 112},
                                         PreviewPane{"settings_pane", 400, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// Screen 1 of a display with two, DISPLAY=:N.1: on XScreenSaver's window
// there (even where the window says it is full screen), and on screen 1's
// root without one, the hack draws at screen 1's size.
struct ScreenOneCase {
    const char* name;
    bool saverWindow;  // a window named by $XSCREENSAVER_WINDOW, or the root
};

void PrintTo(const ScreenOneCase& c, std::ostream* out) {
    *out << c.name;
}

class HackOnScreenOne : public HackTest, public testing::WithParamInterface<ScreenOneCase> {};

TEST_P(HackOnScreenOne, FillsItAtItsSize) {
    ASSERT_TRUE(screen_.Start(1024, 768, logPrefix_ + "-xvfb", {.secondScreen = {640, 480}}))
        << screen_.Error();
    Display* second = XOpenDisplay((screen_.Name() + ".1").c_str());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(DefaultScreen(second), 1);
    std::vector<std::string> variables;
    Window host = 0;
    if (GetParam().saverWindow) {
        host = MakeHostWindow(second, 1, {0, 0, 640, 480}, true);
        variables.push_back("XSCREENSAVER_WINDOW=" + HexId(host));
    }
    StartHack(screen_.Name() + ".1", {"--root"}, variables);

    ExpectDiscsWithTrailsFramedOnTheMiddle([&] { return TakeScreenshot(second); },
                                           logPrefix_ + "-screen1.ppm");
    if (host != 0) {
        const std::optional<WindowBox> child = ChildBox(second, host);
        ASSERT_TRUE(child.has_value()) << HackLog();
        EXPECT_EQ(child->width, 640);
        EXPECT_EQ(child->height, 480);
    }

    ExpectSigtermEndsItCleanly([&] {
        return host != 0 ? !ChildBox(second, host).has_value()
                         : ViewableChildrenOf(second, RootWindow(second, 1)).empty();
    });
    XCloseDisplay(second);
}

INSTANTIATE_TEST_SUITE_P(Targets, HackOnScreenOne,
                         testing::Values(ScreenOneCase{"saver_window", true},
                                         ScreenOneCase{"root_window", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window it draws in goes away (its owner destroyed it, as the preview
// pane is when the settings close): the hack ends, with 0, rather than
// drawing on into nothing.
TEST_F(HackTest, EndsWithZeroWhenItsWindowIsDestroyed) {
    ASSERT_TRUE(screen_.Start(800, 600, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    const WindowBox box = {0, 0, 320, 240};
    const Window host = MakeHostWindow(x, DefaultScreen(x), box, false);
    StartHack(screen_.Name(), {"--window-id", HexId(host)});
    // Frames going into the child.
    ASSERT_TRUE(PollUntil(30s, [&] { return ShowsAnyDisc(TakeScreenshotOf(x, box)); }))
        << "no disc was drawn" << HackLog();

    XDestroyWindow(x, host);
    XSync(x, False);
    const std::optional<ProcessEnd> end = hack_.WaitForEnd(2s);

    ASSERT_TRUE(end.has_value()) << "still running 2 s after its window was destroyed" << HackLog();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << HackLog();
}

// The host may go at any moment, taking the hack's window with it: while the
// hack starts, while it draws, as it ends on SIGTERM. The X errors that
// follow are expected: nothing on stderr, status 0, or the end by SIGTERM
// where that came first; only a host gone before the hack looked at it gets
// its one line and status 1.
enum class HostGoes { SoonAfterStart, WhileItDraws, RightAfterSigterm };

struct HostEndCase {
    const char* name;
    HostGoes when;
};

void PrintTo(const HostEndCase& c, std::ostream* out) {
    *out << c.name;
}

class HackHostGoes : public HackTest, public testing::WithParamInterface<HostEndCase> {};

TEST_P(HackHostGoes, EndsQuietly) {
    ASSERT_TRUE(screen_.Start(640, 480, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    std::random_device entropy;
    const unsigned seed = entropy();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> milliseconds(0, 100);
    constexpr int kRuns = 100;
    int lookedTooLate = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Window host = MakeHostWindow(x, DefaultScreen(x), {0, 0, 320, 240}, false);
        ChildProcess hack;
        ASSERT_TRUE(hack.Start(
            {kHack, "--window-id", HexId(host)},
            EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name()}, {"XSCREENSAVER_WINDOW"}),
            logPrefix_ + "-hack"));
        const int wait = milliseconds(random);
        if (GetParam().when != HostGoes::SoonAfterStart) {
            ASSERT_TRUE(PollUntil(30s, [&] { return ChildBox(x, host).has_value(); }))
                << "run " << run << ": no child appeared\n"
                << hack.Errors();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        if (GetParam().when == HostGoes::RightAfterSigterm) {
            hack.Terminate();
        }
        XDestroyWindow(x, host);
        XSync(x, False);
        const std::optional<ProcessEnd> end = hack.WaitForEnd(10s);
        ASSERT_TRUE(end.has_value()) << "run " << run << ": still running 10 s after its host went";
        const std::string errors = hack.Errors();
        const std::string context =
            "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ", host gone after " +
            std::to_string(wait) + " ms): " + Describe(*end) + "\nthe hack's stderr:\n" + errors;
        if (GetParam().when == HostGoes::RightAfterSigterm) {
            ASSERT_TRUE(!end->exited && end->code == SIGTERM) << context;
            ASSERT_EQ(errors, "") << context;
            continue;
        }
        ASSERT_TRUE(end->exited) << context;
        if (end->code == 1 && GetParam().when == HostGoes::SoonAfterStart) {
            // Gone before the hack looked at it: the one line that says so.
            ++lookedTooLate;
            ASSERT_EQ(errors.find('\n'), errors.size() - 1) << context;
            ASSERT_NE(errors.find("is not a window"), std::string::npos) << context;
            continue;
        }
        ASSERT_EQ(end->code, 0) << context;
        ASSERT_EQ(errors, "") << context;
    }
    RecordFigure("runs", kRuns);
    RecordFigure("runs_whose_host_went_before_the_hack_looked", lookedTooLate);
}

INSTANTIATE_TEST_SUITE_P(Moments, HackHostGoes,
                         testing::Values(HostEndCase{"soon_after_start", HostGoes::SoonAfterStart},
                                         HostEndCase{"while_it_draws", HostGoes::WhileItDraws},
                                         HostEndCase{"right_after_sigterm",
                                                     HostGoes::RightAfterSigterm}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hack lets the screen blank while it runs: SDL by default keeps the X
// server's screen saver off (and XScreenSaver's helpers answer such an
// inhibition by un-blanking).
TEST_F(HackTest, LetsTheScreenBlankWhileItRuns) {
    ASSERT_TRUE(screen_.Start(640, 480, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    int eventBase = 0;
    int errorBase = 0;
    ASSERT_TRUE(XScreenSaverQueryExtension(x, &eventBase, &errorBase));
    const Window host = MakeHostWindow(x, DefaultScreen(x), {0, 0, 320, 240}, false);
    StartHack(screen_.Name(), {"--window-id", HexId(host)});
    ASSERT_TRUE(PollUntil(30s, [&] { return ChildBox(x, host).has_value(); })) << HackLog();

    // The server blanks after a second without input, unless someone keeps it from it.
    XSetScreenSaver(x, 1, 0, DontPreferBlanking, AllowExposures);
    XResetScreenSaver(x);
    XSync(x, False);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    EXPECT_TRUE(PollUntil(10s,
                          [&] {
                              XScreenSaverQueryInfo(x, screen_.Root(), info);
                              return info->state == ScreenSaverOn;
                          }))
        << "the screen did not blank while the hack ran" << HackLog();
    XFree(info);

    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, host).has_value(); });
}

// Started by hand, with no window named: an ordinary window of its own, not
// over the whole screen, which a close request or Escape ends with 0, as the
// program's does.
struct ByHandEnd {
    const char* name;
    bool escape;  // Escape pressed in the window; otherwise a close request
};

void PrintTo(const ByHandEnd& c, std::ostream* out) {
    *out << c.name;
}

class HackByHand : public HackTest, public testing::WithParamInterface<ByHandEnd> {};

TEST_P(HackByHand, OpensAnOrdinaryWindowThatTheUserEnds) {
    ASSERT_TRUE(screen_.Start(1024, 768, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    StartHack(screen_.Name(), {});
    Window window = 0;
    ASSERT_TRUE(PollUntil(30s,
                          [&] {
                              window = FindViewableWindow(x, "Quorandel").value_or(0);
                              return window != 0 || !hack_.Running();
                          }) &&
                window != 0)
        << "no window titled Quorandel appeared" << HackLog();
    const WindowBox box = BoxOf(x, window);
    EXPECT_LT(box.width, screen_.Width());
    EXPECT_LT(box.height, screen_.Height());
    ExpectDiscsWithTrailsFramedOnTheMiddle([&] { return TakeScreenshotOf(x, BoxOf(x, window)); },
                                           logPrefix_ + "-own.ppm");

    if (GetParam().escape) {
        GiveFocus(x, window);
        PressEscape(x);
    } else {
        RequestClose(x, window);
    }
    const std::optional<ProcessEnd> end = hack_.WaitForEnd(10s);

    ASSERT_TRUE(end.has_value()) << "still running 10 s after " << GetParam().name << HackLog();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << HackLog();
}

INSTANTIATE_TEST_SUITE_P(Ends, HackByHand,
                         testing::Values(ByHandEnd{"close_request", false},
                                         ByHandEnd{"escape", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the disc of each colour in `behind` lies on that colour's disc or
// trail in `ahead`: two runs of one system, the one a few frames behind the
// other, framed alike in windows of one size.
bool DiscsOnTheTrailsOf(const Screenshot& behind, const Screenshot& ahead) {
    for (const Rgb& colour : kBodyColours) {
        const DiscSighting disc = FindDisc(behind, colour);
        const int x = static_cast<int>(disc.CenterX());
        const int y = static_cast<int>(disc.CenterY());
        bool onPath = false;
        for (int dy = -2; dy <= 2 && !onPath; ++dy) {
            for (int dx = -2; dx <= 2 && !onPath; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px < 0 || py < 0 || px >= ahead.width || py >= ahead.height) {
                    continue;
                }
                const std::uint32_t p =
                    ahead.pixels[static_cast<std::size_t>(py) * ahead.width + px];
                const Rgb at = ahead.At(px, py);
                const Rgb itself = ahead.Shown(colour);
                onPath = IsDimmed(ahead, colour, p) ||
                         (at.r == itself.r && at.g == itself.g && at.b == itself.b);
            }
        }
        if (!onPath) {
            return false;
        }
    }
    return true;
}

// A daemon starts one hack per monitor at once: each shows a system of its
// own, not one system twice.
TEST_F(HackTest, TwoStartedTogetherShowSystemsOfTheirOwn) {
    constexpr int kSide = 480;
    constexpr int kGap = 10;
    ASSERT_TRUE(screen_.Start(2 * kSide + kGap, kSide, logPrefix_ + "-xvfb")) << screen_.Error();
    Display* x = screen_.Connection();
    const Window left = MakeHostWindow(x, DefaultScreen(x), {0, 0, kSide, kSide}, false);
    const Window right =
        MakeHostWindow(x, DefaultScreen(x), {kSide + kGap, 0, kSide, kSide}, false);
    ChildProcess second;
    StartHack(screen_.Name(), {"--window-id", HexId(left)});
    ASSERT_TRUE(second.Start(
        {kHack, "--window-id", HexId(right)},
        EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name()}, {"XSCREENSAVER_WINDOW"}),
        logPrefix_ + "-second-hack"));
    ASSERT_TRUE(PollUntil(30s, [&] {
        return ChildBox(x, left).has_value() && ChildBox(x, right).has_value();
    })) << HackLog();

    // Both halves in one shot, so that both show the same moment.
    int compared = 0;
    int alike = 0;
    Screenshot shot;
    PollUntil(30s, [&] {
        shot = TakeScreenshotOf(x, {0, 0, 2 * kSide + kGap, kSide});
        const Screenshot a = CropOf(shot, 0, 0, kSide, kSide);
        const Screenshot b = CropOf(shot, kSide + kGap, 0, kSide, kSide);
        bool allShown = true;
        for (const Rgb& colour : kBodyColours) {
            allShown = allShown && FindDisc(a, colour).Whole(a) && FindDisc(b, colour).Whole(b);
        }
        if (allShown) {
            ++compared;
            alike += DiscsOnTheTrailsOf(a, b) || DiscsOnTheTrailsOf(b, a) ? 1 : 0;
        }
        return compared >= 5;
    });
    ASSERT_GE(compared, 5) << "too few shots showed all six discs" << HackLog();
    // One system in both windows puts the discs of one on the other's
    // trails in every shot; two systems framed alike on the middle of their
    // bodies now and then meet there by chance.
    if (alike > compared / 2) {
        WritePpm(shot, logPrefix_ + "-both.ppm");
    }
    EXPECT_LE(alike, compared / 2) << alike << " of " << compared
                                   << " shots showed the discs of one on the other's trails: one "
                                      "system in both windows";
    ExpectSigtermEndsItCleanly([&] { return !ChildBox(x, left).has_value(); });
}

// A start that cannot work is told on one line and fails, rather than hang:
// with 2 for what it was told (an argument or a window id it cannot read),
// with 1 for what it met (no display, no such window).
struct BadStart {
    const char* name;
    std::vector<std::string> args;
    const char* saverWindow;  // or nullptr
    bool withDisplay;
    int code;
};

void PrintTo(const BadStart& c, std::ostream* out) {
    *out << c.name;
}

class HackBadStart : public HackTest, public testing::WithParamInterface<BadStart> {};

TEST_P(HackBadStart, SaysWhyInOneLineAndFails) {
    const BadStart& c = GetParam();
    ASSERT_TRUE(screen_.Start(640, 480, logPrefix_ + "-xvfb")) << screen_.Error();
    std::vector<std::string> argv = {kHack};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::vector<std::string> variables;
    if (c.withDisplay) {
        variables.push_back("DISPLAY=" + screen_.Name());
    }
    if (c.saverWindow != nullptr) {
        variables.push_back(std::string("XSCREENSAVER_WINDOW=") + c.saverWindow);
    }
    ASSERT_TRUE(hack_.Start(argv, EnvironmentWithoutDisplay(variables, {"XSCREENSAVER_WINDOW"}),
                            logPrefix_ + "-hack"));

    const std::optional<ProcessEnd> end = hack_.WaitForEnd(10s);

    ASSERT_TRUE(end.has_value()) << "still running 10 s after a start that cannot work";
    EXPECT_TRUE(end->exited && end->code == c.code) << Describe(*end) << ", not " << c.code;
    const std::string errors = hack_.Errors();
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
    EXPECT_EQ(errors.rfind("quorandel: ", 0), 0u) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HackBadStart,
    testing::Values(
        // An id that names no window on the server (its client part is free).
        BadStart{"window_id_of_no_window", {"--window-id", "0x1fffff0"}, nullptr, true, 1},
        BadStart{"saver_window_of_no_window", {"--root"}, "0x1fffff0", true, 1},
        BadStart{"saver_window_not_a_number", {"--root"}, "none", true, 2},
        BadStart{"saver_window_leading_zero", {"--root"}, "010", true, 2},
        BadStart{"window_id_without_display", {"--window-id", "0x400001"}, nullptr, false, 1},
        BadStart{"root_without_display", {"--root"}, nullptr, false, 1},
        BadStart{"unknown_argument", {"--speed", "3"}, nullptr, true, 2},
        BadStart{"delay_out_of_range", {"--root", "--delay", "100001"}, nullptr, true, 2},
        BadStart{"trail_not_a_number", {"--root", "--trail", "long"}, nullptr, true, 2},
        BadStart{"size_too_small", {"--root", "--size", "50"}, nullptr, true, 2},
        BadStart{"size_missing", {"--root", "--size"}, nullptr, true, 2},
        BadStart{"window_id_missing", {"--window-id"}, nullptr, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
