// quorandel.scr: Quorandel as a Windows screen saver. The command line says
// which form: full screen over every monitor, a preview inside the settings'
// pane, or the settings dialog. The first two run with the settings kept.
// Where their drawing surfaces cannot be made they end with status 1, and
// put no message box over the screen or into the preview pane: nobody is
// there to read it, and it would hold the screen saver up.
#include <cstdint>

#include "app/frame_loop.h"
#include "app/full_screen_window.h"
#include "app/saver_args.h"
#include "app/saver_child.h"
#include "app/saver_registry.h"
#include "app/saver_seed.h"
#include "app/saver_window_proc.h"
#include "app/settings_dialog.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"

namespace {

HWND HandleFromNumber(std::uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}

// Every monitor is covered (the virtual screen, whose origin may lie left of
// or above the primary monitor's); the animation plays on the primary
// monitor exactly as the program shows it, the others stay black.
int RunFullScreen(HINSTANCE instance, int showCommand, const SaverSettings& settings) {
    SeedSaverSystem();
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    WatchPointerFrom(pointer);

    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT virtualScreen = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    HWND hwnd = OpenFullScreenWindow(instance, SaverFullScreenProc, virtualScreen, showCommand);
    if (hwnd == nullptr) {
        return 1;
    }

    ResetBodies();
    const RenderSurfaces surfaces =
        CreateSaverSurfaces(hwnd, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!RenderSurfacesMade(surfaces)) {
        return 1;
    }
    // The primary monitor's origin is (0, 0) of the screen: frames drawn at
    // the window's (0, 0) land there.
    SetViewportOrgEx(surfaces.windowDC, -left, -top, nullptr);
    TrailExtent trails = SaverTrails(surfaces.width, surfaces.height, settings);
    RunFrameLoop(surfaces, &trails, settings);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine,
                   int nCmdShow) {
    const SaverArgs args = ParseSaverArgs(lpCmdLine);
    switch (args.mode) {
        case SaverMode::FullScreen:
            return RunFullScreen(hInstance, nCmdShow, ReadSaverSettings());
        case SaverMode::Preview:
            return RunSaverInside(hInstance, HandleFromNumber(args.window), ReadSaverSettings()) ==
                           SaverEnd::Ended
                       ? 0
                       : 1;
        case SaverMode::Settings:
        default:
            return ShowSettingsDialog(hInstance, HandleFromNumber(args.window));
    }
}
