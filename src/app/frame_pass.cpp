#include "app/frame_pass.h"

#include "app/view_framing.h"

std::optional<ViewFrame> StepAndFrame(int width, int height) {
    for (int i = 0; i < kStepsPerPass; ++i) {
        StepSimulation();
    }
    const ViewFraming framing = ComputeViewFrame(g_bodies, width, height);
    if (HasFlownApart(framing.spread)) {
        ResetBodies();
        return std::nullopt;
    }
    return framing.view;
}

PassEnd StepAndDraw(const RenderSurfaces& surfaces, TrailExtent* trails) {
    const std::optional<ViewFrame> view = StepAndFrame(surfaces.width, surfaces.height);
    if (!view) {
        return PassEnd::Restarted;
    }
    if (trails == nullptr) {
        RenderFrame(surfaces, g_bodies, *view);
    } else {
        RenderSaverFrame(surfaces, *trails, g_bodies, *view);
    }
    return PassEnd::Drawn;
}
