// Whole drawn frames on our layer, at the screen sizes people run the program
// on, each beside a plain copy of one frame's pixels measured in the same run;
// the program's frames, and the screen savers' frames of the same systems.
//
// The frames come from the program's own passes (app/frame_pass.h): a seeded
// system, its steps per pass, the framing, a fresh system when one flies
// apart, otherwise a drawn frame. Only RenderFrame is timed. A run draws some
// hundreds of frames before any is timed, so trails have built up and
// restarts have happened, as on a screen that has been running for a while.
// The fade that opens each frame is also timed on its own, on trails the
// program's passes drew.
//
// The program pauses 10 ms after every frame, and in that pause the caches
// lose what the frame touched: every frame then starts on cold memory, and
// each line of the back buffer that the fade reads costs several times what
// it costs in a loop of frames drawn back to back. RenderFrameAfterPause
// times the frames with the program's pause before each, which is what the
// program's frames cost where it runs, and RenderFrameBackToBack the same
// frames without: each has a run of its own, and both time as many frames,
// so that their figures are of the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/frame_pass.h"
#include "app/saver_settings.h"
#include "frame_copy.h"
#include "harness/test_surface.h"
#include "harness/test_windows.h"
#include "platform/gdi/tile_map.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "render/trail_extent.h"
#include "sim/simulation.h"

namespace {

constexpr unsigned kSeed = 20240601;
constexpr int kWarmUpFrames = 400;
constexpr int kFramesTimedAlike = 300;  // 3 s of pauses, about 3 s of the program's frames

struct ScreenSize {
    int width;
    int height;
};
constexpr ScreenSize kScreens[] = {{1920, 1080}, {3840, 2160}};

// One screen's window, its surfaces and its system, kept from one timing
// round to the next so the run goes on where it left off.
struct DrawnRun {
    RenderSurfaces surfaces{};
    TrailExtent trails{};  // the savers' extent, for their runs
    std::vector<Body> bodies;
    FrameCopy copy;
    std::string error;  // why the run cannot draw, if it cannot
};

// Runs the program's passes until one draws a frame, and returns the seconds
// its drawing took: RenderFrame's, or with `trails` the savers'
// RenderSaverFrame's.
double DrawNextFrame(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr) {
    std::optional<ViewFrame> view;
    while (!(view = StepAndFrame(surfaces.width, surfaces.height))) {
    }
    const auto start = std::chrono::steady_clock::now();
    if (trails == nullptr) {
        RenderFrame(surfaces, g_bodies, *view);
    } else {
        RenderSaverFrame(surfaces, *trails, g_bodies, *view);
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

std::unique_ptr<DrawnRun> StartRun(ScreenSize screen, bool saver) {
    auto run = std::make_unique<DrawnRun>();
    run->copy = MakeFrameCopy(screen.width, screen.height);
    HWND window = CreateQuietWindow(screen.width, screen.height);
    if (window == nullptr) {
        run->error = "no window could be made";
        return run;
    }
    ShowWindow(window, SW_SHOW);
    run->surfaces = CreateRenderSurfaces(window, screen.width, screen.height);
    // A window smaller than asked for would make every frame look cheap.
    if (GetPixel(run->surfaces.windowDC, screen.width - 1, screen.height - 1) == CLR_INVALID) {
        run->error = "the window's surface does not reach its far corner (" +
                     std::to_string(screen.width - 1) + ", " + std::to_string(screen.height - 1) +
                     ")";
        return run;
    }
    run->trails = StartTrailExtent(screen.width, screen.height);
    std::srand(kSeed);
    ResetBodies();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        DrawNextFrame(run->surfaces, saver ? &run->trails : nullptr);
    }
    run->bodies = g_bodies;
    return run;
}

// The program's runs and the savers' are kept apart: each has its own
// trails. `alike` names one of the runs whose frames are timed alike.
DrawnRun& RunFor(ScreenSize screen, bool saver, int alike = 0) {
    static std::map<std::tuple<int, int, bool, int>, std::unique_ptr<DrawnRun>> runs;
    std::unique_ptr<DrawnRun>& run = runs[{screen.width, screen.height, saver, alike}];
    if (!run) {
        run = StartRun(screen, saver);
    }
    return *run;
}

void BM_FrameCopy(benchmark::State& state, ScreenSize screen) {
    FrameCopy copy = MakeFrameCopy(screen.width, screen.height);
    for (auto _ : state) {
        CopyFrame(copy);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(copy.from.size() * sizeof(std::uint32_t)));
}

// The program's frames, or with `saver` the screen savers' frames of the
// same systems.
enum class Timing {
    Free,        // as many frames as the library asks for, back to back
    BackToBack,  // kFramesTimedAlike frames of a run of their own, back to back
    AfterPause,  // the same frames of another such run, each after the pause
};
void BM_RenderFrame(benchmark::State& state, ScreenSize screen, bool saver, Timing timing) {
    const bool paused = timing == Timing::AfterPause;
    DrawnRun& run = RunFor(screen, saver, static_cast<int>(timing));
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    const double copySeconds = MedianCopySeconds(run.copy);
    g_bodies = run.bodies;
    double total = 0.0;
    const DWORD pause = paused ? PauseMilliseconds(SaverSettings{}) : 0;
    for (auto _ : state) {
        if (paused) {
            Sleep(pause);
        }
        const double seconds = DrawNextFrame(run.surfaces, saver ? &run.trails : nullptr);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    run.bodies = g_bodies;
    const double perFrame = total / static_cast<double>(state.iterations());
    state.counters["copy_us"] = copySeconds * 1e6;
    state.counters["vs_copy"] = perFrame / copySeconds;
}

// The smallest rectangle on the tiles of our layer's map of changes that holds
// every pixel of `dc` that is not black.
RECT ColouredTiles(HDC dc, int width, int height) {
    RECT box = {width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) != 0) {
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                       std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
    }
    if (box.left >= box.right) {
        return {0, 0, 0, 0};
    }
    const auto down = [](LONG v, LONG tile) { return v / tile * tile; };
    const auto up = [](LONG v, LONG tile, LONG limit) {
        return std::min((v + tile - 1) / tile * tile, limit);
    };
    return {down(box.left, kTileWidth), down(box.top, kTileHeight),
            up(box.right, kTileWidth, width), up(box.bottom, kTileHeight, height)};
}

// The fade that opens every frame of the program, on its own: AlphaBlend of
// the black fade layer over a back buffer whose trails the program's passes
// built up, on memory contexts alone. A fade changes the picture, so each
// timed one starts from the same picture, kept aside: its coloured tiles are
// copied back, which counts every row of them as coloured, then faded once
// untimed, after which the back buffer knows again which of its rows are
// black, as it does after every frame of the program.
void BM_FadeTrails(benchmark::State& state, ScreenSize screen) {
    const RenderSurfaces surfaces = CreateRenderSurfaces(nullptr, screen.width, screen.height);
    if (!RenderSurfacesMade(surfaces)) {
        state.SkipWithError("the surfaces could not be made");
        return;
    }
    // The trails of a system just started, when its discs are at their
    // largest, once they have grown to their full length: the passes of the
    // run up to its next fresh system, then as many frames as a fade takes
    // to settle every level.
    std::srand(kSeed);
    ResetBodies();
    for (int drawn = 0; drawn < kWarmUpFrames;) {
        drawn += StepAndDraw(surfaces) == PassEnd::Drawn ? 1 : 0;
    }
    while (StepAndDraw(surfaces) != PassEnd::Restarted) {
    }
    for (int drawn = 0; drawn < kFadesToSettle;) {
        drawn += StepAndDraw(surfaces) == PassEnd::Drawn ? 1 : 0;
    }
    const MemorySurface picture(screen.width, screen.height);
    BitBlt(picture.dc(), 0, 0, screen.width, screen.height, surfaces.backDC, 0, 0, SRCCOPY);
    const RECT trails = ColouredTiles(picture.dc(), screen.width, screen.height);
    const int trailsWidth = trails.right - trails.left;
    const int trailsHeight = trails.bottom - trails.top;
    const auto fade = [&](int left, int top, int width, int height) {
        AlphaBlend(surfaces.backDC, left, top, width, height, surfaces.fadeDC, left, top, width,
                   height, fadeBlend);
    };
    fade(0, 0, screen.width, screen.height);
    for (auto _ : state) {
        BitBlt(surfaces.backDC, trails.left, trails.top, trailsWidth, trailsHeight, picture.dc(),
               trails.left, trails.top, SRCCOPY);
        fade(trails.left, trails.top, trailsWidth, trailsHeight);
        const auto start = std::chrono::steady_clock::now();
        fade(0, 0, screen.width, screen.height);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    ReleaseRenderSurfaces(surfaces);
}

[[maybe_unused]] const bool g_registered = [] {
    for (const ScreenSize screen : kScreens) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        benchmark::RegisterBenchmark(("FrameCopy/" + size).c_str(), BM_FrameCopy, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RenderFrame/" + size).c_str(), BM_RenderFrame, screen, false,
                                     Timing::Free)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        // Timed by frames, not by time: a frame's few microseconds after
        // each 10 ms pause would take minutes to add up to the half second
        // the library aims for.
        for (const auto& [name, timing] :
             {std::pair{"RenderFrameBackToBack/", Timing::BackToBack},
              std::pair{"RenderFrameAfterPause/", Timing::AfterPause}}) {
            benchmark::RegisterBenchmark((name + size).c_str(), BM_RenderFrame, screen, false,
                                         timing)
                ->UseManualTime()
                ->Iterations(kFramesTimedAlike)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(("RenderSaverFrame/" + size).c_str(), BM_RenderFrame, screen,
                                     true, Timing::Free)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FadeTrails/" + size).c_str(), BM_FadeTrails, screen)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
