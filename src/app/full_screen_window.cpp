/*
 * Registers the class before creating the window, since creation finds it by name.
 */
#include "app/full_screen_window.h"

#include "app/window_class.h"

HWND OpenFullScreenWindow(HINSTANCE instance, WNDPROC proc, const RECT& area, int showCommand) {
    RegisterWindowClass(instance, proc);
    // Edges become a size: left 1920 and right 3840 give a width of 1920.
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"q-orb", L"Quorandel", WS_POPUP, area.left,
                                area.top, area.right - area.left, area.bottom - area.top, nullptr,
                                nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        MessageBoxW(nullptr, L"Quorandel could not open its window.", L"Quorandel",
                    MB_OK | MB_ICONERROR);
        return nullptr;
    }
    ShowWindow(hwnd, showCommand);
    // Reached only once the window exists, so the failure message still has a cursor.
    ShowCursor(FALSE);
    return hwnd;
}
