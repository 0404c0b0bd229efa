#include "app/frame_pass.h"

#include "app/view_framing.h"

PassEnd StepAndDraw(const RenderSurfaces& surfaces) {
    for (int i = 0; i < kStepsPerPass; ++i) {
        StepSimulation();
    }

    const ViewFraming framing = ComputeViewFrame(g_bodies, surfaces.width, surfaces.height);
    if (HasFlownApart(framing.spread)) {
        ResetBodies();
        return PassEnd::Restarted;
    }
    RenderFrame(surfaces, g_bodies, framing.view);
    return PassEnd::Drawn;
}
