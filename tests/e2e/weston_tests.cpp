// The program where only Wayland is there, on weston: with a seat (weston's
// X11 back end on a virtual X screen of the test's own) and without one
// (weston's headless back end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"
#include "harness/scene_checks.h"
#include "harness/temporary_directory.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "weston.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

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
        ASSERT_TRUE(StartWeston(
            compositor_,
            {"--backend=x11-backend.so", "--width=" + std::to_string(kScreenWidth),
             "--height=" + std::to_string(kScreenHeight)},
            runtimeDir_, kSocket, {"DISPLAY=" + screen_.Name()}, logPrefix_ + "-weston"));

        std::vector<std::string> variables = ProgramVariables();
        if (GetParam().wholeSocketPath) {
            variables.push_back("WAYLAND_DISPLAY=" + runtimeDir_ + "/" + kSocket);
        } else {
            variables.insert(variables.end(), {std::string("WAYLAND_DISPLAY=") + kSocket,
                                               "XDG_RUNTIME_DIR=" + runtimeDir_});
        }
        const std::vector<std::string> environment = EnvironmentWithoutDisplay(
            variables, GetParam().wholeSocketPath ? std::vector<std::string>{"XDG_RUNTIME_DIR"}
                                                  : std::vector<std::string>{});
        ASSERT_TRUE(
            program_.Start({QUORANDEL_NATIVE_PROGRAM}, environment, logPrefix_ + "-program"));
        const bool drawn = PollUntil(60s, [this] {
            return ShowsAnyDisc(TakeScreenshot(X())) || program_.WaitForEnd(0ms).has_value();
        });
        const std::optional<ProcessEnd> end = program_.WaitForEnd(0ms);
        ASSERT_FALSE(end.has_value()) << "the program ended before the test (" << Describe(*end)
                                      << ")\nthe program's stderr:\n"
                                      << program_.Errors();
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
    ASSERT_TRUE(
        program.Start({QUORANDEL_NATIVE_PROGRAM},
                      EnvironmentWithoutDisplay({"WAYLAND_DISPLAY=quorandel-e2e",
                                                 std::string("XDG_RUNTIME_DIR=") + runtimeDir}),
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
