/*
 * Describes the window class around the caller's procedure and registers it, which must happen
 * before a window of that class is created.
 */
#include "app/window_class.h"

bool RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSW windowClass;
    // A new width or height repaints the whole client area.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = proc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = L"q-orb";
    return RegisterClassW(&windowClass) != 0;
}
