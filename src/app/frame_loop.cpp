#include "app/frame_loop.h"

bool g_running = true;
bool g_windowOverwritten = false;

PassEnd RunFramePass(const RenderSurfaces& surfaces, TrailExtent* trails, FramedScreen screen) {
    // Everything queued is handled, even what arrives behind a quit message.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_running = false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (trails != nullptr && g_windowOverwritten) {
        trails->wholeCopyDue = true;
        g_windowOverwritten = false;
    }
    return StepAndDraw(surfaces, trails, screen);
}

void RunFrameStep(const RenderSurfaces& surfaces, TrailExtent* trails, FramedScreen screen) {
    // A fresh system starts at once, without a pause.
    if (RunFramePass(surfaces, trails, screen) == PassEnd::Drawn) {
        Sleep(kPauseMilliseconds);
    }
}

void RunFrameLoop(const RenderSurfaces& surfaces, TrailExtent* trails) {
    while (g_running) {
        RunFrameStep(surfaces, trails);
    }
}
