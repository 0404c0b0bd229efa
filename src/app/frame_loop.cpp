#include "app/frame_loop.h"

#include "app/view_framing.h"

bool g_running = true;

PassEnd RunFramePass(const RenderSurfaces& surfaces, FramedScreen screen) {
    // Everything queued is handled, even what arrives behind a quit message.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_running = false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    for (int i = 0; i < kStepsPerPass; ++i) {
        StepSimulation();
    }

    const bool miniature = screen.width > 0 && screen.height > 0 &&
                           (screen.width != surfaces.width || screen.height != surfaces.height);
    const int framedWidth = miniature ? screen.width : surfaces.width;
    const int framedHeight = miniature ? screen.height : surfaces.height;
    const ViewFraming framing = ComputeViewFrame(g_bodies, framedWidth, framedHeight);
    if (HasFlownApart(framing.spread)) {
        ResetBodies();
        return PassEnd::Restarted;
    }
    const ViewFrame view = miniature ? MiniatureView(framing.view, framedWidth, framedHeight,
                                                     surfaces.width, surfaces.height)
                                     : framing.view;
    RenderFrame(surfaces, g_bodies, view);
    return PassEnd::Drawn;
}

void RunFrameStep(const RenderSurfaces& surfaces, FramedScreen screen) {
    // A fresh system starts at once, without a pause.
    if (RunFramePass(surfaces, screen) == PassEnd::Drawn) {
        Sleep(kPauseMilliseconds);
    }
}

void RunFrameLoop(const RenderSurfaces& surfaces) {
    while (g_running) {
        RunFrameStep(surfaces);
    }
}
