// Whole drawn frames on our layer, at the screen sizes people run the program
// on, each beside a plain copy of one frame's pixels measured in the same run;
// the program's frames, and the screen savers' frames of the same systems.
//
// The frames come from the program's own passes (app/frame_pass.h): a seeded
// system, its steps per pass, the framing, a fresh system when one flies
// apart, otherwise a drawn frame. Only RenderFrame is timed. A run draws some
// hundreds of frames before any is timed, so trails have built up and
// restarts have happened, as on a screen that has been running for a while.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/frame_pass.h"
#include "frame_copy.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"
#include "support/test_windows.h"

namespace {

constexpr unsigned kSeed = 20240601;
constexpr int kWarmUpFrames = 400;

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

// The program's runs and the savers' are kept apart: each has its own trails.
DrawnRun& RunFor(ScreenSize screen, bool saver) {
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<DrawnRun>> runs;
    std::unique_ptr<DrawnRun>& run = runs[{screen.width, screen.height, saver}];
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
void BM_RenderFrame(benchmark::State& state, ScreenSize screen, bool saver) {
    DrawnRun& run = RunFor(screen, saver);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    const double copySeconds = MedianCopySeconds(run.copy);
    g_bodies = run.bodies;
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = DrawNextFrame(run.surfaces, saver ? &run.trails : nullptr);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    run.bodies = g_bodies;
    const double perFrame = total / static_cast<double>(state.iterations());
    state.counters["copy_us"] = copySeconds * 1e6;
    state.counters["vs_copy"] = perFrame / copySeconds;
}

[[maybe_unused]] const bool g_registered = [] {
    for (const ScreenSize screen : kScreens) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        benchmark::RegisterBenchmark(("FrameCopy/" + size).c_str(), BM_FrameCopy, screen)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RenderFrame/" + size).c_str(), BM_RenderFrame, screen,
                                     false)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("RenderSaverFrame/" + size).c_str(), BM_RenderFrame,
                                     screen, true)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
