// Where a body's disc lands and how large it is: the centring on odd screens,
// truncation towards zero (not flooring) at the left and top edges, the
// radius's lower bound and the order of its multiplications.
#include "render/disc_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PlacementCase {
    const char* what;
    int width;
    int height;
    ViewFrame view;
    double x;
    double y;
    double mass;
    DiscPlacement expected;
};

Body BodyAt(double x, double y, double mass) {
    return Body{mass, x, y, 0.0, 0.0, 0.0, 0.0, 0};
}

TEST(PlaceDisc, MatchesTheWorkedCases) {
    // The largest double below 0.8: 20 * scale * 1.5 is 23.999999999999996
    // when the scale is applied first, but 20 * (scale * 1.5) rounds to 24.
    const double justBelow08 = std::nextafter(0.8, 0.0);
    const std::vector<PlacementCase> cases = {
        {"body at the view centre", 800, 600, {10, -20, 0.75}, 10, -20, 450, {400, 300, 23}},
        {"odd screen: 400.5 and 300.5 truncate",
         801,
         601,
         {10, -20, 0.75},
         10,
         -20,
         450,
         {400, 300, 23}},
        {"odd screen keeps its half pixel: 400.5 + 0.75",
         801,
         601,
         {0, 0, 0.75},
         1,
         1,
         450,
         {401, 301, 23}},
        {"worked example", 800, 600, {10, -20, 0.75}, -100, 50, 450, {317, 352, 23}},
        {"x -0.5 truncates to column 0", 800, 600, {0, 0, 0.75}, -534, 0, 450, {0, 300, 23}},
        {"x -1.25 truncates to column -1", 800, 600, {0, 0, 0.75}, -535, 0, 450, {-1, 300, 23}},
        {"y -0.75 truncates to row 0", 800, 600, {0, 0, 0.75}, 0, -401, 450, {400, 0, 23}},
        {"y -1.5 truncates to row -1", 800, 600, {0, 0, 0.75}, 0, -402, 450, {400, -1, 23}},
        {"radius 2.598 truncates to 2", 800, 600, {0, 0, 0.1}, 0, 0, 300, {400, 300, 2}},
        {"radius 55.07 truncates to 55", 800, 600, {0, 0, 1.5}, 0, 0, 599, {400, 300, 55}},
        {"radius 1.5 is raised to 2", 800, 600, {0, 0, 1.0}, 0, 0, 1, {400, 300, 2}},
        {"radius 0 is raised to 2", 800, 600, {0, 0, 1.0}, 0, 0, 0, {400, 300, 2}},
        {"scale before 1.5", 800, 600, {0, 0, justBelow08}, 0, 0, 400, {400, 300, 23}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DiscPlacement disc = PlaceDisc(BodyAt(c.x, c.y, c.mass), c.view, c.width, c.height);
        EXPECT_EQ(disc.screenX, c.expected.screenX);
        EXPECT_EQ(disc.screenY, c.expected.screenY);
        EXPECT_EQ(disc.radius, c.expected.radius);
    }
}

TEST(PlaceDisc, GreaterWorldYIsLowerOnTheScreen) {
    const ViewFrame view = {5, 7, 2.0};
    const DiscPlacement below = PlaceDisc(BodyAt(5, 7 + 10, 100), view, 640, 480);
    const DiscPlacement above = PlaceDisc(BodyAt(5, 7 - 10, 100), view, 640, 480);
    EXPECT_EQ(below.screenY, 240 + 20);
    EXPECT_EQ(above.screenY, 240 - 20);
    EXPECT_EQ(below.screenX, 320);
}

}  // namespace
