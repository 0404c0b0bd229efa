/*
 * Turns window messages into flags declared with the frame loop: g_running is cleared to end,
 * g_windowMoved set after a move.
 */
#include "app/window_proc.h"

#include "app/frame_loop.h"

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_KEYDOWN && wParam == VK_ESCAPE) || message == WM_DESTROY) {
        g_running = false;
        PostQuitMessage(0);
    }
    if (message == WM_MOVE) {
        g_windowMoved = true;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
