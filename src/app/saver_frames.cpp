#include "app/saver_frames.h"

#include "app/frame_loop.h"
#include "render/renderer.h"

namespace {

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
    while (g_running) {
        RunFrameStep(surfaces);
        ClientSize(window, width, height);
        if (g_running && (width != surfaces.width || height != surfaces.height)) {
            // The trails start again on the new surfaces.
            ReleaseRenderSurfaces(surfaces);
            surfaces = CreateRenderSurfaces(window, width, height);
        }
    }
}
