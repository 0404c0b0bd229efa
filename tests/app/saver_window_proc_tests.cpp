// The full-screen saver's procedure: which messages end it, as the system
// delivers them, on a window of the test's own (the win32 build, under Wine).
#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "app/saver_window_proc.h"
#include "app_test_window.h"
#include "harness/test_windows.h"
#include "harness/window_test.h"
#include "platform/win32.h"

namespace {

struct SaverProcCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    POINT pointerDrift;  // how far the pointer is from where the saver started
    bool ends;
    // For a system command: the saver keeps it from the system, which would
    // otherwise carry it out (the screen saver command: start the saver again).
    bool swallowed = false;
};

void PrintTo(const SaverProcCase& c, std::ostream* out) {
    *out << c.name;
}

// The system commands that DefWindowProcW was about to carry out, as the
// computer-based-training hook hears of each before it is carried out.
int g_systemCommands = 0;

LRESULT CALLBACK NoteSystemCommand(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SYSCOMMAND) {
        ++g_systemCommands;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class SaverWindowProcTest : public testing::TestWithParam<SaverProcCase> {
protected:
    void SetUp() override {
        window_ = CreateQuietWindow(160, 120);
        ASSERT_NE(window_, nullptr);
        g_running = true;
        DrainMessages();
    }
    void TearDown() override { DestroyWindow(window_); }

    HWND window_ = nullptr;
};

TEST_P(SaverWindowProcTest, EndsOnlyOnTheUsersSigns) {
    const SaverProcCase& c = GetParam();
    POINT pointer = {0, 0};
    ASSERT_TRUE(GetCursorPos(&pointer));
    WatchPointerFrom({pointer.x - c.pointerDrift.x, pointer.y - c.pointerDrift.y});

    g_systemCommands = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, NoteSystemCommand, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    SaverFullScreenProc(window_, c.message, c.wParam, 0);
    UnhookWindowsHookEx(hook);
    ExpectRunEnded(c.ends);
    if (c.message == WM_SYSCOMMAND) {
        EXPECT_EQ(g_systemCommands, c.swallowed ? 0 : 1)
            << (c.swallowed ? "passed on to the system" : "kept from the system");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SaverWindowProcTest,
    testing::Values(
        SaverProcCase{"key_down", WM_KEYDOWN, 'A', {0, 0}, true},
        SaverProcCase{"system_key_down", WM_SYSKEYDOWN, VK_MENU, {0, 0}, true},
        SaverProcCase{"key_up", WM_KEYUP, 'A', {0, 0}, false},
        SaverProcCase{"left_button", WM_LBUTTONDOWN, MK_LBUTTON, {0, 0}, true},
        SaverProcCase{"right_button", WM_RBUTTONDOWN, MK_RBUTTON, {0, 0}, true},
        SaverProcCase{"middle_button", WM_MBUTTONDOWN, MK_MBUTTON, {0, 0}, true},
        SaverProcCase{"side_button", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), {0, 0}, true},
        SaverProcCase{"move_without_motion", WM_MOUSEMOVE, 0, {0, 0}, false},
        SaverProcCase{"move_within_a_few_pixels", WM_MOUSEMOVE, 0, {3, 0}, false},
        SaverProcCase{"move_away", WM_MOUSEMOVE, 0, {40, 0}, true},
        SaverProcCase{"jitter_down_a_pixel", WM_MOUSEMOVE, 0, {0, 1}, false},
        SaverProcCase{"move_within_a_few_pixels_up", WM_MOUSEMOVE, 0, {0, -3}, false},
        SaverProcCase{"move_within_a_few_pixels_diagonally", WM_MOUSEMOVE, 0, {3, 3}, false},
        SaverProcCase{"move_away_vertically", WM_MOUSEMOVE, 0, {0, 40}, true},
        SaverProcCase{"app_deactivated", WM_ACTIVATEAPP, FALSE, {0, 0}, true},
        SaverProcCase{"app_activated", WM_ACTIVATEAPP, TRUE, {0, 0}, false},
        SaverProcCase{"window_deactivated", WM_ACTIVATE, WA_INACTIVE, {0, 0}, true},
        SaverProcCase{"window_activated", WM_ACTIVATE, WA_ACTIVE, {0, 0}, false},
        SaverProcCase{"screen_saver_command", WM_SYSCOMMAND, SC_SCREENSAVE, {0, 0}, false, true},
        SaverProcCase{"restore_command", WM_SYSCOMMAND, SC_RESTORE, {0, 0}, false, false},
        SaverProcCase{"destroyed", WM_DESTROY, 0, {0, 0}, true}),
    [](const testing::TestParamInfo<SaverProcCase>& info) { return std::string(info.param.name); });

// What may have drawn over the window has the next frame copied whole; it
// is no sign of the user and ends nothing.
TEST(SaverWindowProc, ARepaintOrADisplayChangeHasTheWholeFrameCopied) {
    HWND window = CreateQuietWindow(160, 120);
    ASSERT_NE(window, nullptr);
    g_running = true;
    DrainMessages();
    const struct {
        UINT message;
        bool overwritten;
    } cases[] = {{WM_PAINT, true}, {WM_DISPLAYCHANGE, true}, {WM_KEYUP, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message);
        g_windowOverwritten = false;
        SaverFullScreenProc(window, c.message, 0, 0);
        EXPECT_EQ(g_windowOverwritten, c.overwritten);
        ExpectRunEnded(false);
    }
    g_windowOverwritten = false;
    DestroyWindow(window);
}

}  // namespace
