#include "harness/test_windows.h"

namespace {

LRESULT CALLBACK QuietWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HINSTANCE ThisModule() {
#if defined(_WIN32)
    return GetModuleHandleW(nullptr);
#else
    return nullptr;  // our layer keeps no modules
#endif
}

}  // namespace

HWND CreatePopupWindow(LPCWSTR className, WNDPROC procedure, DWORD style, int width, int height) {
    // Registering a class that is already there fails and leaves it as it is,
    // on Win32 as in our layer: the window below is then of the first one.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, L"Quorandel test", style, 0, 0, width, height, nullptr,
                           nullptr, ThisModule(), nullptr);
}

HWND CreateQuietWindow(int width, int height) {
    return CreatePopupWindow(L"quorandel-quiet", QuietWindowProc, WS_POPUP, width, height);
}
