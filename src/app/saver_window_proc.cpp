#include "app/saver_window_proc.h"

#include <cstdlib>

#include "app/frame_loop.h"

namespace {

// How far the pointer may drift before it counts as the user's move.
constexpr LONG kPointerSlack = 4;

POINT g_pointerStart = {0, 0};

void EndSaver() {
    g_running = false;
    PostQuitMessage(0);
}

bool PointerMovedAway() {
    POINT now;
    if (!GetCursorPos(&now)) {
        return false;
    }
    return std::labs(now.x - g_pointerStart.x) > kPointerSlack ||
           std::labs(now.y - g_pointerStart.y) > kPointerSlack;
}

}  // namespace

void WatchPointerFrom(POINT start) {
    g_pointerStart = start;
}

LRESULT CALLBACK SaverFullScreenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return TRUE;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (PointerMovedAway()) {
                EndSaver();
            }
            break;
        // Key presses, not releases: the release of the key that started the
        // saver must not end it.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            EndSaver();
            break;
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            if (wParam == FALSE) {
                EndSaver();
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                EndSaver();
            }
            break;
        case WM_DESTROY:
            EndSaver();
            break;
        // The window's pixels may be gone (the default painting fills the
        // window black): the next frame copies the whole picture.
        case WM_PAINT:
        case WM_DISPLAYCHANGE:
            g_windowOverwritten = true;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
