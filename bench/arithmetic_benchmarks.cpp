// The pure arithmetic of a pass: a step of the simulation, the framing of the
// view and the placement of a disc, each on a system that has run a while.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/view_framing.h"
#include "render/disc_placement.h"
#include "sim/simulation.h"

namespace {

constexpr unsigned kSeed = 20240601;
constexpr int kSettlingSteps = 1000;

// A seeded system, some way into its run.
void SettleSystem() {
    std::srand(kSeed);
    ResetBodies();
    for (int i = 0; i < kSettlingSteps; ++i) {
        StepSimulation();
    }
}

void BM_StepSimulation(benchmark::State& state) {
    SettleSystem();
    for (auto _ : state) {
        StepSimulation();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StepSimulation)->Name("StepSimulation");

void BM_ComputeViewFrame(benchmark::State& state) {
    SettleSystem();
    int width = 1920;
    int height = 1080;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_bodies);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
        benchmark::DoNotOptimize(ComputeViewFrame(g_bodies, width, height));
    }
}
BENCHMARK(BM_ComputeViewFrame)->Name("ComputeViewFrame");

void BM_PlaceDisc(benchmark::State& state) {
    SettleSystem();
    const int width = 1920;
    const int height = 1080;
    ViewFrame view = ComputeViewFrame(g_bodies, width, height).view;
    Body body = g_bodies[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(body);
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(PlaceDisc(body, view, width, height));
    }
}
BENCHMARK(BM_PlaceDisc)->Name("PlaceDisc");

}  // namespace
