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

// The size of the monitor `window` is on (most of it, else the nearest), as
// XScreenSaver gives each monitor a hack in a window of that monitor's size
// and a preview pane may sit on any of them. Where the system tells no
// monitor, the primary one.
FramedScreen MonitorOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
        return FramedScreen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return FramedScreen{static_cast<int>(info.rcMonitor.right - info.rcMonitor.left),
                        static_cast<int>(info.rcMonitor.bottom - info.rcMonitor.top)};
}

}  // namespace

FramedScreen SaverFraming(const FramedScreen& monitor, int width, int height) {
    if (width >= monitor.width && height >= monitor.height) {
        return FramedScreen{};
    }
    return monitor;
}

bool RunFramesFollowingSize(HWND window, const SaverSettings& settings) {
    int width = 0;
    int height = 0;
    ClientSize(window, width, height);
    g_windowMoved = false;
    RenderSurfaces surfaces = CreateSaverSurfaces(window, width, height);
    if (!RenderSurfacesMade(surfaces)) {
        ReleaseRenderSurfaces(surfaces);
        return false;
    }
    TrailExtent trails = SaverTrails(width, height, settings);
    FramedScreen framed = SaverFraming(MonitorOf(window), width, height);
    std::optional<FrameRate> frameRate;
    FrameRate* shown = ShownFrameRate(settings, surfaces.windowDC, frameRate);
    while (g_running) {
        RunPacedPass(surfaces, kKeepTrailExtent ? &trails : nullptr, framed, settings, shown);
        ClientSize(window, width, height);
        if (g_running && (width != surfaces.width || height != surfaces.height)) {
            // The trails start again on the new surfaces.
            ReleaseRenderSurfaces(surfaces);
            surfaces = CreateSaverSurfaces(window, width, height);
            if (!RenderSurfacesMade(surfaces)) {
                ReleaseRenderSurfaces(surfaces);
                return false;
            }
            trails = SaverTrails(width, height, settings);
            framed = SaverFraming(MonitorOf(window), width, height);
            if (shown != nullptr) {
                shown->ShownNowhere();
            }
        } else if (g_running && g_windowMoved) {
            // The same size, perhaps on another monitor: on Wayland the
            // window learns its output only once its surface entered it.
            g_windowMoved = false;
            framed = SaverFraming(MonitorOf(window), width, height);
        }
    }
    return true;
}
