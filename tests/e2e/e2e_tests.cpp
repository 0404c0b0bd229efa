// Quorandel as a user meets it, on a virtual X screen of each test's own: the
// native program and the Windows program under Wine. The bodies are random
// and systems restart whenever they fly apart, so every look at the screen
// is repeated until it sees what it looks for, within a bound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "child_process.h"
#include "frame_analysis.h"
#include "scene_checks.h"
#include "temporary_directory.h"
#include "weston.h"
#include "virtual_screen.h"
#include "wine_programs.h"
#include "x_client.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct ProgramKind {
    const char* name;
    bool underWine;
    int depth;  // of the X screen it runs on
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
        ASSERT_TRUE(
            screen_.Start(kScreenWidth, kScreenHeight, logPrefix_ + "-xvfb",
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
            variables.insert(variables.end(),
                             {"WINEPREFIX=" + WinePrefix(), "WINEDEBUG=-all",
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

// Started where there is no display at all, the program says so on one line
// and fails: on a text console (a runtime directory, but no Wayland socket in
// it, so a desktop session the test may run in stays out of reach), without
// any session (no runtime directory, as under cron or a bare ssh), and with
// WAYLAND_DISPLAY naming a compositor that is not running (one that ended,
// say): there is no display then, which is not a display without a seat.
struct NoDisplayCase {
    const char* name;
    bool runtimeDirectory;
    const char* waylandDisplay;  // or nullptr
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutDisplay, SaysSoInOneLineAndFails) {
    const std::string prefix = LogPrefix();
    const std::string runtimeDir = MakeTemporaryDirectory("quorandel-e2e");
    ASSERT_FALSE(runtimeDir.empty());
    std::vector<std::string> variables;
    if (GetParam().runtimeDirectory) {
        variables.push_back(std::string("XDG_RUNTIME_DIR=") + runtimeDir);
    }
    if (GetParam().waylandDisplay != nullptr) {
        variables.push_back(std::string("WAYLAND_DISPLAY=") + GetParam().waylandDisplay);
    }
    const std::vector<std::string> environment =
        GetParam().runtimeDirectory ? EnvironmentWithoutDisplay(variables)
                                    : EnvironmentWithoutDisplay(variables, {"XDG_RUNTIME_DIR"});
    ChildProcess program;
    ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM}, environment, prefix + "-program"));

    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);

    rmdir(runtimeDir.c_str());
    ASSERT_TRUE(end.has_value()) << "still running 10 s after its start without a display";
    EXPECT_TRUE(end->exited && end->code != 0) << Describe(*end);
    const std::string errors = program.Errors();
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
    EXPECT_NE(errors.find("display"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("seat"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Native, WithoutDisplay,
                         testing::Values(NoDisplayCase{"text_console", true, nullptr},
                                         NoDisplayCase{"no_session", false, nullptr},
                                         NoDisplayCase{"compositor_not_running", true,
                                                       "quorandel-e2e"}),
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

INSTANTIATE_TEST_SUITE_P(Native, OnAnUnshowableScreen, testing::Values(8),
                         [](const auto& info) {
                             return "palette_" + std::to_string(info.param) + "bit";
                         });

// Two copies on an X server without a window manager, where nobody but the
// programs moves the keyboard focus: each takes it as it shows its window and
// hands it back as it ends, so the first copy, and then whatever had the
// focus before both, gets the keys again.
class WithoutAWindowManager : public testing::TestWithParam<const char*> {
protected:
    // Starts the first copy, then the second, each shown with the focus.
    void SetUp() override {
        logPrefix_ = LogPrefix();
        ASSERT_TRUE(screen_.Start(kScreenWidth, kScreenHeight, logPrefix_ + "-xvfb"))
            << screen_.Error();
        focusAtStart_ = FocusOf(X());
        StartCopy(first_, "first", firstWindow_, None);
        if (HasFatalFailure()) {
            return;
        }
        StartCopy(second_, "second", secondWindow_, firstWindow_);
    }

    // Starts a copy and waits until its window is shown and has the focus.
    void StartCopy(ChildProcess& program, const std::string& name, Window& window,
                   Window other) {
        ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM},
                                  EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name()}),
                                  logPrefix_ + "-" + name));
        ASSERT_TRUE(PollUntil(30s, [&] {
            window = FindViewableWindow(X(), "Quorandel", other).value_or(0);
            return window != 0 && FocusOf(X()) == window;
        })) << "the " << name << " copy's window did not appear and take the focus\n"
            << program.Errors();
    }

    // Presses Escape once, when the program has run a pass of its loop since
    // it had the focus (the screen changed), and waits for it to end. One
    // press only: a second one could reach the copy that gets the focus back.
    std::optional<ProcessEnd> EndWithEscape(ChildProcess& program) {
        const Screenshot before = TakeScreenshot(X());
        if (!PollUntil(30s, [&] { return TakeScreenshot(X()).pixels != before.pixels; })) {
            return std::nullopt;
        }
        PressEscape(X());
        return program.WaitForEnd(10s);
    }

    Display* X() const { return screen_.Connection(); }

    std::string logPrefix_;
    VirtualScreen screen_;
    Window focusAtStart_ = None;
    ChildProcess first_;
    ChildProcess second_;
    Window firstWindow_ = None;
    Window secondWindow_ = None;
};

TEST_P(WithoutAWindowManager, EachCopyHandsTheFocusBackAsItEnds) {
    const std::optional<ProcessEnd> secondEnd = EndWithEscape(second_);
    ASSERT_TRUE(secondEnd.has_value()) << "Escape did not end the second copy";
    EXPECT_TRUE(secondEnd->exited && secondEnd->code == 0) << Describe(*secondEnd);
    EXPECT_EQ(FocusOf(X()), firstWindow_) << "the focus did not go back to the first copy";

    const std::optional<ProcessEnd> firstEnd = EndWithEscape(first_);
    ASSERT_TRUE(firstEnd.has_value()) << "Escape did not end the first copy";
    EXPECT_TRUE(firstEnd->exited && firstEnd->code == 0) << Describe(*firstEnd);
    EXPECT_EQ(FocusOf(X()), focusAtStart_) << "the focus is not where it was before both";
}

TEST_P(WithoutAWindowManager, ACopyWhoseFocusWentAwayHandsItToThePointer) {
    // The window the second copy took the focus from goes with its program.
    first_.Kill();

    const std::optional<ProcessEnd> end = EndWithEscape(second_);

    ASSERT_TRUE(end.has_value()) << "Escape did not end the second copy";
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << "\n" << second_.Errors();
    EXPECT_EQ(FocusOf(X()), static_cast<Window>(PointerRoot));
}

// The user put the keyboard on another window while the copy ran: the copy
// leaves it there as it ends, and hands nothing back.
TEST_P(WithoutAWindowManager, ACopyLeavesTheFocusWhereTheUserPutIt) {
    const Window elsewhere = XCreateSimpleWindow(X(), screen_.Root(), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(X(), elsewhere);
    XSync(X(), False);
    GiveFocus(X(), elsewhere);
    ASSERT_EQ(FocusOf(X()), elsewhere);

    // Closed as a user's tool would, the keys being elsewhere.
    RequestClose(X(), secondWindow_);
    const std::optional<ProcessEnd> end = second_.WaitForEnd(10s);

    ASSERT_TRUE(end.has_value()) << "the close request did not end the second copy";
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << "\n" << second_.Errors();
    EXPECT_EQ(FocusOf(X()), elsewhere) << "the copy took the focus from where the user put it";
}

INSTANTIATE_TEST_SUITE_P(Native, WithoutAWindowManager, testing::Values("two_copies"),
                         [](const auto& info) { return std::string(info.param); });

// Started while the keyboard went nowhere (the focus on None, as a program
// that had it and ended may leave it): the copy takes the focus as it shows
// its window, and hands it on as it ends to what follows the pointer, so the
// keys reach a window again rather than none.
TEST(StartedWithTheFocusOnNone, HandsItToThePointerAsItEnds) {
    const std::string prefix = LogPrefix();
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(kScreenWidth, kScreenHeight, prefix + "-xvfb")) << screen.Error();
    Display* x = screen.Connection();
    XSetInputFocus(x, None, RevertToNone, CurrentTime);
    XSync(x, False);
    ASSERT_EQ(FocusOf(x), static_cast<Window>(None));
    ChildProcess program;
    ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM},
                              EnvironmentWithoutDisplay({"DISPLAY=" + screen.Name()}),
                              prefix + "-program"));
    Window window = 0;
    ASSERT_TRUE(PollUntil(30s, [&] {
        window = FindViewableWindow(x, "Quorandel").value_or(0);
        return window != 0 && FocusOf(x) == window;
    })) << "the window did not appear and take the focus\n"
        << program.Errors();
    const Screenshot before = TakeScreenshot(x);
    ASSERT_TRUE(PollUntil(30s, [&] { return TakeScreenshot(x).pixels != before.pixels; }))
        << "the program drew nothing";

    PressEscape(x);
    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);

    ASSERT_TRUE(end.has_value()) << "Escape did not end the program";
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << "\n" << program.Errors();
    EXPECT_EQ(FocusOf(x), static_cast<Window>(PointerRoot))
        << "the keyboard was left with no window to go to";
}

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

// The program's end as the case wants it: its status and what it said.
void ExpectEnd(ChildProcess& program, int status, bool saysLost) {
    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);
    ASSERT_TRUE(end.has_value()) << "still running 10 s later\n" << program.Errors();
    EXPECT_TRUE(end->exited && end->code == status) << Describe(*end) << "\n" << program.Errors();
    const std::string errors = program.Errors();
    if (saysLost) {
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
        EXPECT_NE(errors.find("lost its display"), std::string::npos) << errors;
    } else {
        EXPECT_EQ(errors, "");
    }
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
        << "no disc was drawn\n" << program.Errors();

    GetParam().end(screen, program);

    ExpectEnd(program, GetParam().status, GetParam().saysLost);
}

INSTANTIATE_TEST_SUITE_P(
    Native, EndedFromOutside,
    testing::Values(
        OutsideEndCase{"x_server_killed",
                       [](VirtualScreen& screen, ChildProcess&) { screen.KillServer(); }, 1, true},
        OutsideEndCase{"sigterm", [](VirtualScreen&, ChildProcess& p) { p.Terminate(); }, 0,
                       false},
        OutsideEndCase{"sigint", [](VirtualScreen&, ChildProcess& p) { p.Interrupt(); }, 0,
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where only Wayland is there: weston, drawing on a virtual X screen (its
// X11 back end gives it a seat with the X server's keyboard and pointer), a
// WAYLAND_DISPLAY and no DISPLAY. The program works there as on X: with the
// socket named in XDG_RUNTIME_DIR, or by its whole path and no
// XDG_RUNTIME_DIR at all (as a session started by hand may have it).
struct WaylandCase {
    const char* name;
    bool wholeSocketPath;
};

void PrintTo(const WaylandCase& c, std::ostream* out) {
    *out << c.name;
}

class OnWayland : public testing::TestWithParam<WaylandCase> {
protected:
    static constexpr const char* kSocket = "quorandel-e2e";

    void SetUp() override {
        logPrefix_ = LogPrefix();
        runtimeDir_ = MakeTemporaryDirectory("quorandel-e2e");
        ASSERT_FALSE(runtimeDir_.empty());
        ASSERT_TRUE(screen_.Start(kScreenWidth, kScreenHeight, logPrefix_ + "-xvfb"))
            << screen_.Error();
        ASSERT_TRUE(StartWeston(compositor_,
                                {"--backend=x11-backend.so",
                                 "--width=" + std::to_string(kScreenWidth),
                                 "--height=" + std::to_string(kScreenHeight)},
                                runtimeDir_, kSocket, {"DISPLAY=" + screen_.Name()},
                                logPrefix_ + "-weston"));

        std::vector<std::string> variables = ProgramVariables();
        if (GetParam().wholeSocketPath) {
            variables.push_back("WAYLAND_DISPLAY=" + runtimeDir_ + "/" + kSocket);
        } else {
            variables.insert(variables.end(), {std::string("WAYLAND_DISPLAY=") + kSocket,
                                               "XDG_RUNTIME_DIR=" + runtimeDir_});
        }
        const std::vector<std::string> environment = EnvironmentWithoutDisplay(
            variables,
            GetParam().wholeSocketPath ? std::vector<std::string>{"XDG_RUNTIME_DIR"}
                                       : std::vector<std::string>{});
        ASSERT_TRUE(
            program_.Start({QUORANDEL_NATIVE_PROGRAM}, environment, logPrefix_ + "-program"));
        const bool drawn = PollUntil(60s, [this] {
            return ShowsAnyDisc(TakeScreenshot(X())) || program_.WaitForEnd(0ms).has_value();
        });
        const std::optional<ProcessEnd> end = program_.WaitForEnd(0ms);
        ASSERT_FALSE(end.has_value()) << "the program ended before the test (" << Describe(*end)
                                      << ")\nthe program's stderr:\n" << program_.Errors();
        ASSERT_TRUE(drawn) << "no disc was drawn\nthe program's stderr:\n" << program_.Errors();
    }

    void TearDown() override {
        program_.Kill();
        compositor_.Kill();
        std::filesystem::remove_all(runtimeDir_);
    }

    // What the program's environment has besides the display's.
    virtual std::vector<std::string> ProgramVariables() const { return {}; }

    Display* X() const { return screen_.Connection(); }

    std::string logPrefix_;
    std::string runtimeDir_;
    VirtualScreen screen_;
    ChildProcess compositor_;
    ChildProcess program_;
};

TEST_P(OnWayland, DrawsTheThreeDiscsWithFadingTrailsFramedOnTheCentre) {
    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return TakeScreenshot(X()); },
                                           logPrefix_ + "-last.ppm");
}

TEST_P(OnWayland, EscapeEndsItWithExitCodeZero) {
    // The compositor's keyboard is the X server's: the key goes to the
    // compositor's window under the pointer, and from there to the program's.
    std::optional<ProcessEnd> end;
    PollUntil(10s, [&] {
        PressEscape(X());
        return (end = program_.WaitForEnd(200ms)).has_value();
    });

    ASSERT_TRUE(end.has_value()) << "Escape did not end it\n" << program_.Errors();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << "\n" << program_.Errors();
    EXPECT_EQ(program_.Errors(), "");
}

// The compositor that goes is a lost display: one line and status 1; a
// signal, which SDL turns into the same quit, is a request to end: 0.
TEST_P(OnWayland, LosingTheCompositorSaysSoAndFails) {
    compositor_.Kill();
    ExpectEnd(program_, 1, true);
}

// Ended by a signal, the program closes its window, and SDL's closing of a
// Wayland window unloads the GL driver behind its renderer: what that
// driver held then reads as leaks in the sanitizers' build, in a library no
// suppression can name any more. Not ours, and not looked for here.
class OnWaylandEndedBySignal : public OnWayland {
protected:
    std::vector<std::string> ProgramVariables() const override {
        return {"ASAN_OPTIONS=detect_leaks=0"};
    }
};

TEST_P(OnWaylandEndedBySignal, SigtermEndsItWithExitCodeZero) {
    program_.Terminate();
    ExpectEnd(program_, 0, false);
}

INSTANTIATE_TEST_SUITE_P(Native, OnWayland,
                         testing::Values(WaylandCase{"weston", false},
                                         WaylandCase{"weston_socket_path", true}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Native, OnWaylandEndedBySignal,
                         testing::Values(WaylandCase{"weston", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A compositor without a seat (weston's headless back end has none): no key
// could reach the program, and SDL's Wayland driver would crash in its
// start-up. The program says in one line that it cannot open the display.
class OnWaylandWithoutASeat : public testing::TestWithParam<const char*> {};

TEST_P(OnWaylandWithoutASeat, SaysSoInOneLineAndFails) {
    const std::string prefix = LogPrefix();
    const std::string runtimeDir = MakeTemporaryDirectory("quorandel-e2e");
    ASSERT_FALSE(runtimeDir.empty());
    ChildProcess compositor;
    ASSERT_TRUE(StartWeston(compositor, {"--backend=headless-backend.so"}, runtimeDir,
                            "quorandel-e2e", {}, prefix + "-weston"));
    ChildProcess program;
    ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM},
                              EnvironmentWithoutDisplay({"WAYLAND_DISPLAY=quorandel-e2e",
                                                         std::string("XDG_RUNTIME_DIR=") +
                                                             runtimeDir}),
                              prefix + "-program"));

    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);

    compositor.Kill();
    std::filesystem::remove_all(runtimeDir);
    ASSERT_TRUE(end.has_value()) << "still running 10 s after its start";
    EXPECT_TRUE(end->exited && end->code != 0) << Describe(*end);
    const std::string errors = program.Errors();
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
    EXPECT_NE(errors.find("seat"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Native, OnWaylandWithoutASeat, testing::Values("weston_headless"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
