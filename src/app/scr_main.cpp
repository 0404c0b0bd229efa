// quorandel.scr: Quorandel as a Windows screen saver. The command line says
// which form: full screen over every monitor, a preview inside the settings'
// pane, or the settings, of which there are none.
#include <cstdint>

#include "app/frame_loop.h"
#include "app/saver_args.h"
#include "app/saver_child.h"
#include "app/saver_seed.h"
#include "app/saver_window_proc.h"
#include "app/full_screen_window.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"

namespace {

HWND HandleFromNumber(std::uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}

int ShowSettings(std::uint32_t owner) {
    HWND window = HandleFromNumber(owner);
    MessageBoxW(IsWindow(window) ? window : nullptr,
                L"Quorandel has no settings: the three bodies need none.", L"Quorandel", MB_OK);
    return 0;
}

// Every monitor is covered (the virtual screen, whose origin may lie left of
// or above the primary monitor's); the animation plays on the primary
// monitor exactly as the program shows it, the others stay black.
int RunFullScreen(HINSTANCE instance, int showCommand) {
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
    const RenderSurfaces surfaces = CreateRenderSurfaces(hwnd, GetSystemMetrics(SM_CXSCREEN),
                                                         GetSystemMetrics(SM_CYSCREEN));
    // The primary monitor's origin is (0, 0) of the screen: frames drawn at
    // the window's (0, 0) land there.
    SetViewportOrgEx(surfaces.windowDC, -left, -top, nullptr);
    TrailExtent trails = StartTrailExtent(surfaces.width, surfaces.height);
    RunFrameLoop(surfaces, &trails);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine,
                   int nCmdShow) {
    const SaverArgs args = ParseSaverArgs(lpCmdLine);
    switch (args.mode) {
        case SaverMode::FullScreen:
            return RunFullScreen(hInstance, nCmdShow);
        case SaverMode::Preview:
            return RunSaverInside(hInstance, HandleFromNumber(args.window), SaverSettings{});
        case SaverMode::Settings:
        default:
            return ShowSettings(args.window);
    }
}
