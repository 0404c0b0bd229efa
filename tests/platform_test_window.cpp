/*
 * Makes visible popup windows whose procedure records each message it gets in g_procedureCalls, so
 * a test can check what arrived and in what order. WindowTest empties that record and the message
 * queue before it makes its window. At teardown the same record tells it whether the window still
 * has to be destroyed.
 */
#include "platform_test_window.h"

std::vector<ProcedureCall> g_procedureCalls;

namespace {

const WCHAR kClassName[] = L"QuorandelTestWindow";

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_procedureCalls.push_back({hwnd, message, wParam, lParam});
    // An answer of lParam + 1 (41 gives 42) shows the sender that its value came here and the
    // result went back.
    if (message >= WM_USER) {
        return lParam + 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HINSTANCE ThisModule() {
#if defined(_WIN32)
    return GetModuleHandleW(nullptr);
#else
    return nullptr;  // our layer keeps no modules
#endif
}

// Registered once: a class outlives the tests that use it.
bool RegisterTestClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = ThisModule();
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

}  // namespace

HWND CreateTestWindow(int width, int height) {
    if (!RegisterTestClass()) {
        return nullptr;
    }
    return CreateWindowExW(0, kClassName, L"Quorandel test", WS_POPUP | WS_VISIBLE, 0, 0, width,
                           height, nullptr, nullptr, ThisModule(), nullptr);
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
    // Counts on the record kept since SetUp: a test that clears it after destroying window_ makes
    // this return false.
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
        // A quit message belongs to no window, so it is taken off the queue and dropped.
        if (msg.message != WM_QUIT) {
            DispatchMessageW(&msg);
        }
    }
}
