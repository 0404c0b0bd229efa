#include "app/saver_frames.h"

#include <optional>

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

// The monitor whose full-screen frame a window smaller than it shows in
// miniature: the primary monitor, where the Windows saver animates, and on
// Linux the first display SDL reports, the X screen's primary monitor.
FramedScreen Monitor() {
    return FramedScreen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A window as large as the monitor in both directions is full screen, framed
// at its own size as the program frames its window; a smaller one is a
// preview, showing the monitor's frame in miniature.
FramedScreen FramedFor(const FramedScreen& monitor, int width, int height) {
    if (width >= monitor.width && height >= monitor.height) {
        return FramedScreen{};
    }
    return monitor;
}

}  // namespace

void RunFramesFollowingSize(HWND window, const SaverSettings& settings) {
    int width = 0;
    int height = 0;
    ClientSize(window, width, height);
    RenderSurfaces surfaces = CreateRenderSurfaces(window, width, height);
    const int fadeAlpha = FadeAlpha(settings);
    TrailExtent trails = StartTrailExtent(width, height, fadeAlpha, kFadeLeavesFloor);
    FramedScreen framed = FramedFor(Monitor(), width, height);
    std::optional<FrameRate> frameRate;
    FrameRate* shown = ShownFrameRate(settings, surfaces.windowDC, frameRate);
    while (g_running) {
        RunFrameStep(surfaces, kKeepTrailExtent ? &trails : nullptr, framed, settings, shown);
        ClientSize(window, width, height);
        if (g_running && (width != surfaces.width || height != surfaces.height)) {
            // The trails start again on the new surfaces.
            ReleaseRenderSurfaces(surfaces);
            surfaces = CreateRenderSurfaces(window, width, height);
            trails = StartTrailExtent(width, height, fadeAlpha, kFadeLeavesFloor);
            // The monitor may have changed with it (the daemon's screen, the
            // page's window).
            framed = FramedFor(Monitor(), width, height);
            if (shown != nullptr) {
                shown->ShownNowhere();
            }
        }
    }
}
