// A screen saver's preview shows the full-screen frame in miniature, so that
// the bodies are there to see: the preview's own pass (the trails' extent
// kept, a 1920 x 1080 monitor framed), sampled every hundred passes (a
// second of the saver's run: each pass is followed by its 10 ms pause) over
// thirty of them, for many seeds, shows all three bodies in at least 80% of
// the samples and none in at most 5%. The pass draws through GDI alone, so
// here it draws on memory contexts, the pane's copy included, with no
// window; the samples are the back buffer's pixels, what each frame copies to
// the pane. Under Wine on Wine's GDI, natively on our layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "harness/figures.h"
#include "harness/test_surface.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "render/trail_extent.h"
#include "sim/simulation.h"

namespace {

struct PreviewPane {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PreviewPane& c, std::ostream* out) {
    *out << c.name;
}

class PreviewPass : public testing::TestWithParam<PreviewPane> {};

TEST_P(PreviewPass, ShowsTheBodiesMostOfTheTime) {
    const PreviewPane& pane = GetParam();
    constexpr FramedScreen kScreen = {1920, 1080};
    constexpr int kPassesPerSample = 100;
    constexpr int kSamplesPerSeed = 30;
    constexpr unsigned kSeeds = 20;

    RenderSurfaces surfaces = CreateRenderSurfaces(nullptr, pane.width, pane.height);
    ASSERT_TRUE(RenderSurfacesMade(surfaces));
    // The pane: a memory context in the window's place.
    const MemorySurface shown(pane.width, pane.height);
    const HDC screenDC = surfaces.windowDC;
    surfaces.windowDC = shown.dc();
    g_running = true;

    int samples = 0;
    int allThree = 0;
    int none = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        const RECT whole = {0, 0, pane.width, pane.height};
        FillRect(surfaces.backDC, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TrailExtent trails = StartTrailExtent(pane.width, pane.height);
        std::srand(seed);
        ResetBodies();
        for (int sample = 0; sample < kSamplesPerSeed; ++sample) {
            for (int pass = 0; pass < kPassesPerSample; ++pass) {
                RunFramePass(surfaces, &trails, kScreen);
            }
            const std::vector<COLORREF> pixels =
                ReadPixels(surfaces.backDC, pane.width, pane.height);
            int bodiesShown = 0;
            for (const Body& body : g_bodies) {
                bodiesShown +=
                    std::find(pixels.begin(), pixels.end(), body.color) != pixels.end() ? 1 : 0;
            }
            ++samples;
            allThree += bodiesShown == 3 ? 1 : 0;
            none += bodiesShown == 0 ? 1 : 0;
        }
    }
    surfaces.windowDC = screenDC;
    ReleaseRenderSurfaces(surfaces);

    EXPECT_GE(allThree * 100, 80 * samples)
        << allThree << " of " << samples << " samples showed all three bodies";
    EXPECT_LE(none * 100, 5 * samples) << none << " of " << samples << " samples showed no body";
    RecordFigure("samples", samples);
    RecordFigure("samples_with_all_three_bodies", allThree);
    RecordFigure("samples_with_no_body", none);
}

INSTANTIATE_TEST_SUITE_P(Panes, PreviewPass,
                         testing::Values(PreviewPane{"windows_preview_size", 152, 112},
                                         PreviewPane{"settings_pane", 400, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
