// The trails' extent: which boxes a saver's frame fades and copies. A pixel
// inked in one frame must be faded in each of the FadesToSettle frames after
// it, never twice in one frame, and copied until its last fade; the start
// and a window painted over ask for whole frames.
#include "render/trail_extent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The right and bottom edges lie outside the box, so {100, 200, 140, 240} holds (139, 239) but not
// (140, 239), and boxes that share an edge share no pixel.
bool Contains(const PixelBox& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// How many of the boxes hold the pixel.
int TimesCovered(const std::vector<PixelBox>& boxes, int x, int y) {
    int times = 0;
    for (const PixelBox& box : boxes) {
        times += Contains(box, x, y) ? 1 : 0;
    }
    return times;
}

// BoxesToFade fills the array and returns how many boxes it wrote, which marks the end of the part
// copied into the vector.
std::vector<PixelBox> Fades(const TrailExtent& trails) {
    PixelBox boxes[kTrailPaths];
    return {boxes, boxes + BoxesToFade(trails, boxes)};
}

// The answer depends on wholeCopyDue as it stands at the call, so a test sets or clears the flag
// first.
std::vector<PixelBox> Copies(const TrailExtent& trails) {
    PixelBox boxes[kTrailPaths];
    return {boxes, boxes + BoxesToCopy(trails, boxes)};
}

// One box must span the surface; several that tile it between them do not count.
bool IsWholeSurface(const std::vector<PixelBox>& boxes) {
    return boxes.size() == 1 && boxes[0].left == 0 && boxes[0].top == 0 &&
           boxes[0].right == kWidth && boxes[0].bottom == kHeight;
}

// An extent past its start: the whole surface settled and the window shown.
TrailExtent Settled(int fadeAlpha = 35) {
    TrailExtent trails = StartTrailExtent(kWidth, kHeight, fadeAlpha);
    for (int frame = 0; frame < FadesToSettle(fadeAlpha); ++frame) {
        BeginTrailFrame(trails);
        trails.wholeCopyDue = false;
    }
    return trails;
}

TEST(TrailExtent, NewSurfacesAreFadedAndCopiedWholeUntilTheyHaveSettled) {
    TrailExtent trails = StartTrailExtent(kWidth, kHeight);
    for (int frame = 1; frame <= kFadesToSettle; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        BeginTrailFrame(trails);
        EXPECT_TRUE(IsWholeSurface(Fades(trails)));
        EXPECT_TRUE(IsWholeSurface(Copies(trails)));
        // With the flag cleared here, the whole copies from the second frame on come from the
        // whole fade still under way, not from the flag.
        trails.wholeCopyDue = false;
    }
    BeginTrailFrame(trails);
    EXPECT_TRUE(Fades(trails).empty());
    EXPECT_TRUE(Copies(trails).empty());
}

// At the program's fade and at the savers' gentler ones, whose trails take
// longer to settle.
class TrailExtentFade : public testing::TestWithParam<int> {};

TEST_P(TrailExtentFade, ADiscIsFadedInEachOfTheFramesAfterItUntilSettledAndCopiedUntilThen) {
    const int settle = FadesToSettle(GetParam());
    TrailExtent trails = Settled(GetParam());
    BeginTrailFrame(trails);
    RecordDisc(trails, 1, {100, 200, 140, 240});
    EXPECT_TRUE(Fades(trails).empty()) << "a disc is faded from the next frame on";
    EXPECT_EQ(TimesCovered(Copies(trails), 100, 200), 1);
    EXPECT_EQ(TimesCovered(Copies(trails), 139, 239), 1);
    EXPECT_EQ(TimesCovered(Copies(trails), 140, 239), 0);
    for (int after = 1; after <= settle + 1; ++after) {
        SCOPED_TRACE(testing::Message() << after << " frames after the disc");
        BeginTrailFrame(trails);
        const int expected = after <= settle ? 1 : 0;
        EXPECT_EQ(TimesCovered(Fades(trails), 120, 220), expected);
        EXPECT_EQ(TimesCovered(Copies(trails), 120, 220), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Fades, TrailExtentFade, testing::Values(35, 10, 1),
                         [](const auto& info) { return "alpha_" + std::to_string(info.param); });

// The bound grows as the fade gets gentler, up to every level of a channel.
TEST(TrailExtent, GentlerFadesTakeLongerToSettle) {
    EXPECT_EQ(FadesToSettle(35), 35);
    EXPECT_EQ(FadesToSettle(1), 255);
    for (int alpha = 2; alpha <= 255; ++alpha) {
        EXPECT_LE(FadesToSettle(alpha), FadesToSettle(alpha - 1)) << "alpha " << alpha;
    }
}

// Paths that cross or touch must still fade every pixel once and once only.
TEST(TrailExtent, BoxesToFadeCoverEveryRecentDiscAndNoPixelTwice) {
    struct PathCase {
        const char* what;
        std::vector<std::vector<PixelBox>> frames;  // each frame's boxes, by body
    };
    // The boxes around whole paths can meet where no discs do: in the crossing case no two discs
    // overlap, yet each body's two discs span {100, 100, 220, 220}. In the chain, the second
    // body's discs span {40, 40, 210, 110}, which overlaps the first body's box and the third's.
    const PathCase cases[] = {
        {"three bodies apart", {{{10, 10, 30, 30}, {300, 10, 320, 30}, {10, 300, 30, 320}}}},
        {"two paths crossing",
         {{{100, 100, 120, 120}, {200, 100, 220, 120}},
          {{200, 200, 220, 220}, {100, 200, 120, 220}}}},
        {"a chain: the first joins the second, which then meets the third",
         {{{0, 0, 50, 50}, {40, 40, 90, 90}, {200, 0, 250, 50}},
          {{0, 0, 50, 50}, {60, 60, 210, 110}, {200, 0, 250, 50}}}},
        {"edges touching but not overlapping",
         {{{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}}}},
        {"a fourth body joins the third's path",
         {{{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {400, 400, 420, 420}}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        TrailExtent trails = Settled();
        for (const auto& frame : c.frames) {
            BeginTrailFrame(trails);
            for (std::size_t body = 0; body < frame.size(); ++body) {
                RecordDisc(trails, static_cast<int>(body), frame[body]);
            }
        }
        // Discs are faded only from the frame after their own, so the last recorded frame needs
        // one more begun after it.
        BeginTrailFrame(trails);
        const std::vector<PixelBox> fades = Fades(trails);
        EXPECT_LE(fades.size(), static_cast<std::size_t>(kTrailPaths));
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int times = TimesCovered(fades, x, y);
                // An assertion that ends the test at the first bad pixel, as one wrong box could
                // otherwise report thousands.
                ASSERT_LE(times, 1) << "(" << x << ", " << y << ") faded twice";
                bool inked = false;
                for (const auto& frame : c.frames) {
                    inked = inked || TimesCovered(frame, x, y) > 0;
                }
                // Only inked pixels must be covered. A box may also take in bare pixels between
                // discs, as long as no other box holds them.
                if (inked) {
                    ASSERT_EQ(times, 1) << "(" << x << ", " << y << ") inked but not faded";
                }
            }
        }
    }
}

TEST(TrailExtent, DiscsAreClippedToTheSurface) {
    TrailExtent trails = Settled();
    BeginTrailFrame(trails);
    RecordDisc(trails, 0, {-20, -20, 20, 20});
    RecordDisc(trails, 1, {kWidth + 10, 0, kWidth + 50, 40});  // wholly off the surface
    RecordDisc(trails, 2, {kWidth - 5, kHeight - 5, kWidth + 5, kHeight + 5});
    // Copies show discs in the frame that records them, which fades do not. The disc wholly off
    // the surface adds no box, so copies[1] belongs to body 2, cut to {635, 475, 640, 480}.
    const std::vector<PixelBox> copies = Copies(trails);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].left, 0);
    EXPECT_EQ(copies[0].top, 0);
    EXPECT_EQ(copies[0].right, 20);
    EXPECT_EQ(copies[1].right, kWidth);
    EXPECT_EQ(copies[1].bottom, kHeight);
}

TEST(TrailExtent, AWindowPaintedOverGetsOneWholeCopyAndNoWholeFade) {
    TrailExtent trails = Settled();
    BeginTrailFrame(trails);
    RecordDisc(trails, 0, {10, 10, 30, 30});
    BeginTrailFrame(trails);
    trails.wholeCopyDue = true;
    EXPECT_TRUE(IsWholeSurface(Copies(trails)));
    // The one box is the previous frame's disc. A whole fade would also be a single box, so the
    // next check tells them apart.
    EXPECT_EQ(Fades(trails).size(), 1u);
    EXPECT_FALSE(IsWholeSurface(Fades(trails)));
}

}  // namespace

// Where the savers take the fade's floor on to black, every tile is worked
// on from the first frame after a disc last touched it to the last of the
// frames kept (its pieces disjoint and whole tiles), however the paths
// wander; a tile that a disc touches starts again; past that nothing more.
class FadeToBlack : public testing::TestWithParam<int> {};

TEST_P(FadeToBlack, EachTileIsTakenDownForTheFramesKeptAfterItsLastDisc) {
    constexpr int kSide = 200;  // not a whole number of tiles
    constexpr int kTiles = (kSide + kBandTile - 1) / kBandTile;
    TrailExtent trails = StartTrailExtent(kSide, kSide, GetParam(), true);
    ASSERT_GT(trails.floor, 0);
    // Each tile's frames since a disc last touched it (the start counts).
    std::vector<int> age(kTiles * kTiles, 0);
    int worked = 0;
    int done = 0;
    unsigned state = 7;
    for (int frame = 1; frame <= 3 * trails.history; ++frame) {
        BeginTrailFrame(trails);
        std::vector<int> pieces(kTiles * kTiles, 0);
        ForEachFloorPiece(trails, [&](const PixelBox& piece) {
            ASSERT_EQ(piece.left % kBandTile, 0);
            ASSERT_EQ(piece.top % kBandTile, 0);
            ASSERT_TRUE(piece.right % kBandTile == 0 || piece.right == kSide);
            ASSERT_TRUE(piece.bottom % kBandTile == 0 || piece.bottom == kSide);
            for (int ty = piece.top / kBandTile; ty * kBandTile < piece.bottom; ++ty) {
                for (int tx = piece.left / kBandTile; tx * kBandTile < piece.right; ++tx) {
                    ++pieces[ty * kTiles + tx];
                }
            }
        });
        for (int t = 0; t < kTiles * kTiles; ++t) {
            ++age[t];
            const int expected = age[t] <= trails.history ? 1 : 0;
            ASSERT_EQ(pieces[t], expected) << "tile " << t << " at age " << age[t];
            worked += expected;
            done += 1 - expected;
        }
        // Two bodies wander in discs of a few pixels, now and then resting.
        for (int body = 0; body < 2; ++body) {
            state = state * 1103515245u + 12345u;
            if ((state >> 20) % 4 == 0) {
                continue;
            }
            const int x = static_cast<int>((state >> 8) % kSide);
            const int y = static_cast<int>((state >> 16) % kSide);
            const PixelBox disc = {x - 6, y - 6, x + 7, y + 7};
            RecordDisc(trails, body, disc);
            for (int ty = std::max(disc.top, 0) / kBandTile;
                 ty <= (std::min(disc.bottom, kSide) - 1) / kBandTile; ++ty) {
                for (int tx = std::max(disc.left, 0) / kBandTile;
                     tx <= (std::min(disc.right, kSide) - 1) / kBandTile; ++tx) {
                    age[ty * kTiles + tx] = 0;
                }
            }
        }
    }
    EXPECT_GT(worked, 0);
    EXPECT_GT(done, 0);
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeToBlack, testing::Values(35, 10, 1),
                         [](const auto& info) { return "alpha_" + std::to_string(info.param); });

// The floor is every level a fade that rounds to nearest keeps as it is, and
// no other; the frames kept are the trail's own fade's and then one a level
// of the floor, within the extent's room, for every trail the savers offer;
// without a floor to take down, the trail's fade alone.
TEST(FadeToBlack, TheFloorIsTheRoundingFadesAndTheFramesKeptFollowTheFade) {
    for (int alpha = 1; alpha <= 35; ++alpha) {
        const int floor = RoundedFloorLevel(alpha);
        for (int level = 1; level <= floor + 1; ++level) {
            const int rounded = (level * (255 - alpha) + 127) / 255;
            EXPECT_EQ(rounded == level, level <= floor) << alpha << " at level " << level;
        }
        EXPECT_LE(floor, HighestFixedLevel(alpha));
        const TrailExtent trails = StartTrailExtent(kWidth, kHeight, alpha, true);
        EXPECT_EQ(trails.settle, FadesToSettle(alpha)) << alpha;
        EXPECT_EQ(trails.floor, floor) << alpha;
        EXPECT_EQ(trails.history, FadesToSettle(alpha) + floor) << alpha;
        EXPECT_LE(trails.history, kMaxHistory) << alpha;
        const TrailExtent alone = StartTrailExtent(kWidth, kHeight, alpha, false);
        EXPECT_EQ(alone.floor, 0);
        EXPECT_EQ(alone.history, FadesToSettle(alpha));
        EXPECT_TRUE(alone.tileInked.empty());
    }
}
