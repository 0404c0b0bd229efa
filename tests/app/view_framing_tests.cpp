// The view's framing: where it looks, how far the bodies spread, how far it
// zooms, and when a system counts as flown apart. Every double is compared by
// its bits: the framing decides pixels, and the last bit decides a pixel.
#include "app/view_framing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "harness/sim_expect.h"
#include "render/disc_placement.h"

namespace {

struct Position {
    double x;
    double y;
};

std::vector<Body> BodiesAt(const std::vector<Position>& positions) {
    std::vector<Body> bodies;
    for (const Position& p : positions) {
        bodies.push_back(Body{300.0, p.x, p.y, 0.0, 0.0, 0.0, 0.0, 0x00FFFFFF});
    }
    return bodies;
}

// Three bodies on a line, the outer two `spread` from the middle one, which
// sits at the origin: the centre is the origin exactly and the spread is
// `spread` exactly.
std::vector<Body> SpreadOf(double spread) {
    return BodiesAt({{-spread, 0.0}, {0.0, 0.0}, {spread, 0.0}});
}

struct FramingCase {
    const char* name;
    std::vector<Body> bodies;
    int width;
    int height;
    double centerX;
    double centerY;
    double spread;
    double scale;
};

void PrintTo(const FramingCase& c, std::ostream* out) {
    *out << c.name;
}

class FramingTest : public testing::TestWithParam<FramingCase> {};

TEST_P(FramingTest, FramesTheBodies) {
    const FramingCase& c = GetParam();
    const ViewFraming framing = ComputeViewFrame(c.bodies, c.width, c.height);
    EXPECT_SAME_BITS(framing.view.centerX, c.centerX);
    EXPECT_SAME_BITS(framing.view.centerY, c.centerY);
    EXPECT_SAME_BITS(framing.spread, c.spread);
    EXPECT_SAME_BITS(framing.view.scale, c.scale);
}

const double kInfinity = std::numeric_limits<double>::infinity();
const double kOneUlpBelow7Thirds = std::nextafter(7.0 / 3.0, 0.0);

INSTANTIATE_TEST_SUITE_P(
    Framing, FramingTest,
    testing::Values(
        // On 1920 x 1080 the farthest body goes 540 pixels from the centre,
        // at a zoom of at most 1.5 and at least 0.1.
        FramingCase{"all_in_one_point", SpreadOf(0.0), 1920, 1080, 0.0, 0.0, 0.0, 1.5},
        FramingCase{"close", SpreadOf(100.0), 1920, 1080, 0.0, 0.0, 100.0, 1.5},
        FramingCase{"at_the_closest_zoom", SpreadOf(360.0), 1920, 1080, 0.0, 0.0, 360.0, 1.5},
        FramingCase{"just_past_the_closest_zoom", SpreadOf(361.0), 1920, 1080, 0.0, 0.0, 361.0,
                    540.0 / 361.0},
        FramingCase{"between", SpreadOf(1000.0), 1920, 1080, 0.0, 0.0, 1000.0, 0.54},
        FramingCase{"at_the_farthest_zoom", SpreadOf(5400.0), 1920, 1080, 0.0, 0.0, 5400.0, 0.1},
        FramingCase{"beyond_the_farthest_zoom", SpreadOf(5999.0), 1920, 1080, 0.0, 0.0, 5999.0,
                    0.1},
        FramingCase{"at_the_restart_spread", SpreadOf(6000.0), 1920, 1080, 0.0, 0.0, 6000.0, 0.1},
        // The shorter side decides, whichever it is.
        FramingCase{"portrait", SpreadOf(1000.0), 1080, 1920, 0.0, 0.0, 1000.0, 0.54},
        FramingCase{"small_screen", SpreadOf(1000.0), 800, 600, 0.0, 0.0, 1000.0, 0.3},
        // The spread is measured from the bodies' centre, not from the origin
        // (from there the farthest body would be 6708 away, past a restart).
        FramingCase{"away_from_the_origin",
                    BodiesAt({{3000.0, 0.0}, {3000.0, 0.0}, {3000.0, 6000.0}}), 1920, 1080, 3000.0,
                    2000.0, 4000.0, 0.135},
        // Each coordinate is divided by 3 before it is added: one ulp below
        // 7/3, where dividing the sum would give the double nearest 7/3.
        FramingCase{"centre_divides_before_adding", BodiesAt({{1.0, 0.0}, {2.0, 0.0}, {4.0, 0.0}}),
                    1920, 1080, kOneUlpBelow7Thirds, 0.0, 4.0 - kOneUlpBelow7Thirds, 1.5},
        FramingCase{"no_bodies", {}, 1920, 1080, 0.0, 0.0, 0.0, 1.5}),
    [](const testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

struct RestartCase {
    const char* name;
    double spread;
    bool flownApart;
};

void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.name;
}

class RestartTest : public testing::TestWithParam<RestartCase> {};

TEST_P(RestartTest, RestartsOnlyPastTheRestartSpread) {
    EXPECT_EQ(HasFlownApart(GetParam().spread), GetParam().flownApart)
        << "spread " << GetParam().spread;
}

INSTANTIATE_TEST_SUITE_P(
    Restart, RestartTest,
    testing::Values(RestartCase{"gathered", 0.0, false}, RestartCase{"wide", 5999.0, false},
                    RestartCase{"at_the_restart_spread", 6000.0, false},
                    RestartCase{"one_ulp_past", std::nextafter(6000.0, kInfinity), true},
                    RestartCase{"past", 6001.0, true}, RestartCase{"far_past", 1e300, true},
                    RestartCase{"infinite", kInfinity, true}),
    [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// A preview shows the full-screen frame in miniature: every disc where the
// full-screen frame puts it, scaled by the one factor that fits the whole
// screen into the pane, and never smaller than a visible dot. Held over the
// systems a saver meets, freshly drawn and as they move.
struct MiniatureCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    int paneWidth;
    int paneHeight;
};

void PrintTo(const MiniatureCase& c, std::ostream* out) {
    *out << c.name;
}

class MiniatureTest : public testing::TestWithParam<MiniatureCase> {};

TEST_P(MiniatureTest, PlacesEveryDiscWhereTheFullScreenFramePutsItScaled) {
    const MiniatureCase& c = GetParam();
    const double fit = std::min(static_cast<double>(c.paneWidth) / c.screenWidth,
                                static_cast<double>(c.paneHeight) / c.screenHeight);
    int onScreen = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        ResetBodies();
        for (int pass = 0; pass < 200; ++pass) {
            for (int step = 0; step < 10; ++step) {
                StepSimulation();
            }
            const ViewFrame full = ComputeViewFrame(g_bodies, c.screenWidth, c.screenHeight).view;
            const ViewFrame mini =
                MiniatureView(full, c.screenWidth, c.screenHeight, c.paneWidth, c.paneHeight);
            for (const Body& body : g_bodies) {
                const DiscPlacement big = PlaceDisc(body, full, c.screenWidth, c.screenHeight);
                const DiscPlacement small = PlaceDisc(body, mini, c.paneWidth, c.paneHeight);
                // Each placement truncates to whole pixels once.
                const double slack = 1.0 + fit;
                const double x = (big.screenX - c.screenWidth * 0.5) * fit + c.paneWidth * 0.5;
                const double y = (big.screenY - c.screenHeight * 0.5) * fit + c.paneHeight * 0.5;
                ASSERT_LE(std::fabs(small.screenX - x), slack)
                    << "seed " << seed << " pass " << pass;
                ASSERT_LE(std::fabs(small.screenY - y), slack)
                    << "seed " << seed << " pass " << pass;
                ASSERT_GE(small.radius, 2);
                ASSERT_LE(std::fabs(small.radius - std::max(2.0, big.radius * fit)), 1.0 + fit)
                    << "seed " << seed << " pass " << pass;
                // What the full screen shows, the pane shows.
                if (big.screenX >= 0 && big.screenX < c.screenWidth && big.screenY >= 0 &&
                    big.screenY < c.screenHeight) {
                    ++onScreen;
                    ASSERT_TRUE(small.screenX >= 0 && small.screenX < c.paneWidth &&
                                small.screenY >= 0 && small.screenY < c.paneHeight)
                        << "seed " << seed << " pass " << pass;
                }
            }
        }
    }
    EXPECT_GT(onScreen, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Panes, MiniatureTest,
    testing::Values(MiniatureCase{"windows_preview_monitor", 1920, 1080, 152, 112},
                    MiniatureCase{"xscreensaver_settings_pane", 1920, 1080, 400, 300},
                    MiniatureCase{"narrower_than_the_screen", 1280, 720, 640, 480},
                    MiniatureCase{"portrait_pane", 1024, 768, 300, 400},
                    MiniatureCase{"same_shape_half_size", 1600, 900, 800, 450}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A saver's larger discs: the zoom leaves them room, so that the farthest
// disc's edge reaches no farther from the centre than at the program's size,
// where the framing is the program's to the bit.
TEST(LargerDiscs, ZoomOutSoTheFarthestDiscReachesNoFarther) {
    const std::vector<Body> bodies = {{150.0, 400.0, -30.0, 0, 0, 0, 0, 0},
                                      {90.0, -250.0, 120.0, 0, 0, 0, 0, 0},
                                      {60.0, -80.0, -200.0, 0, 0, 0, 0, 0}};
    const ViewFraming program = ComputeViewFrame(bodies, 1920, 1080);
    const ViewFraming same = ComputeViewFrame(bodies, 1920, 1080, 1.0);
    EXPECT_EQ(same.view.scale, program.view.scale);
    const double radius = 1.5 * std::sqrt(150.0);
    const double programReach = (program.spread + radius) * program.view.scale;
    for (const double discScale : {1.5, 2.0, 4.0}) {
        const ViewFraming larger = ComputeViewFrame(bodies, 1920, 1080, discScale);
        EXPECT_EQ(larger.spread, program.spread) << "the bodies are where they were";
        EXPECT_LT(larger.view.scale, program.view.scale) << discScale;
        EXPECT_LE((larger.spread + radius * discScale) * larger.view.scale, programReach + 1e-9)
            << discScale;
    }
}
