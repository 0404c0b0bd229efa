/*
 * Advances g_bodies and frames them where they end up, then draws that view or replaces the
 * system. An empty view tells StepAndDraw that the reset has already happened.
 */
#include "app/frame_pass.h"

#include "app/view_framing.h"

std::optional<ViewFrame> StepAndFrame(int width, int height, FramedScreen screen,
                                      double discScale) {
    for (int i = 0; i < kStepsPerPass; ++i) {
        StepSimulation();
    }
    // For a 1920x1080 screen on 192x108 surfaces, the framing is computed at 1920x1080 and then
    // scaled down; a zero or equal size skips the scaling.
    const bool miniature =
        screen.width > 0 && screen.height > 0 && (screen.width != width || screen.height != height);
    const int framedWidth = miniature ? screen.width : width;
    const int framedHeight = miniature ? screen.height : height;
    const ViewFraming framing = ComputeViewFrame(g_bodies, framedWidth, framedHeight, discScale);
    // Tested before any view is returned, so a system that flew apart is never drawn.
    if (HasFlownApart(framing.spread)) {
        ResetBodies();
        return std::nullopt;
    }
    return miniature ? MiniatureView(framing.view, framedWidth, framedHeight, width, height)
                     : framing.view;
}

PassEnd StepAndDraw(const RenderSurfaces& surfaces, TrailExtent* trails, FramedScreen screen,
                    const FrameLook& look) {
    const std::optional<ViewFrame> view =
        StepAndFrame(surfaces.width, surfaces.height, screen, look.discScale);
    if (!view) {
        return PassEnd::Restarted;
    }
    if (trails == nullptr) {
        RenderFrame(surfaces, g_bodies, *view, look);
    } else {
        RenderSaverFrame(surfaces, *trails, g_bodies, *view, look);
    }
    return PassEnd::Drawn;
}
