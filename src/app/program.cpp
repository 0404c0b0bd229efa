// Nothing is released at the end; the process's end does that. The start-up
// failures it reports are a window it could not make and drawing surfaces it
// could not make, which would leave the screen black.
#include "app/program.h"

#include "app/frame_loop.h"
#include "app/full_screen_window.h"
#include "app/window_proc.h"
#include "render/renderer.h"
#include "sim/simulation.h"

int RunProgram(HINSTANCE instance, int nCmdShow) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);

    HWND hwnd = OpenFullScreenWindow(instance, WndProc, {0, 0, width, height}, nCmdShow);
    if (hwnd == nullptr) {
        return 1;
    }

    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(hwnd, width, height);
    if (!RenderSurfacesMade(surfaces)) {
        MessageBoxW(nullptr, L"Quorandel could not make its drawing surfaces.", L"Quorandel",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    RunFrameLoop(surfaces);
    return 0;
}
