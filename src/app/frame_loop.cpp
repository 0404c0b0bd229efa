#include "app/frame_loop.h"

bool g_running = true;

PassEnd RunFramePass(const RenderSurfaces& surfaces) {
    // Everything queued is handled, even what arrives behind a quit message.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_running = false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return StepAndDraw(surfaces);
}

void RunFrameStep(const RenderSurfaces& surfaces) {
    // A fresh system starts at once, without a pause.
    if (RunFramePass(surfaces) == PassEnd::Drawn) {
        Sleep(kPauseMilliseconds);
    }
}

void RunFrameLoop(const RenderSurfaces& surfaces) {
    while (g_running) {
        RunFrameStep(surfaces);
    }
}
