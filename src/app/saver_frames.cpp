#include "app/saver_frames.h"

#include "app/frame_loop.h"
#include "render/renderer.h"

namespace {

// On Windows the saver keeps its trails' extent itself, since GDI fades and
// copies all it is given. Our layer already passes over what cannot change,
// for less than the extent's boxes cost, and brings back a window whose
// pixels the display lost only on a whole copy: there the saver draws its
// frames whole, as the program does.
#if defined(_WIN32)
constexpr bool kKeepTrailExtent = true;
#else
constexpr bool kKeepTrailExtent = false;
#endif

// The client area's size; at least one pixel each way, as a bitmap needs.
void ClientSize(HWND window, int& width, int& height) {
    RECT client{0, 0, 1, 1};
    GetClientRect(window, &client);
    width = client.right > 1 ? client.right : 1;
    height = client.bottom > 1 ? client.bottom : 1;
}

}  // namespace

void RunFramesFollowingSize(HWND window) {
    int width = 0;
    int height = 0;
    ClientSize(window, width, height);
    RenderSurfaces surfaces = CreateRenderSurfaces(window, width, height);
    TrailExtent trails = StartTrailExtent(width, height);
    while (g_running) {
        RunFrameStep(surfaces, kKeepTrailExtent ? &trails : nullptr);
        ClientSize(window, width, height);
        if (g_running && (width != surfaces.width || height != surfaces.height)) {
            // The trails start again on the new surfaces.
            ReleaseRenderSurfaces(surfaces);
            surfaces = CreateRenderSurfaces(window, width, height);
            trails = StartTrailExtent(width, height);
        }
    }
}
