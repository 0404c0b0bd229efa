#include "harness/window_test.h"

#include "harness/test_windows.h"

std::vector<ProcedureCall> g_procedureCalls;

namespace {

// Where the test windows' procedure hands messages on to: the running test's
// choice.
WNDPROC g_handOn = AnswerTestMessages;

LRESULT CALLBACK RecordingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_procedureCalls.push_back({hwnd, message, wParam, lParam});
    return g_handOn(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK AnswerTestMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) {
        return lParam + 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool WasSeen(HWND hwnd, UINT message, WPARAM wParam) {
    for (const ProcedureCall& call : g_procedureCalls) {
        if (call.hwnd == hwnd && call.message == message && call.wParam == wParam) {
            return true;
        }
    }
    return false;
}

HWND CreateTestWindow(int width, int height, DWORD style) {
    return CreatePopupWindow(L"QuorandelTestWindow", RecordingWindowProc, style, width, height);
}

void WindowTest::SetUp() {
    g_procedureCalls.clear();
    DrainMessages();
    // Only now: what was left in the queue went to the last test's procedure.
    g_handOn = handOn_;
    window_ = CreateTestWindow(width_, height_, style_);
    ASSERT_NE(window_, nullptr) << "no window could be made: window tests run on SDL's offscreen "
                                   "driver natively and on a virtual X display under Wine";
}

void WindowTest::TearDown() {
    if (window_ != nullptr && !Destroyed()) {
        DestroyWindow(window_);
    }
    DrainMessages();
    g_handOn = AnswerTestMessages;
}

bool WindowTest::Destroyed() const {
    return WasSeen(window_, WM_DESTROY, 0);
}

void DrainMessages() {
    MSG msg;
    for (int taken = 0; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++taken) {
        // A queue that never empties would hang every test after this one.
        ASSERT_LT(taken, 10000) << "the message queue never empties";
        if (msg.message != WM_QUIT) {
            DispatchMessageW(&msg);
        }
    }
}
