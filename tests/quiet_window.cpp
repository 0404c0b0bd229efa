/*
 * Makes popup windows that start hidden and leave every message to the default procedure, for
 * tests that need a window but not its messages.
 */
#include "quiet_window.h"

namespace {

LRESULT CALLBACK QuietWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateQuietWindow(int width, int height) {
    // Registered once: a class outlives the windows made of it.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = QuietWindowProc;
        windowClass.lpszClassName = L"quiet";
        return RegisterClassW(&windowClass) != 0;
    }();
    // The first outcome is kept: after a failed registration every later call returns null too.
    if (!registered) {
        return nullptr;
    }
    return CreateWindowExW(0, L"quiet", L"quiet", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}
