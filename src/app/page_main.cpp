// Quorandel on a web page: a random system in a window over the whole page,
// composed afresh at the page's new size whenever it changes (the window
// follows the browser's window, its zoom and its full screen). Escape ends
// it as it ends the program; the page then says so.
#include <cstdlib>

#include "app/full_screen_window.h"
#include "app/saver_frames.h"
#include "app/window_proc.h"
#include "sim/simulation.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int nCmdShow) {
    // Seeded as the program seeds: from the clock in whole seconds.
    std::srand(static_cast<unsigned>(_time64(nullptr)));
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = OpenFullScreenWindow(hInstance, WndProc, {0, 0, width, height}, nCmdShow);
    if (hwnd == nullptr) {
        return 1;
    }
    ResetBodies();
    // The program's own look and pause: the savers' defaults are its.
    RunFramesFollowingSize(hwnd, SaverSettings{});
    return 0;
}
