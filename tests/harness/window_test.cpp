#include "harness/window_test.h"

#include "harness/test_windows.h"

std::vector<ProcedureCall> g_procedureCalls;

namespace {

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_procedureCalls.push_back({hwnd, message, wParam, lParam});
    if (message >= WM_USER) {
        return lParam + 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateTestWindow(int width, int height) {
    return CreatePopupWindow(L"QuorandelTestWindow", TestWindowProc, WS_POPUP | WS_VISIBLE, width,
                             height);
}

void WindowTest::SetUp() {
    g_procedureCalls.clear();
    DrainMessages();
    window_ = CreateTestWindow(width_, height_);
    ASSERT_NE(window_, nullptr) << "no window could be made: window tests run on SDL's offscreen "
                                   "driver natively and on a virtual X display under Wine";
}

void WindowTest::TearDown() {
    if (window_ != nullptr && !Destroyed()) {
        DestroyWindow(window_);
    }
    DrainMessages();
}

bool WindowTest::Destroyed() const {
    for (const ProcedureCall& call : g_procedureCalls) {
        if (call.hwnd == window_ && call.message == WM_DESTROY) {
            return true;
        }
    }
    return false;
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
