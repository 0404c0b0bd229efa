// quorandel.scr's start where its window opens but its drawing surfaces
// cannot be made, through its WinMain: full screen (/s) and in a preview
// pane (/p) it ends with status 1 and shows no message box, which would
// stand over the screen or in the pane with nobody to read it. Any dialog
// the saver would make is seen, and stopped, as it is created. A quit
// message is queued first, so that a saver animating by mistake ends at its
// first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "harness/test_windows.h"
#include "platform/win32.h"
#include "used_up_gdi.h"

namespace {

int g_dialogsStopped = 0;

// A message box is a dialog: a window of the class #32770.
LRESULT CALLBACK StopDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const LPCWSTR windowClass = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->lpszClass;
        const bool dialog = IS_INTRESOURCE(windowClass)
                                ? reinterpret_cast<ULONG_PTR>(windowClass) == 32770
                                : std::wcscmp(windowClass, L"#32770") == 0;
        if (dialog) {
            ++g_dialogsStopped;
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK NoteWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The thread's top-level windows.
std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), NoteWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// What the saver left behind goes, so that the tests after this one find
// the thread as it was: its window, its hidden cursor, the quit it asked for.
void EndWhatTheSaverLeft(const std::vector<HWND>& before, bool fullScreen) {
    for (HWND window : ThreadWindows()) {
        if (std::find(before.begin(), before.end(), window) == before.end()) {
            DestroyWindow(window);
        }
    }
    if (fullScreen) {
        ShowCursor(TRUE);
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    g_running = true;
}

struct ScrForm {
    const char* name;
    bool preview;  // /p in a host window of the test's; otherwise /s
};

void PrintTo(const ScrForm& c, std::ostream* out) {
    *out << c.name;
}

class ScrStart : public testing::TestWithParam<ScrForm> {};

TEST_P(ScrStart, WithoutItsDrawingSurfacesEndsWithStatusOneAndNoMessageBox) {
    HWND host = nullptr;
    std::string commandLine = "/s";
    if (GetParam().preview) {
        host = CreateQuietWindow(160, 120);
        ASSERT_NE(host, nullptr);
        commandLine = "/p " + std::to_string(reinterpret_cast<ULONG_PTR>(host));
    }
    HHOOK hook = SetWindowsHookExW(WH_CBT, StopDialogs, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    g_dialogsStopped = 0;
    const std::vector<HWND> before = ThreadWindows();
    PostQuitMessage(0);
    int status = 0;
    {
        const UsedUpGdiObjects usedUp;
        ASSERT_TRUE(usedUp.Held());
        status = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOW);
    }
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(g_dialogsStopped, 0) << "a message box was made";
    if (host != nullptr) {
        DestroyWindow(host);
    }
    EndWhatTheSaverLeft(before, !GetParam().preview);
}

INSTANTIATE_TEST_SUITE_P(Forms, ScrStart,
                         testing::Values(ScrForm{"full_screen", false}, ScrForm{"preview", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
