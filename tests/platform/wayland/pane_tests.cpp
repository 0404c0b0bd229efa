// The window's panes and a frame's pieces of each. A pane missing from the
// grid, or a piece cut one pixel short at a pane's edge, leaves part of a
// trail on the screen that the compositor was never told changed.
#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <vector>

#include "platform/wayland/pane_grid.h"
#include "platform/wayland/pane_pieces.h"

namespace {

bool Same(const PixelRect& a, const PixelRect& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}

TEST(WaylandPanes, CoverTheWindowOnceInWholeLogicalPixels) {
    struct Case {
        int width, height, scale;
        int side, across;
        std::size_t panes;
        PixelRect last;
    };
    const Case cases[] = {
        {1920, 1080, 1, 512, 4, 12, {1536, 1024, 1920, 1080}},
        {1024, 512, 1, 512, 2, 2, {512, 0, 1024, 512}},     // ends on a pane's edge
        {1025, 513, 1, 512, 3, 6, {1024, 512, 1025, 513}},  // a pixel past it
        {3840, 2160, 3, 510, 8, 40, {3570, 2040, 3840, 2160}},
        {100, 50, 2, 512, 1, 1, {0, 0, 100, 50}},
        {2048, 1024, 1024, 1024, 2, 2, {1024, 0, 2048, 1024}},
    };
    for (const Case& c : cases) {
        const PaneGrid grid = CutIntoPanes(c.width, c.height, c.scale);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.scale);
        EXPECT_EQ(grid.side, c.side);
        EXPECT_EQ(grid.across, c.across);
        ASSERT_EQ(grid.areas.size(), c.panes);
        EXPECT_TRUE(Same(grid.areas.back(), c.last));
        long long covered = 0;
        for (std::size_t i = 0; i < grid.areas.size(); ++i) {
            const PixelRect& area = grid.areas[i];
            // Pane i lies where the pieces look for it: row i / across,
            // column i % across.
            EXPECT_EQ(area.left, static_cast<int>(i) % grid.across * grid.side) << "pane " << i;
            EXPECT_EQ(area.top, static_cast<int>(i) / grid.across * grid.side) << "pane " << i;
            EXPECT_EQ(area.left % c.scale, 0);
            EXPECT_EQ(area.top % c.scale, 0);
            covered += static_cast<long long>(area.right - area.left) * (area.bottom - area.top);
        }
        EXPECT_EQ(covered, static_cast<long long>(c.width) * c.height);
    }
    const PaneGrid one = OnePane(640, 480);
    EXPECT_EQ(one.across, 1);
    ASSERT_EQ(one.areas.size(), 1u);
    EXPECT_TRUE(Same(one.areas[0], {0, 0, 640, 480}));
}

// Four panes of 512 a side; each case's rectangles and the pieces each pane
// gets, in the order of the rectangles.
TEST(WaylandPanes, CutRectanglesAtThePanesEdges) {
    struct Case {
        const char* what;
        std::vector<PixelRect> rects;
        std::vector<std::vector<PixelRect>> pieces;  // pane by pane
    };
    const Case cases[] = {
        {"inside one pane", {{10, 10, 20, 20}}, {{{10, 10, 20, 20}}, {}, {}, {}}},
        {"across an edge",
         {{500, 10, 520, 20}},
         {{{500, 10, 512, 20}}, {{512, 10, 520, 20}}, {}, {}}},
        {"across the corner",
         {{500, 500, 520, 520}},
         {{{500, 500, 512, 512}},
          {{512, 500, 520, 512}},
          {{500, 512, 512, 520}},
          {{512, 512, 520, 520}}}},
        {"ending on an edge", {{500, 500, 512, 512}}, {{{500, 500, 512, 512}}, {}, {}, {}}},
        {"starting on an edge", {{512, 512, 513, 513}}, {{}, {}, {}, {{512, 512, 513, 513}}}},
        {"empty", {{5, 5, 5, 9}, {7, 3, 9, 3}}, {{}, {}, {}, {}}},
        {"several, in their order",
         {{600, 0, 610, 5}, {0, 0, 4, 4}, {520, 2, 530, 3}, {0, 1000, 1024, 1024}},
         {{{0, 0, 4, 4}},
          {{600, 0, 610, 5}, {520, 2, 530, 3}},
          {{0, 1000, 512, 1024}},
          {{512, 1000, 1024, 1024}}}},
    };
    const PaneGrid grid = CutIntoPanes(1024, 1024, 1);
    ASSERT_EQ(grid.areas.size(), 4u);
    PanePieces gathered;
    SizePanePieces(gathered, grid, 1024, 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(GatherPieces(gathered, grid, c.rects.data(), static_cast<int>(c.rects.size())));
        for (std::size_t pane = 0; pane < c.pieces.size(); ++pane) {
            const int first = gathered.first[pane];
            ASSERT_EQ(gathered.first[pane + 1] - first, static_cast<int>(c.pieces[pane].size()))
                << "pane " << pane;
            for (std::size_t i = 0; i < c.pieces[pane].size(); ++i) {
                EXPECT_TRUE(
                    Same(gathered.pieces[static_cast<std::size_t>(first) + i], c.pieces[pane][i]))
                    << "pane " << pane << ", piece " << i;
            }
        }
    }
}

// More pieces than room: the caller sends whole panes, so it must still
// learn which panes changed.
TEST(WaylandPanes, PiecesPastTheRoomStillSayWhichPanesChanged) {
    const PaneGrid grid = CutIntoPanes(1024, 1024, 1);
    PanePieces gathered;
    gathered.pieces.resize(2);
    gathered.first.resize(grid.areas.size() + 1);
    const PixelRect rects[] = {{500, 10, 520, 20}, {10, 600, 20, 610}};
    ASSERT_FALSE(GatherPieces(gathered, grid, rects, 2));
    const bool changed[] = {true, true, true, false};
    for (std::size_t pane = 0; pane < grid.areas.size(); ++pane) {
        EXPECT_EQ(gathered.first[pane + 1] > gathered.first[pane], changed[pane])
            << "pane " << pane;
    }
}

}  // namespace
