#include "app/saver_child.h"

#include "app/frame_loop.h"
#include "app/saver_frames.h"
#include "app/saver_seed.h"
#include "app/window_class.h"
#include "sim/simulation.h"

LRESULT CALLBACK SaverChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        g_running = false;
        PostQuitMessage(0);
    }
    if (message == WM_MOVE) {
        g_windowMoved = true;
    }
    // Whoever asked for the repaint may have drawn over the pane.
    if (message == WM_PAINT || message == WM_DISPLAYCHANGE) {
        g_windowOverwritten = true;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

SaverEnd RunSaverInside(HINSTANCE instance, HWND parent, const SaverSettings& settings) {
    SeedSaverSystem();
    RECT client;
    if (!GetClientRect(parent, &client)) {
        return SaverEnd::NoChild;
    }
    RegisterWindowClass(instance, SaverChildProc);
    HWND child = CreateWindowExW(0, L"q-orb", L"Quorandel", WS_CHILD | WS_VISIBLE, 0, 0,
                                 client.right, client.bottom, parent, nullptr, instance, nullptr);
    if (child == nullptr) {
        // A parent that its owner destroyed meanwhile ended the saver as
        // asked, before it began.
        return GetClientRect(parent, &client) ? SaverEnd::NoChild : SaverEnd::Ended;
    }
    ResetBodies();
    return RunFramesFollowingSize(child, settings) ? SaverEnd::Ended : SaverEnd::NoSurfaces;
}
