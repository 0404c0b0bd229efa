// A long headless run: a million passes of the frame loop, without its pauses,
// on a small screen. Memory and GDI objects must not grow.
//   SDL_VIDEODRIVER=offscreen quorandel_soak [passes]
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/frame_loop.h"
#include "harness/test_windows.h"
#include "platform/win32.h"
#include "render/renderer.h"

namespace {

// Resident memory in kilobytes.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

}  // namespace

int main(int argc, char** argv) {
    const long passes = argc > 1 ? std::atol(argv[1]) : 1000000;
    HWND window = CreateQuietWindow(320, 240);
    if (window == nullptr) {
        std::fprintf(stderr, "soak: no window; run it with SDL_VIDEODRIVER=offscreen\n");
        return 2;
    }
    std::srand(1);
    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, 320, 240);

    long restarts = 0;
    long startMemory = 0;
    DWORD startObjects = 0;
    for (long pass = 0; pass < passes; ++pass) {
        if (pass == passes / 100) {
            // Measured once the run has settled.
            startMemory = ResidentKilobytes();
            startObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        }
        restarts += RunFramePass(surfaces) == PassEnd::Restarted ? 1 : 0;
    }
    const long endMemory = ResidentKilobytes();
    const DWORD endObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::printf(
        "soak: %ld passes, %ld restarts; resident memory %ld -> %ld KiB; GDI objects %lu -> %lu\n",
        passes, restarts, startMemory, endMemory, static_cast<unsigned long>(startObjects),
        static_cast<unsigned long>(endObjects));
    const bool steady = endMemory <= startMemory && endObjects <= startObjects;
    std::printf("soak: %s\n", steady ? "steady" : "GREW");
    return steady ? 0 : 1;
}
