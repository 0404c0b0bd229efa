// The savers' screen, left running, is black away from where the discs have
// just been, and the ends of their trails go to black pixel by pixel, with no
// square of the tiles the saver keeps its extent in ever showing. The
// savers' own frame pass draws, with no pause between passes, and the
// pictures are read from its back buffer: under Wine on Wine's GDI, whose
// fade leaves a floor, natively on our layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "harness/figures.h"
#include "harness/test_surface.h"
#include "harness/test_windows.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "render/trail_extent.h"
#include "sim/simulation.h"

namespace {

// The passes a second holds at the savers' default pause (10 ms): at most
// that many, as drawing takes time too.
constexpr int kPassesPerSecond = 100;

// The brightest channel of a pixel.
int Level(COLORREF pixel) {
    const int red = GetRValue(pixel);
    const int green = GetGValue(pixel);
    const int blue = GetBValue(pixel);
    return red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
}

// A saver's surfaces on a hidden window, its extent, and a seeded system.
class SaverRun {
public:
    SaverRun(int width, int height, const SaverSettings& settings, unsigned seed)
        : settings_(settings),
          window_(CreateQuietWindow(width, height)),
          surfaces_(CreateSaverSurfaces(window_, width, height)),
          trails_(SaverTrails(width, height, settings)) {
        g_running = true;
        g_windowOverwritten = false;
        std::srand(seed);
        ResetBodies();
    }
    ~SaverRun() {
        ReleaseRenderSurfaces(surfaces_);
        DestroyWindow(window_);
    }
    SaverRun(const SaverRun&) = delete;
    SaverRun& operator=(const SaverRun&) = delete;

    bool Made() const { return window_ != nullptr && RenderSurfacesMade(surfaces_); }

    // The frames before the current one whose discs the saver keeps.
    int KeptFrames() const { return trails_.history; }

    // One pass of the saver's, as its loop runs them; true when it drew.
    bool Pass() { return RunFramePass(surfaces_, &trails_, {}, settings_) == PassEnd::Drawn; }

    // The disc boxes of the frame just drawn, one per body, as the pass
    // recorded them.
    const std::array<PixelBox, kTrailPaths>& LastDiscs() const {
        return trails_.inked[trails_.frame % (trails_.history + 1)];
    }

    std::vector<COLORREF> BackBuffer() const {
        return ReadPixelsAtOnce(surfaces_.backDC, surfaces_.width, surfaces_.height);
    }

private:
    SaverSettings settings_;
    HWND window_;
    RenderSurfaces surfaces_;
    TrailExtent trails_;
};

// Whether the pixel's centre lies within `margin` pixels of the disc whose box
// the pass recorded; a disc clipped by the surface's edge counts as its box.
bool NearDisc(const PixelBox& box, int x, int y, double margin) {
    if (box.right <= box.left || box.bottom <= box.top) {
        return false;
    }
    if (box.right - box.left != box.bottom - box.top) {
        return x >= box.left - margin && x < box.right + margin && y >= box.top - margin &&
               y < box.bottom + margin;
    }
    const double radius = (box.right - box.left) / 2.0 + margin;
    const double dx = x + 0.5 - (box.left + box.right) / 2.0;
    const double dy = y + 0.5 - (box.top + box.bottom) / 2.0;
    return dx * dx + dy * dy <= radius * radius;
}

struct LeftRunning {
    const char* name;
    SaverSettings settings;
};

void PrintTo(const LeftRunning& c, std::ostream* out) {
    *out << c.name;
}

class SaverLeftRunning : public testing::TestWithParam<LeftRunning> {};

// The share of the pixels away from the discs of the last `frames` frames in
// `discs` (with a margin of two pixels) that are black, and how many pixels
// that is.
struct AwayFromDiscs {
    double blackShare;
    long pixels;
};

AwayFromDiscs BlackAwayFrom(const std::deque<std::array<PixelBox, kTrailPaths>>& discs,
                            std::size_t frames, const std::vector<COLORREF>& pixels, int width,
                            int height) {
    constexpr double kMargin = 2.0;
    std::vector<char> nearPaths(pixels.size(), 0);
    for (std::size_t frame = discs.size() - std::min(frames, discs.size()); frame < discs.size();
         ++frame) {
        for (const PixelBox& box : discs[frame]) {
            const int margin = static_cast<int>(kMargin) + 1;
            for (int y = std::max(box.top - margin, 0); y < std::min(box.bottom + margin, height);
                 ++y) {
                for (int x = std::max(box.left - margin, 0);
                     x < std::min(box.right + margin, width); ++x) {
                    if (NearDisc(box, x, y, kMargin)) {
                        nearPaths[static_cast<std::size_t>(y) * width + x] = 1;
                    }
                }
            }
        }
    }
    long away = 0;
    long black = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (nearPaths[i] == 0) {
            ++away;
            black += pixels[i] == 0 ? 1 : 0;
        }
    }
    return {100.0 * static_cast<double>(black) / static_cast<double>(away), away};
}

// Three minutes' worth of passes at the default pause (more passes than three
// minutes draw), on a screen of the size most people run it on: away from
// the discs of the last second, 99 in 100 pixels are black, at the
// program's short trails and at the longest. On the way, every half
// minute's worth, whatever system is on the screen then, all is black away
// from the discs of the frames the saver keeps (a longest trail lasts
// longer than a second, and a fast system draws long ones).
TEST_P(SaverLeftRunning, IsBlackAwayFromTheLastSecondsPathsAfterThreeMinutes) {
    constexpr int kWidth = 1920;
    constexpr int kHeight = 1080;
    constexpr int kPasses = 180 * kPassesPerSecond;
    constexpr int kHalfMinute = 30 * kPassesPerSecond;
    SaverRun run(kWidth, kHeight, GetParam().settings, 11);
    ASSERT_TRUE(run.Made());
    // This frame's discs and those of the frames the saver keeps.
    const std::size_t kept = static_cast<std::size_t>(run.KeptFrames()) + 1;
    std::deque<std::array<PixelBox, kTrailPaths>> discs;
    int drawn = 0;
    for (int pass = 1; pass <= kPasses; ++pass) {
        if (run.Pass()) {
            ++drawn;
            discs.push_back(run.LastDiscs());
            if (discs.size() > std::max<std::size_t>(kPassesPerSecond, kept)) {
                discs.pop_front();
            }
        }
        if (pass % kHalfMinute == 0) {
            const std::vector<COLORREF> pixels = run.BackBuffer();
            const AwayFromDiscs lastSecond =
                BlackAwayFrom(discs, kPassesPerSecond, pixels, kWidth, kHeight);
            const AwayFromDiscs keptFrames = BlackAwayFrom(discs, kept, pixels, kWidth, kHeight);
            // The share in hundredths of a percent, of the pixels away from the
            // last second's paths, after so many seconds' worth of passes.
            const std::string after = std::string(GetParam().name) + "_after_" +
                                      std::to_string(pass / kPassesPerSecond) + "_s";
            RecordFigure(after + "_frames_drawn", drawn);
            RecordFigure(after + "_pixels_away_from_the_last_second", lastSecond.pixels);
            RecordFigure(after + "_black_away_in_hundredths_of_a_percent",
                         std::lround(lastSecond.blackShare * 100.0));
            EXPECT_EQ(keptFrames.blackShare, 100.0) << "after " << pass << " passes";
            if (pass == kPasses) {
                EXPECT_GE(lastSecond.blackShare, 99.0);
                EXPECT_GT(lastSecond.pixels, static_cast<long>(pixels.size()) / 2);
            }
        }
    }
    EXPECT_GT(drawn, kPasses / 2);
}

INSTANTIATE_TEST_SUITE_P(Trails, SaverLeftRunning,
                         testing::Values(LeftRunning{"default", SaverSettings{}},
                                         LeftRunning{"trail_8",
                                                     SaverSettings{10000, kMaxTrail, 100, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a tile was taken on to black ahead of its neighbour, its edge shows
// as a straight line: along most of a tile's side, faint pixels (levels 1 to
// 3) in one tile, black across the edge in the other, and not black further
// inside. Such sides are counted at the tiles' edges and, for comparison, on
// the lines halfway between them, which the trails' own ends cross as often.
struct EdgeCounts {
    long atTileEdges = 0;
    long halfway = 0;
};

// Of a side of kBandTile pixels, how many make the line for it to count.
constexpr int kLineLength = kBandTile * 3 / 4;

void CountEdges(const std::vector<COLORREF>& pixels, int width, int height, EdgeCounts& counts) {
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    const auto faint = [](COLORREF pixel) { return Level(pixel) >= 1 && Level(pixel) <= 3; };
    // Along a line between columns x - 1 and x (or rows, `across` false),
    // from `start` for kBandTile pixels: faint on one side, black on the
    // other, not black beyond the faint one; either way round.
    const auto line = [&](int x, int start, bool across) {
        const auto pixel = [&](int u, int v) { return across ? at(u, v) : at(v, u); };
        const int extent = across ? height : width;
        int oneWay = 0;
        int otherWay = 0;
        for (int v = start; v < start + kBandTile && v < extent; ++v) {
            oneWay += faint(pixel(x, v)) && pixel(x - 1, v) == 0 && pixel(x + 1, v) != 0 ? 1 : 0;
            otherWay += faint(pixel(x - 1, v)) && pixel(x, v) == 0 && pixel(x - 2, v) != 0 ? 1 : 0;
        }
        return (oneWay >= kLineLength ? 1 : 0) + (otherWay >= kLineLength ? 1 : 0);
    };
    for (int offset : {0, kBandTile / 2}) {
        long& count = offset == 0 ? counts.atTileEdges : counts.halfway;
        for (int x = kBandTile + offset; x + 1 < width; x += kBandTile) {
            for (int y = 0; y < height; y += kBandTile) {
                count += line(x, y, true);
            }
        }
        for (int y = kBandTile + offset; y + 1 < height; y += kBandTile) {
            for (int x = 0; x < width; x += kBandTile) {
                count += line(y, x, false);
            }
        }
    }
}

struct TrailEnds {
    int width;
    int height;
    unsigned seed;
    int trail;
};

void PrintTo(const TrailEnds& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " seed " << c.seed << " trail " << c.trail;
}

class SaverTrailEnds : public testing::TestWithParam<TrailEnds> {};

// Over a seeded run whose trails settle and end many times, the faint ends
// are no more often cut at the tiles' edges than halfway between them.
TEST_P(SaverTrailEnds, GoToBlackWithNoEdgeOfTheTiles) {
    const TrailEnds c = GetParam();
    SaverRun run(c.width, c.height, SaverSettings{10000, c.trail, 100, false}, c.seed);
    ASSERT_TRUE(run.Made());
    EdgeCounts counts;
    int drawn = 0;
    for (int pass = 0; pass < 3000; ++pass) {
        if (!run.Pass()) {
            continue;
        }
        // Once the start's whole fade is long over, every tenth frame.
        if (++drawn > 600 && drawn % 10 == 0) {
            CountEdges(run.BackBuffer(), c.width, c.height, counts);
        }
    }
    ASSERT_GT(drawn, 2000);
    RecordFigure("faint_lines_at_the_tiles_edges", counts.atTileEdges);
    RecordFigure("faint_lines_halfway_between", counts.halfway);
    EXPECT_LE(counts.atTileEdges, counts.halfway + 2)
        << "the ends of the trails show the tiles' edges";
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, SaverTrailEnds,
                         testing::Values(TrailEnds{400, 300, 9, kMaxTrail},
                                         TrailEnds{333, 211, 3, 5}, TrailEnds{400, 300, 9, 1}));

}  // namespace
