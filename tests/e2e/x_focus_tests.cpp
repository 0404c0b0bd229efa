// The keyboard's focus on an X server without a window manager, where nobody
// but the programs moves it: what the program takes as it shows its window
// and hands on as it ends. On a virtual X screen of each test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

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
    void StartCopy(ChildProcess& program, const std::string& name, Window& window, Window other) {
        ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM},
                                  EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name()}),
                                  logPrefix_ + "-" + name));
        ASSERT_TRUE(PollUntil(30s,
                              [&] {
                                  window = FindViewableWindow(X(), "Quorandel", other).value_or(0);
                                  return window != 0 && FocusOf(X()) == window;
                              }))
            << "the " << name << " copy's window did not appear and take the focus\n"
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
    ASSERT_TRUE(PollUntil(30s,
                          [&] {
                              window = FindViewableWindow(x, "Quorandel").value_or(0);
                              return window != 0 && FocusOf(x) == window;
                          }))
        << "the window did not appear and take the focus\n"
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

}  // namespace
