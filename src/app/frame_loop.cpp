/*
 * Empties the message queue, steps and draws, then sleeps if a frame was drawn, until g_running
 * falls. Window procedures run from DispatchMessageW inside the pass, so a quit or an overwritten
 * window is known before drawing begins.
 */
#include "app/frame_loop.h"

#include <optional>

bool g_running = true;
bool g_windowOverwritten = false;
bool g_windowMoved = false;

FrameLook SaverLook(const SaverSettings& settings) {
    return FrameLook{FadeAlpha(settings), DiscScale(settings)};
}

TrailExtent SaverTrails(int width, int height, const SaverSettings& settings) {
    // The alpha is the one SaverLook draws with, so the extent lasts as long as the fade on
    // screen.
    return StartTrailExtent(width, height, FadeAlpha(settings), kFadeLeavesFloor);
}

PassEnd RunFramePass(const RenderSurfaces& surfaces, TrailExtent* trails, FramedScreen screen,
                     const SaverSettings& settings, FrameRate* frameRate) {
    // Everything queued is handled, even what arrives behind a quit message.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_running = false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Taken after the messages, so a repaint handled just now counts for this frame. If the pass
    // restarts instead of drawing, wholeCopyDue stays set for the next drawn frame.
    if (trails != nullptr && g_windowOverwritten) {
        trails->wholeCopyDue = true;
        g_windowOverwritten = false;
    }
    FrameLook look = SaverLook(settings);
    if (frameRate != nullptr) {
        look.caption = frameRate->Caption();
    }
    const PassEnd end = StepAndDraw(surfaces, trails, screen, look);
    // Counted after drawing, so a new rate first shows on the following frame; restarts do not
    // count.
    if (frameRate != nullptr && end == PassEnd::Drawn) {
        frameRate->CountFrame(GetTickCount());
    }
    return end;
}

void RunPacedPass(const RenderSurfaces& surfaces, TrailExtent* trails, FramedScreen screen,
                  const SaverSettings& settings, FrameRate* frameRate) {
    // A fresh system starts at once, without a pause.
    if (RunFramePass(surfaces, trails, screen, settings, frameRate) == PassEnd::Drawn) {
        Sleep(PauseMilliseconds(settings));
    }
}

void RunFrameLoop(const RenderSurfaces& surfaces, TrailExtent* trails,
                  const SaverSettings& settings) {
    // Holds what `shown` points to, so it must outlive the loop.
    std::optional<FrameRate> frameRate;
    FrameRate* shown = ShownFrameRate(settings, surfaces.windowDC, frameRate);
    while (g_running) {
        RunPacedPass(surfaces, trails, {}, settings, shown);
    }
}
