// Quorandel as a user meets it on X, on a virtual X screen of each test's
// own: the native program and the Windows program under Wine, on the screens
// users have; a screen it cannot show its pixels on; and its run ended from
// outside. The bodies are random and systems restart whenever they fly
// apart, so every look at the screen is repeated until it sees what it looks
// for, within a bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "wine_programs.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct ProgramKind {
    const char* name;
    bool underWine;
    int depth;                 // of the X screen it runs on
    bool sharedMemory = true;  // whether that screen offers MIT-SHM
};

ScreenOptions ScreenAt(int depth, bool sharedMemory = true) {
    ScreenOptions options;
    options.depth = depth;
    options.sharedMemory = sharedMemory;
    return options;
}

void PrintTo(const ProgramKind& kind, std::ostream* out) {
    *out << kind.name;
}

class EndToEndTest : public testing::TestWithParam<ProgramKind> {
protected:
    void SetUp() override {
        logPrefix_ = LogPrefix();
        ASSERT_TRUE(screen_.Start(kScreenWidth, kScreenHeight, logPrefix_ + "-xvfb",
                                  ScreenAt(GetParam().depth, GetParam().sharedMemory)))
            << screen_.Error();
        StartProgram();
        if (HasFatalFailure()) {
            return;
        }
        const bool shown = PollUntil(60s, [this] {
            window_ = FindViewableWindow(screen_.Connection(), "Quorandel").value_or(0);
            return window_ != 0 || program_.WaitForEnd(0ms).has_value();
        });
        const std::optional<ProcessEnd> end = program_.WaitForEnd(0ms);
        ASSERT_FALSE(end.has_value())
            << "the program ended before the test (" << Describe(*end) << ")" << ProgramLog();
        ASSERT_TRUE(shown) << "no window titled Quorandel appeared" << ProgramLog();
    }

    void StartProgram() {
        std::vector<std::string> argv;
        std::vector<std::string> variables = {"DISPLAY=" + screen_.Name()};
        if (GetParam().underWine) {
            const std::string exe = Win32Program();
            ASSERT_EQ(access(exe.c_str(), R_OK), 0)
                << "the Windows program is not at " << exe
                << ": build it first (make build-win32), or set QUORANDEL_WIN32_DIR to the "
                   "directory of a win32 build";
            argv = {QUORANDEL_WINE, exe};
            variables.insert(variables.end(), {"WINEPREFIX=" + WinePrefix(), "WINEDEBUG=-all",
                                               "WINEDLLOVERRIDES=mscoree,mshtml="});
        } else {
            argv = {QUORANDEL_NATIVE_PROGRAM};
        }
        ASSERT_TRUE(
            program_.Start(argv, EnvironmentWithoutDisplay(variables), logPrefix_ + "-program"))
            << "could not start " << argv[0];
    }

    std::string ProgramLog() const { return "\nthe program's stderr:\n" + program_.Errors(); }

    // Waits until the screen changes, as it does with every frame drawn (one
    // body at least is always in view): the program has run a pass of its
    // loop since, and with it taken in what the X server sent it before.
    void WaitForAPass() {
        const Screenshot before = TakeScreenshot(X());
        ASSERT_TRUE(PollUntil(30s, [&] { return TakeScreenshot(X()).pixels != before.pixels; }))
            << "the screen did not change" << ProgramLog();
    }

    // Waits until the program has drawn a frame: it is then in its frame loop.
    void WaitForAFrame() {
        ASSERT_TRUE(
            PollUntil(30s, [this] { return ShowsAnyDisc(TakeScreenshot(screen_.Connection())); }))
            << "no disc was drawn" << ProgramLog();
    }

    Display* X() const { return screen_.Connection(); }

    std::string logPrefix_;
    VirtualScreen screen_;
    ChildProcess program_;
    Window window_ = 0;
};

TEST_P(EndToEndTest, CoversTheWholeScreenWithTheCursorHidden) {
    const WindowBox box = BoxOf(X(), window_);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, screen_.Width());
    EXPECT_EQ(box.height, screen_.Height());
    if (!GetParam().underWine) {
        // Under Wine the X class is the program file's name.
        EXPECT_EQ(ClassOf(X(), window_), "q-orb");
    }

    // The cursor is hidden once the program is past its start; the pointer is
    // moved about the window until it is.
    int step = 0;
    EXPECT_TRUE(PollUntil(30s,
                          [&] {
                              ++step;
                              return CursorHiddenAt(X(), window_, box.width / 2 + step % 7,
                                                    box.height / 2 + step % 5);
                          }))
        << "the cursor over the window is not blank" << ProgramLog();
}

TEST_P(EndToEndTest, DrawsTheThreeDiscsWithFadingTrailsFramedOnTheCentre) {
    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return TakeScreenshot(X()); },
                                           logPrefix_ + "-last.ppm");
}

TEST_P(EndToEndTest, EscapeEndsItPromptlyWithExitCodeZero) {
    WaitForAFrame();
    // The program must have taken the focus in before the key comes, as it
    // has by the time a user presses a key.
    GiveFocus(X(), window_);
    WaitForAPass();

    PressEscape(X());
    ExpectPromptEnd([this] { return !IsShown(X(), window_); },
                    [this] { return program_.WaitForEnd(0ms).has_value(); }, ProgramLog());

    const std::optional<ProcessEnd> end = program_.WaitForEnd(0ms);
    ASSERT_TRUE(end.has_value()) << ProgramLog();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << ProgramLog();
}

TEST_P(EndToEndTest, CloseRequestEndsItWithExitCodeZero) {
    ASSERT_TRUE(TakesCloseRequests(X(), window_))
        << "the window does not take WM_DELETE_WINDOW, so a window manager would kill it";
    WaitForAFrame();

    RequestClose(X(), window_);
    const std::optional<ProcessEnd> end = program_.WaitForEnd(10s);

    ASSERT_TRUE(end.has_value()) << "still running 10 s after the close request" << ProgramLog();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << ProgramLog();
}

// The native program on the X screens users have: 24 bits (also what
// 32-bit screens show), 16 bits, and 30 (10-bit monitors), whose channels the
// screenshots take the top 8 bits of; and 30 bits on a display without
// shared memory, where our image of the window travels in the requests.
INSTANTIATE_TEST_SUITE_P(Native, EndToEndTest,
                         testing::Values(ProgramKind{"native", false, 24},
                                         ProgramKind{"native_16bit", false, 16},
                                         ProgramKind{"native_30bit", false, 30},
                                         ProgramKind{"native_30bit_unshared", false, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Wine, EndToEndTest, testing::Values(ProgramKind{"wine", true, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen that the program's pixels cannot be put on (8 bits of palette:
// SDL has no window surface for it) makes no window that would stay black:
// the program says so in one line and fails. The parameter: the depth.
class OnAnUnshowableScreen : public testing::TestWithParam<int> {};

TEST_P(OnAnUnshowableScreen, SaysItCouldNotOpenItsWindowAndFails) {
    const std::string prefix = LogPrefix();
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(640, 480, prefix + "-xvfb", ScreenAt(GetParam()))) << screen.Error();
    ChildProcess program;
    ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM},
                              EnvironmentWithoutDisplay({"DISPLAY=" + screen.Name()}),
                              prefix + "-program"));

    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);

    ASSERT_TRUE(end.has_value()) << "still running 10 s after its start";
    EXPECT_TRUE(end->exited && end->code == 1) << Describe(*end);
    EXPECT_EQ(program.Errors(), "Quorandel: Quorandel could not open its window.\n");
    EXPECT_FALSE(FindViewableWindow(screen.Connection(), "Quorandel").has_value());
}

INSTANTIATE_TEST_SUITE_P(Native, OnAnUnshowableScreen, testing::Values(8), [](const auto& info) {
    return "palette_" + std::to_string(info.param) + "bit";
});

// How the program's run ends from outside: a signal is a request to end (0,
// nothing said), an X server that goes is a lost display (one line, 1).
struct OutsideEndCase {
    const char* name;
    void (*end)(VirtualScreen& screen, ChildProcess& program);
    int status;
    bool saysLost;  // one line saying the display was lost; otherwise nothing
};

void PrintTo(const OutsideEndCase& c, std::ostream* out) {
    *out << c.name;
}

class EndedFromOutside : public testing::TestWithParam<OutsideEndCase> {};

TEST_P(EndedFromOutside, EndsAsTheCaseWants) {
    const std::string prefix = LogPrefix();
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(640, 480, prefix + "-xvfb")) << screen.Error();
    ChildProcess program;
    ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM},
                              EnvironmentWithoutDisplay({"DISPLAY=" + screen.Name()}),
                              prefix + "-program"));
    // In its frame loop: a disc was drawn.
    ASSERT_TRUE(PollUntil(30s, [&] { return ShowsAnyDisc(TakeScreenshot(screen.Connection())); }))
        << "no disc was drawn\n"
        << program.Errors();

    GetParam().end(screen, program);

    ExpectEnd(program, GetParam().status, GetParam().saysLost);
}

INSTANTIATE_TEST_SUITE_P(
    Native, EndedFromOutside,
    testing::Values(
        OutsideEndCase{"x_server_killed",
                       [](VirtualScreen& screen, ChildProcess&) { screen.KillServer(); }, 1, true},
        OutsideEndCase{"sigterm", [](VirtualScreen&, ChildProcess& p) { p.Terminate(); }, 0, false},
        OutsideEndCase{"sigint", [](VirtualScreen&, ChildProcess& p) { p.Interrupt(); }, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
