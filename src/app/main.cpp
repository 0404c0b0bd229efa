// Quorandel's start: a top-most borderless window over the whole screen, no
// cursor, a random system, and the frame loop until Escape or a close. Nothing
// is released at the end; the process's end does that. The start-up failures
// it reports are a window it could not make and drawing surfaces it could
// not make, which would leave the screen black.
#include <cstdlib>
#include <ctime>

#include "app/frame_loop.h"
#include "app/full_screen_window.h"
#include "app/window_proc.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int nCmdShow) {
    // Seeded from the clock in whole seconds, cut to its low 32 bits: starts in
    // different seconds draw different systems, two in the same second the same.
    std::srand(static_cast<unsigned>(_time64(nullptr)));

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);

    HWND hwnd = OpenFullScreenWindow(hInstance, WndProc, {0, 0, width, height}, nCmdShow);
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
